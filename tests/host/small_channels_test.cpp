// The thermal and store-environment channels, through the registry as the user interface
// calls them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "host/app_store_receipt_channel.h"
#include "host/thermal_channel.h"
#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "platform/platform_exception.h"
#include "support/await_task.h"

namespace tovrin::host {
namespace {

using platform::MethodChannel;
using platform::MethodChannelRegistry;
using platform::MethodNotImplementedException;
using testing::awaitTask;
namespace channels = platform::channels;

// One thermal zone: its temperature and its trip points (type, temperature), in millidegrees.
struct Zone {
  // Text rather than a number, so that a case can write something that does not parse, such as
  // "hot".
  const char* temp;  // nullptr: no readable temperature
  // A pair's position becomes its trip number: the first is written as trip_point_0_type and
  // trip_point_0_temp.
  std::vector<std::pair<const char*, const char*>> trips;
};

void writeAttribute(const QString& path, const char* text) {
  QFile file(path);
  // A failed ASSERT leaves only this helper; the calling test goes on with the file missing.
  // Opening for writing empties an existing file, so a second call replaces the value.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text);
  // Sysfs attributes end with a line break, so the reader has to cope with one.
  file.write("\n");
}

// A sysfs tree under `root` holding `zones` as thermal_zone0, thermal_zone1, ...
void writeZones(const QString& root, const std::vector<Zone>& zones) {
  QDir(root).mkpath(QStringLiteral("class/thermal"));
  // Other kinds of thermal entries live beside the zones and must be ignored.
  QDir(root).mkpath(QStringLiteral("class/thermal/cooling_device0"));
  writeAttribute(root + QStringLiteral("/class/thermal/cooling_device0/cur_state"), "3");
  for (size_t i = 0; i < zones.size(); ++i) {
    const QString zone = root + QStringLiteral("/class/thermal/thermal_zone%1/").arg(i);
    QDir().mkpath(zone);
    // An unreadable zone is made by leaving out its temperature file; its trip points are still
    // written.
    if (zones[i].temp != nullptr) writeAttribute(zone + QStringLiteral("temp"), zones[i].temp);
    for (size_t t = 0; t < zones[i].trips.size(); ++t) {
      writeAttribute(zone + QStringLiteral("trip_point_%1_type").arg(t), zones[i].trips[t].first);
      writeAttribute(zone + QStringLiteral("trip_point_%1_temp").arg(t), zones[i].trips[t].second);
    }
  }
}

TEST(ThermalChannelTest, AnswersTheWorstZoneAgainstItsTripPoints) {
  // The limits for the cases below: from 80000 the state is fair, from 95000 serious and from
  // 105000 critical. The active trip at 50000 changes nothing, so 60000 is still nominal.
  const std::vector<std::pair<const char*, const char*>> laptopTrips = {
      {"active", "50000"}, {"passive", "80000"}, {"hot", "95000"}, {"critical", "105000"}};
  // With several zones the highest state wins: 45000 is nominal, 97000 serious and 81000 fair, so
  // the answer is serious. A disabled trip has a limit of zero or below; compared plainly, 20000
  // would be past both and wrongly critical. "unknown" means that no zone gave a usable
  // temperature, while a readable zone without trips is nominal.
  const struct {
    const char* name;
    std::vector<Zone> zones;
    const char* expected;
  } cases[] = {
      {"cool", {{"45000", laptopTrips}}, "nominal"},
      {"an active trip only starts fans", {{"60000", laptopTrips}}, "nominal"},
      {"at the passive trip", {{"80000", laptopTrips}}, "fair"},
      {"past the hot trip", {{"96000", laptopTrips}}, "serious"},
      {"past the critical trip", {{"110000", laptopTrips}}, "critical"},
      {"a zone without trips", {{"99000", {}}}, "nominal"},
      {"the worst zone wins", {{"45000", laptopTrips}, {"97000", laptopTrips}, {"81000", laptopTrips}}, "serious"},
      {"a disabled trip never counts", {{"20000", {{"critical", "-274000"}, {"hot", "0"}}}}, "nominal"},
      {"an unreadable zone is skipped", {{nullptr, laptopTrips}, {"85000", laptopTrips}}, "fair"},
      {"a temperature that is no number", {{"hot", laptopTrips}}, "unknown"},
      {"no readable zone", {{nullptr, laptopTrips}}, "unknown"},
      {"no zone at all", {}, "unknown"},
  };
  for (const auto& c : cases) {
    // A new tree and registry for each case, so zones written for one case cannot affect the next.
    QTemporaryDir root;
    writeZones(root.path(), c.zones);
    MethodChannelRegistry registry;
    registerThermalChannel(registry, platform::Sysfs(root.path()));
    const MethodChannel thermal(channels::thermal::kName, registry);
    EXPECT_EQ(awaitTask(thermal.invokeMethod(channels::thermal::kThermalState)),
              QVariant(QString::fromLatin1(c.expected)))
        << c.name;
  }

  // No thermal class at all, as in a container.
  QTemporaryDir empty;
  // Here even class/thermal is absent, unlike the case without zones above, where the folder
  // exists and holds a cooling device.
  MethodChannelRegistry registry;
  registerThermalChannel(registry, platform::Sysfs(empty.path()));
  EXPECT_EQ(awaitTask(MethodChannel(channels::thermal::kName, registry).invokeMethod(channels::thermal::kThermalState)),
            QVariant(QStringLiteral("unknown")));
}

TEST(ThermalChannelTest, ReadsTheStateAnewAtEachCall) {
  QTemporaryDir root;
  // The only trip is critical, so the state goes straight from nominal to critical with nothing
  // between.
  writeZones(root.path(), {{"45000", {{"critical", "100000"}}}});
  MethodChannelRegistry registry;
  registerThermalChannel(registry, platform::Sysfs(root.path()));
  const MethodChannel thermal(channels::thermal::kName, registry);
  EXPECT_EQ(awaitTask(thermal.invokeMethod(channels::thermal::kThermalState)), QVariant(QStringLiteral("nominal")));
  // Only the file changes; the channel is not registered again. The new value equals the limit,
  // and reaching a trip is enough to count, so 100000 is critical.
  writeAttribute(root.path() + QStringLiteral("/class/thermal/thermal_zone0/temp"), "100000");
  EXPECT_EQ(awaitTask(thermal.invokeMethod(channels::thermal::kThermalState)), QVariant(QStringLiteral("critical")));
}

TEST(AppStoreReceiptChannelTest, EnvironmentIsUnknownAndArrivesAfterTheHandlerReturned) {
  std::optional<platform::MethodResult> answer;
  // Called directly and not through the registry, so the test can see the moment between the
  // handler's return and the reply.
  handleAppStoreReceiptCall({QString::fromLatin1(channels::app_store_receipt::kEnvironment), {}},
                            platform::MethodReply([&answer](platform::MethodResult result) { answer = result; }));
  EXPECT_FALSE(answer.has_value()) << "answered inside the handler";
  // The reply is waiting in the event queue, so it arrives only once posted events are processed.
  // Swapping this with the check above would hide an answer given too early.
  testing::processPostedEvents();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, platform::MethodResult::Kind::value);
  EXPECT_EQ(answer->value, QVariant(QStringLiteral("unknown")));

