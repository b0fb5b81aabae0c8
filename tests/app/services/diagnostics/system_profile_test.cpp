// The machine's profile over a fake sysfs tree and a thermal channel the test answers:
// battery states, no battery, an unanswered thermal probe, and a device read that failed.
#include "services/diagnostics/system_profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "services/system/thermal_state.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using platform::MethodCall;
using platform::MethodChannelRegistry;
using platform::MethodReply;
using testing::awaitTask;

// A sysfs tree in a temporary folder: attribute files written as the kernel shows them.
class FakeSysfs {
 public:
  // Makes the folders on the way and adds the newline that ends a kernel attribute, so callers
  // pass the bare value and the reader has to strip it.
  void write(const QString& relative, const QByteArray& value) const {
    const QString path = root_.filePath(relative);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(value + '\n');
  }
  // Writes just the attributes listed, so a case can leave one out to stand for a file the kernel
  // does not offer.
  void writeSupply(const QString& name, std::initializer_list<std::pair<const char*, QByteArray>> attributes) const {
    for (const auto& [attribute, value] : attributes)
      write(QStringLiteral("class/power_supply/") + name + QLatin1Char('/') + QLatin1String(attribute), value);
  }
  // The reader gets the path, not the folder itself, so the tree has to outlive any profile made
  // from it: its files are deleted with root_.
  platform::Sysfs sysfs() const { return platform::Sysfs(root_.path()); }

 private:
  QTemporaryDir root_;
};

// A thermal host answering `state`, or none at all when `state` is empty.
void answerThermal(MethodChannelRegistry& channels, const QString& state) {
  // Without a handler the call goes unanswered, which has to end as a missing state and not as an
  // error.
  if (state.isEmpty()) return;
  channels.setHandler(QString::fromLatin1(platform::channels::thermal::kName),
                      [state](const MethodCall& call, MethodReply reply) {
                        // Just the one method gets the state. A profile that asked under another
                        // name would be told "not implemented", and the case would fail for want
                        // of thermalState.
                        if (call.method == QLatin1String(platform::channels::thermal::kThermalState)) {
                          reply.success(state);
                        } else {
                          reply.notImplemented();
                        }
                      });
}

TEST(SystemProfileTest, PowerMapOverSysfs) {
  // What cannot be read is left out, not written as null: batterySaver appears when
  // platform_profile exists, true for "low-power" and false for "balanced". The battery keys stand
  // or fall together, so a missing capacity also drops a readable "Charging". A supply with scope
  // "Device" belongs to a peripheral and is passed over although its type is "Battery".
  const struct {
    const char* name;
    std::function<void(const FakeSysfs&)> fill;
    QString thermal;  // empty: no host answers
    ProfileFields expected;
  } cases[] = {
      {"a discharging battery with a thermal state",
       [](const FakeSysfs& sysfs) {
         sysfs.writeSupply("AC", {{"type", "Mains"}, {"online", "0"}});
         sysfs.writeSupply("BAT0", {{"type", "Battery"}, {"capacity", "57"}, {"status", "Discharging"}});
       },
       "fair",
       {{"batteryPercent", 57}, {"batteryState", "discharging"}, {"thermalState", "fair"}}},
      {"an unknown status, saver on, channel not implemented",
       [](const FakeSysfs& sysfs) {
         sysfs.writeSupply("BAT1", {{"type", "Battery"}, {"capacity", "80"}, {"status", "Unknown"}});
         sysfs.write("firmware/acpi/platform_profile", "low-power");
       },
       "",
       {{"batteryPercent", 80}, {"batteryState", "unknown"}, {"batterySaver", true}}},
      {"each kernel status by name",
       [](const FakeSysfs& sysfs) {
         sysfs.writeSupply("BAT0", {{"type", "Battery"}, {"capacity", "100"}, {"status", "Not charging"}});
         sysfs.write("firmware/acpi/platform_profile", "balanced");
       },
       "nominal",
       {{"batteryPercent", 100},
        {"batteryState", "connectedNotCharging"},
        {"batterySaver", false},
        {"thermalState", "nominal"}}},
      {"no battery: only the thermal state",
       [](const FakeSysfs& sysfs) {
         sysfs.writeSupply("AC", {{"type", "Mains"}, {"online", "1"}});
       },
       "serious",
       {{"thermalState", "serious"}}},
      {"a mouse's battery is not the machine's",
       [](const FakeSysfs& sysfs) {
         sysfs.writeSupply("hidpp_battery_0",
                           {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "20"}, {"status", "Discharging"}});
       },
       "critical",
       {{"thermalState", "critical"}}},
      {"an unreadable capacity: only the thermal state",
       [](const FakeSysfs& sysfs) {
         sysfs.writeSupply("BAT0", {{"type", "Battery"}, {"status", "Charging"}});
       },
       "fair",
       {{"thermalState", "fair"}}},
      {"no battery, no thermal host: nothing", [](const FakeSysfs&) {}, "", {}},
  };
  for (const auto& c : cases) {
    // A new tree and registry for each case, or a battery or thermal host of an earlier one would
    // still be found.
    FakeSysfs tree;
    c.fill(tree);
    MethodChannelRegistry channels;
    answerThermal(channels, c.thermal);
    SystemProfile profile(tree.sysfs(), channels);
    EXPECT_EQ(awaitTask(profile.power()), c.expected) << c.name;
  }
}

