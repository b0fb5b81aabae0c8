// The menu's "openSettings" and "openAbout" on the root view's navigator: each page pushed
// once while the page it opened is on the stack, pushed again after that page has left; other
// methods do nothing.
#include "startup/menu_handler.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "startup/root_view.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Sends menu calls the way the menu does and reads their effect from the navigator of a root view.
// A call goes from the method channel through the registry to the handler, so the handler is
// registered before anything is sent. What carries over between calls is the page stack and
// whether each menu page counts as open.
class MenuHandlerTest : public ::testing::Test {
 protected:
  MenuHandlerTest() { registerMenuHandler(registry_); }

  void send(const char* method) {
    awaitTask(menu_.invokeMethod(QString::fromLatin1(method)));
    testing::processPostedEvents();
  }
  QString topPage() const { return root_.navigator()->topPage()->objectName(); }

  // The registry stands before the channel because the channel's initializer takes it, and members
  // are built in the order they are declared.
  platform::MethodChannelRegistry registry_;
  platform::MethodChannel menu_{QString::fromLatin1(platform::channels::mac_menu::kName), registry_};
  RootView root_;
};

TEST_F(MenuHandlerTest, OpensEachPageOnceWhileItIsOpenAndAgainAfterItLeft) {
  const struct {
    const char* method;
    QString page;
    bool (*open)();
  } cases[] = {
      {platform::channels::mac_menu::kOpenSettings, QStringLiteral("placeholder:settings"), menuSettingsOpen},
      {platform::channels::mac_menu::kOpenAbout, QStringLiteral("placeholder:about"), menuAboutOpen},
  };
  for (const auto& c : cases) {
    send(c.method);
    // The repeated call must leave the depth at 2, the home page and one menu page; a second push
    // would make it 3.
    send(c.method);
    EXPECT_EQ(root_.navigator()->depth(), 2) << c.method;
    EXPECT_EQ(topPage(), c.page) << c.method;
    EXPECT_TRUE(c.open()) << c.method;

    root_.navigator()->pop();
    // The open state may clear only after events have run, so it is polled instead of read right
    // after the pop. Sent too early, the next call could still find the page open and push
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&c] { return !c.open(); }, 60'000)) << c.method;
    EXPECT_EQ(root_.navigator()->depth(), 1) << c.method;

    send(c.method);
    EXPECT_EQ(root_.navigator()->depth(), 2) << c.method;
    EXPECT_EQ(topPage(), c.page) << c.method;
    root_.navigator()->pop();
    ASSERT_TRUE(QTest::qWaitFor([&c] { return !c.open(); }, 60'000)) << c.method;
  }
}

TEST_F(MenuHandlerTest, OtherMethodsAreAnsweredAndDoNothing) {
  send("openHelp");
  EXPECT_EQ(root_.navigator()->depth(), 1);
  EXPECT_EQ(topPage(), QStringLiteral("placeholder:home"));
}

}  // namespace
}  // namespace tovrin::app
