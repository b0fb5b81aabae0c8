// The desktop settings portal reader against a stand-in portal on a private session bus
// (tests/support/with_session_bus.sh): the settings it reads, their changes, and an open window
// that turns dark with the desktop.
#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMap>
#include <QTest>
#include <QWidget>

#include "support/await_task.h"
#include "theme/app_theme_mode.h"
#include "theme/desktop_settings_portal.h"
#include "theme/motion_preference.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

// org.freedesktop.portal.Settings with a table of settings; Read of any other answers the
// portal's NotFound error.
class FakeSettingsPortal final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  QMap<QString, QVariant> settings;  // "group key" -> value
  int reads = 0;
  bool silent = false;  // takes every Read and never answers, as a hung portal

  void change(const QString& group, const QString& key, const QVariant& value) {
    settings[group + QLatin1Char(' ') + key] = value;
    emit SettingChanged(group, key, QDBusVariant(value));
  }

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    ++reads;
    if (silent) {
      setDelayedReply(true);
      return {};
    }
    const auto found = settings.constFind(group + QLatin1Char(' ') + key);
    if (found == settings.constEnd()) {
      sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
      return {};
    }
    // The portal's Read wraps the value in a second variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
  }

 signals:
  void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");

class DesktopSettingsPortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected())
      GTEST_SKIP() << "no session bus (run through with_session_bus.sh)";
    // The portal lives on a connection of its own, as a separate process would.
    portalBus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakePortal")));
    portal_ = std::make_unique<FakeSettingsPortal>();
    ASSERT_TRUE(portalBus_->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal_.get(),
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(portalBus_->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
  }
  void TearDown() override {
    if (!portalBus_) return;
    portalBus_->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    portalBus_->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    portal_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fakePortal"));
  }

  // Runs the event loop until `done` holds: signals cross the bus through the daemon. The
  // limit only keeps a broken test from hanging.
  template <typename Predicate>
  static bool waitFor(Predicate done) {
    return QTest::qWaitFor(done, 10000);
  }

  std::unique_ptr<QDBusConnection> portalBus_;
  std::unique_ptr<FakeSettingsPortal> portal_;
};

TEST_F(DesktopSettingsPortalTest, ReadsBothSettingsAndFollowsTheirChanges) {
  portal_->settings[kAppearance + QStringLiteral(" ") + kColorScheme] = QVariant::fromValue(uint(1));
  portal_->settings[kInterface + QStringLiteral(" ") + kAnimations] = false;
  DesktopAppearance appearance;
  DesktopSettingsPortal reader(appearance, QDBusConnection::sessionBus());
  testing::awaitTask(reader.load());
  EXPECT_EQ(appearance.colorScheme(), DesktopColorScheme::preferDark);
  EXPECT_FALSE(appearance.animationsEnabled());
  EXPECT_EQ(portal_->reads, 2);

  const struct {
    QString group, key;
    QVariant value;
    DesktopColorScheme scheme;
    bool animations;
  } steps[] = {
      {kAppearance, kColorScheme, QVariant::fromValue(uint(2)), DesktopColorScheme::preferLight, false},
      {kInterface, kAnimations, true, DesktopColorScheme::preferLight, true},
      {kAppearance, kColorScheme, QVariant::fromValue(uint(0)), DesktopColorScheme::noPreference, true},
      // Other settings, and values of the wrong type, change nothing.
      {kInterface, QStringLiteral("gtk-theme"), QStringLiteral("Adwaita"), DesktopColorScheme::noPreference, true},
      {kInterface, kAnimations, QStringLiteral("no"), DesktopColorScheme::noPreference, true},
      {kAppearance, kColorScheme, QVariant::fromValue(uint(1)), DesktopColorScheme::preferDark, true},
  };
  for (const auto& step : steps) {
    portal_->change(step.group, step.key, step.value);
    EXPECT_TRUE(waitFor([&] {
      return appearance.colorScheme() == step.scheme && appearance.animationsEnabled() == step.animations;
    })) << qPrintable(step.key)
        << " " << qPrintable(step.value.toString());
  }
}

TEST_F(DesktopSettingsPortalTest, SettingsThePortalLacksKeepTheirDefaults) {
  DesktopAppearance appearance;
  DesktopSettingsPortal reader(appearance, QDBusConnection::sessionBus());
  testing::awaitTask(reader.load());
  EXPECT_EQ(portal_->reads, 2);
  EXPECT_EQ(appearance.colorScheme(), DesktopColorScheme::noPreference);
  EXPECT_TRUE(appearance.animationsEnabled());
}

// Start-up waits for the first reading: a portal that takes the call and never answers must
// not hold the first frame for D-Bus's default 25 s. The bound is far above the reader's own
// limit and far below D-Bus's.
TEST_F(DesktopSettingsPortalTest, APortalThatNeverAnswersGivesUpSoonAndChangesStillArrive) {
  portal_->silent = true;
  DesktopAppearance appearance;
  DesktopSettingsPortal reader(appearance, QDBusConnection::sessionBus());
  QElapsedTimer waited;
  waited.start();
  testing::awaitTask(reader.load());
  EXPECT_LT(waited.elapsed(), 10000);
  EXPECT_EQ(appearance.colorScheme(), DesktopColorScheme::noPreference);

  portal_->change(kAppearance, kColorScheme, QVariant::fromValue(uint(1)));
  EXPECT_TRUE(waitFor([&] { return appearance.colorScheme() == DesktopColorScheme::preferDark; }));
}

TEST_F(DesktopSettingsPortalTest, DesktopTurningDarkRethemesAnOpenWindow) {
  MotionPreference::instance().setOverride(false);
  appThemeMode().setValue(ThemeMode::system);
  Theme::instance();
  QWidget window;
  window.show();
  auto* child = new QWidget(&window);
  DesktopSettingsPortal reader(DesktopAppearance::instance(), QDBusConnection::sessionBus());
  testing::awaitTask(reader.load());
  const auto surfaceIs = [child](const ColorScheme& scheme) {
    return [child, &scheme] { return child->palette().color(QPalette::Window) == scheme.color(ColorRole::surface); };
  };
  EXPECT_TRUE(waitFor(surfaceIs(ColorScheme::light())));

  portal_->change(kAppearance, kColorScheme, QVariant::fromValue(uint(1)));
  EXPECT_TRUE(waitFor(surfaceIs(ColorScheme::dark())));
  EXPECT_TRUE(Theme::instance().isDark());
  DesktopAppearance::instance().setColorScheme(DesktopColorScheme::noPreference);
}

TEST(DesktopSettingsPortalNoBusTest, WithoutABusNothingChanges) {
  const QDBusConnection none =
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("noBus"));
  DesktopAppearance appearance;
  appearance.setAnimationsEnabled(false);
  DesktopSettingsPortal reader(appearance, none);
  testing::awaitTask(reader.load());
  EXPECT_EQ(appearance.colorScheme(), DesktopColorScheme::noPreference);
  EXPECT_FALSE(appearance.animationsEnabled());
}

}  // namespace
}  // namespace tovrin::app

#include "desktop_settings_portal_test.moc"