TEST(SystemProfileTest, ThermalStateIsNullOnEveryFailure) {
  // Four ways to get no state: nobody listening, an unknown method, an error, and the number 3
  // where text is expected. Each has to give null without throwing, so a caller needs one check.
  const struct {
    const char* name;
    std::function<void(const MethodCall&, MethodReply)> host;  // empty: no handler
  } cases[] = {
      {"no host", {}},
      {"method not implemented", [](const MethodCall&, MethodReply reply) { reply.notImplemented(); }},
      {"an error answer", [](const MethodCall&, MethodReply reply) { reply.error("UNAVAILABLE", "no sensors"); }},
      {"a reply that is not text", [](const MethodCall&, MethodReply reply) { reply.success(3); }},
  };
  for (const auto& c : cases) {
    MethodChannelRegistry channels;
    // An empty function means that no handler is registered at all, which is a different path from
    // one that answers "not implemented".
    if (c.host) channels.setHandler(QString::fromLatin1(platform::channels::thermal::kName), c.host);
    EXPECT_EQ(awaitTask(ThermalState::nativeName(channels)), std::nullopt) << c.name;
  }
}

// Three values come from the fake DMI files and can be compared exactly. The others describe the
// machine that runs the test, so memory and core count, at places 4 and 5, are just required to be
// above 0.
TEST(SystemProfileTest, DeviceReadsDmiOnceInItsOrder) {
  FakeSysfs tree;
  tree.write("class/dmi/id/sys_vendor", "LENOVO");
  tree.write("class/dmi/id/product_name", "20KHCTO1WW");
  tree.write("class/dmi/id/product_version", "ThinkPad X1 Carbon 6th");
  MethodChannelRegistry channels;
  SystemProfile profile(tree.sysfs(), channels);

  const ProfileFields device = awaitTask(profile.device());
  QStringList keys;
  for (const auto& field : device) keys.append(field.first);
  EXPECT_EQ(keys, QStringList({"deviceManufacturer", "deviceModel", "deviceModelName", "osDetail", "totalRamMb",
                               "cores", "arch"}));
  EXPECT_EQ(device[0].second, QStringLiteral("LENOVO"));
  EXPECT_EQ(device[1].second, QStringLiteral("20KHCTO1WW"));
  EXPECT_EQ(device[2].second, QStringLiteral("ThinkPad X1 Carbon 6th"));
  EXPECT_GT(device[4].second.toLongLong(), 0);
  EXPECT_GT(device[5].second.toInt(), 0);

  // Read once: a later change of the machine's files is not seen.
  tree.write("class/dmi/id/sys_vendor", "Other");
  // The vendor on disk is now "Other", so an equal result proves that the first reading was kept.
  EXPECT_EQ(awaitTask(profile.device()), device);
}

// A vendor alone is not enough: the result is empty, not a partial one with deviceManufacturer.
// The failure is kept just as a success is.
TEST(SystemProfileTest, FailedDeviceReadStaysEmpty) {
  FakeSysfs tree;
  tree.write("class/dmi/id/sys_vendor", "LENOVO");  // product name and version are missing
  MethodChannelRegistry channels;
  SystemProfile profile(tree.sysfs(), channels);
  EXPECT_EQ(awaitTask(profile.device()), ProfileFields());

  // The tree is complete from here on, and a second attempt would find all three files. The result
  // still has to be empty, so no later call on this profile fills it in.
  tree.write("class/dmi/id/product_name", "20KHCTO1WW");
  tree.write("class/dmi/id/product_version", "ThinkPad X1 Carbon 6th");
  EXPECT_EQ(awaitTask(profile.device()), ProfileFields());
}

}  // namespace
}  // namespace tovrin::app
