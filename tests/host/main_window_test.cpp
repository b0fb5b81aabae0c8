// The main window: its set-up order, the content's minimum size on each screen, and the
// menu's actions and their texts in the user interface's language. The test platform has three screens
// (tests/host/tests.cmake): "laptop" 1366 × 668, "desktop" 1920 × 1055 and "small" 800 × 600.
#include "host/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <ostream>

#include "app/utils/app_locale.h"
#include "host/app_delegate.h"
#include "host/application.h"
#include "host/main_menu.h"
#include "host/minimum_content_size.h"
#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "support/await_task.h"

// Sizes in failure messages as "1024 × 700".
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " × " << size.height(); }

namespace tovrin::host {
namespace {

using platform::MethodCall;
using platform::MethodChannel;
using platform::MethodChannelRegistry;
using platform::MethodReply;
using testing::processPostedEvents;
namespace channels = platform::channels;

QScreen* screenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  return nullptr;
}

TEST(MinimumContentSizeTest, IsThePreferredSizeBoundedByTheAvailableArea) {
  const struct {
    const char* name;
    std::optional<QSize> available;
    QSize expected;
  } cases[] = {
      {"laptop", QSize(1366, 668), QSize(1024, 668)},
      {"desktop", QSize(1920, 1055), QSize(1024, 700)},
      {"no screen", std::nullopt, QSize(1024, 700)},
      {"small", QSize(800, 600), QSize(800, 600)},
      {"exactly preferred", QSize(1024, 700), QSize(1024, 700)},
  };
  for (const auto& c : cases) EXPECT_EQ(minimumContentSize(c.available), c.expected) << c.name;
  EXPECT_EQ(minimumContentSize(static_cast<const QScreen*>(nullptr)), QSize(1024, 700));
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(screenNamed("laptop"), nullptr) << "run through ctest, which gives the test platform its screens";
    ASSERT_NE(screenNamed("desktop"), nullptr);
    ASSERT_NE(screenNamed("small"), nullptr);
  }

  // A window whose set-up installs into the test's registry and starts no user interface.
  std::unique_ptr<MainWindow> makeWindow(AppDelegate* delegate, std::function<void(QWidget&)> startApp = {}) {
    MainWindowServices services;
    services.registry = &registry_;
    services.startApp = startApp ? std::move(startApp) : [](QWidget&) {};
    return std::make_unique<MainWindow>(delegate, std::move(services));
  }

  // Counts the calls of `method` ("openSettings" unless named) without arguments that reach the
  // user interface's side of the menu channel.
  void countMenuCalls(int* count, const char* method = channels::mac_menu::kOpenSettings) {
    MethodChannel(channels::mac_menu::kName, registry_)
        .setMethodCallHandler([count, method](const MethodCall& call, MethodReply reply) {
          if (call.method == QLatin1String(method) && !call.arguments.isValid()) ++*count;
          reply.success();
        });
  }

  MethodChannelRegistry registry_;
};

TEST_F(MainWindowTest, StartsTheUserInterfaceLastInItsContentArea) {
  AppDelegate delegate;
  QWidget* startedIn = nullptr;
  QSize minimumAtStart;
  QStringList channelsAtStart;
  bool menuChannelAtStart = false;
  auto window = makeWindow(&delegate, [&](QWidget& content) {
    startedIn = &content;
    minimumAtStart = content.minimumSize();
    for (const char* name : {channels::photo_library::kName, channels::thermal::kName,
                             channels::app_store_receipt::kName, channels::security_scoped_bookmarks::kName}) {
      if (registry_.hasHandler(QString::fromLatin1(name))) channelsAtStart << QString::fromLatin1(name);
    }
    menuChannelAtStart = delegate.hasMenuChannel();
  });

  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tovrin"));
  ASSERT_NE(startedIn, nullptr);
  EXPECT_EQ(startedIn, window->content());
  EXPECT_EQ(window->centralWidget(), window->content());
  EXPECT_EQ(channelsAtStart.size(), 4) << channelsAtStart.join(", ").toStdString();
  EXPECT_TRUE(menuChannelAtStart);
  EXPECT_FALSE(minimumAtStart.isEmpty()) << "the minimum size is set before the start-up";
  // The menu channel is the user interface's to answer; the host installs nothing on it.
  EXPECT_FALSE(registry_.hasHandler(channels::mac_menu::kName));
}