  // The same question through the registry, to cover the registration as well as the handler.
  MethodChannelRegistry registry;
  registerAppStoreReceiptChannel(registry);
  const MethodChannel receipt(channels::app_store_receipt::kName, registry);
  EXPECT_EQ(awaitTask(receipt.invokeMethod(channels::app_store_receipt::kEnvironment)),
            QVariant(QStringLiteral("unknown")));
}

TEST(SmallChannelsTest, OtherMethodsAreNotImplemented) {
  // Left empty: an unknown method must be refused by its name, whatever the thermal tree holds.
  QTemporaryDir root;
  MethodChannelRegistry registry;
  registerThermalChannel(registry, platform::Sysfs(root.path()));
  registerAppStoreReceiptChannel(registry);
  // Two of the cases ask one channel for the other's method, so a handler that ignored the method
  // name and always answered would fail here.
  const struct {
    const char* channel;
    const char* method;
  } cases[] = {{channels::thermal::kName, "environment"},
               {channels::thermal::kName, "thermalStateChanged"},
               {channels::app_store_receipt::kName, "thermalState"},
               {channels::app_store_receipt::kName, "receipt"}};
  for (const auto& c : cases) {
    EXPECT_THROW(awaitTask(MethodChannel(c.channel, registry).invokeMethod(c.method)), MethodNotImplementedException)
        << c.channel << " " << c.method;
  }
}

}  // namespace
}  // namespace tovrin::host