TEST_F(MainWindowTest, MinimumContentSizeFollowsTheScreenWithoutResizingTheWindow) {
  auto window = makeWindow(nullptr);
  window->show();
  QWindow* handle = window->windowHandle();
  ASSERT_NE(handle, nullptr);

  const struct {
    const char* screen;
    QSize minimum;
  } moves[] = {{"desktop", QSize(1024, 700)},
               {"laptop", QSize(1024, 668)},
               {"small", QSize(800, 600)},      // smaller ...
               {"desktop", QSize(1024, 700)}};  // ... then larger again
  for (const auto& move : moves) {
    // Larger than any minimum, so that no minimum can push the window's size.
    window->resize(1200, 900);
    processPostedEvents();
    const QSize before = window->size();
    handle->setScreen(screenNamed(move.screen));
    processPostedEvents();
    EXPECT_EQ(window->content()->minimumSize(), move.minimum) << move.screen;
    EXPECT_EQ(window->size(), before) << move.screen << ": the window was resized";
    // The window's own minimum is the content's plus the menu bar above it.
    window->layout()->activate();
    EXPECT_EQ(window->minimumSize().width(), move.minimum.width()) << move.screen;
    EXPECT_GE(window->minimumSize().height(), move.minimum.height()) << move.screen;
  }
}

TEST_F(MainWindowTest, EachSettingsTriggerSendsOneOpenSettings) {
  AppDelegate delegate;
  auto window = makeWindow(&delegate);
  QAction* settings = window->findChild<QAction*>(QStringLiteral("settingsAction"));
  ASSERT_EQ(settings, window->settingsAction());
  EXPECT_EQ(settings->text(), QStringLiteral("Settings…"));
  EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

  // Before the user interface listens, a trigger goes nowhere and is not kept for later.
  settings->trigger();
  processPostedEvents();
  int calls = 0;
  countMenuCalls(&calls);
  processPostedEvents();
  EXPECT_EQ(calls, 0);

  settings->trigger();
  settings->trigger();
  processPostedEvents();
  EXPECT_EQ(calls, 2);

  // The shortcut is the same action.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
  processPostedEvents();
  EXPECT_EQ(calls, 3);
}

TEST_F(MainWindowTest, AboutSendsOpenAboutAndQuitClosesTheWindow) {
  AppDelegate delegate;
  auto window = makeWindow(&delegate);
  int calls = 0;
  countMenuCalls(&calls, channels::mac_menu::kOpenAbout);
  QAction* about = window->findChild<QAction*>(QStringLiteral("aboutAction"));
  ASSERT_EQ(about, window->menu().aboutAction());
  about->trigger();
  processPostedEvents();
  EXPECT_EQ(calls, 1);

  QAction* quit = window->findChild<QAction*>(QStringLiteral("quitAction"));
  ASSERT_EQ(quit, window->menu().quitAction());
  EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  quit->trigger();
  processPostedEvents();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, MenuTextsFollowTheLanguage) {
  auto window = makeWindow(nullptr);
  const MainMenu& menu = window->menu();
  const struct {
    const char* locale;
    QStringList texts;  // the three menus' titles, then Quit, Settings…, About
  } cases[] = {
      {"en", {"File", "Edit", "Help", "Quit", "Settings…", "About Tovrin"}},
      {"de", {"Datei", "Bearbeiten", "Hilfe", "Beenden", "Einstellungen…", "Über Tovrin"}},
      {"ja", {"ファイル", "編集", "ヘルプ", "終了", "設定…", "Tovrinについて"}},
  };
  for (const auto& c : cases) {
    app::appLocale().setValue(l10n::parseLocale(c.locale));
    processPostedEvents();
    QStringList shown;
    for (const char* name : {"fileMenu", "editMenu", "helpMenu"}) {
      const QMenu* found = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
      shown << (found != nullptr ? found->title() : QString());
    }
    shown << menu.quitAction()->text() << menu.settingsAction()->text() << menu.aboutAction()->text();
    EXPECT_EQ(shown, c.texts) << c.locale;
  }
  app::appLocale().setValue(std::nullopt);
}

TEST_F(MainWindowTest, DelegateWithoutMenuChannelSendsNothing) {
  int calls = 0;
  countMenuCalls(&calls);
  AppDelegate delegate;
  delegate.openSettings();
  processPostedEvents();
  EXPECT_EQ(calls, 0);

  // A window without a delegate has nowhere to send the action.
  auto window = makeWindow(nullptr);
  window->settingsAction()->trigger();
  processPostedEvents();
  EXPECT_EQ(calls, 0);
}

TEST(ApplicationTest, NamesTheMakerTheApplicationItsDesktopEntryAndQuitsWithTheLastWindow) {
  QApplication::setQuitOnLastWindowClosed(false);
  configureApplication(*qApp);
  EXPECT_EQ(QApplication::organizationName(), QStringLiteral("QuorvelWorks"));
  EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Tovrin"));
  EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
  // The desktop entry's name and the windows' icon.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.quorvelworks.Tovrin"));
  EXPECT_FALSE(QApplication::windowIcon().pixmap(64).isNull());
}

}  // namespace
}  // namespace tovrin::host
