// The menu's "openSettings" on the root view's navigator: pushed once while the page it
// opened is on the stack, pushed again after that page has left; other methods do nothing.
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

class MenuHandlerTest : public ::testing::Test {
 protected:
  MenuHandlerTest() { registerMenuHandler(registry_); }

  void send(const char* method) {
    awaitTask(menu_.invokeMethod(QString::fromLatin1(method)));
    testing::processPostedEvents();
  }
  QString topPage() const { return root_.navigator()->topPage()->objectName(); }

  platform::MethodChannelRegistry registry_;
  platform::MethodChannel menu_{QString::fromLatin1(platform::channels::mac_menu::kName), registry_};
  RootView root_;
};

TEST_F(MenuHandlerTest, OpensTheSettingsOnceWhileTheyAreOpenAndAgainAfterTheyLeft) {
  send(platform::channels::mac_menu::kOpenSettings);
  send(platform::channels::mac_menu::kOpenSettings);
  EXPECT_EQ(root_.navigator()->depth(), 2);
  EXPECT_EQ(topPage(), QStringLiteral("placeholder:settings"));
  EXPECT_TRUE(menuSettingsOpen());

  root_.navigator()->pop();
  ASSERT_TRUE(QTest::qWaitFor([] { return !menuSettingsOpen(); }, 60'000));
  EXPECT_EQ(root_.navigator()->depth(), 1);

  send(platform::channels::mac_menu::kOpenSettings);
  EXPECT_EQ(root_.navigator()->depth(), 2);
  EXPECT_EQ(topPage(), QStringLiteral("placeholder:settings"));
  root_.navigator()->pop();
  ASSERT_TRUE(QTest::qWaitFor([] { return !menuSettingsOpen(); }, 60'000));
}

TEST_F(MenuHandlerTest, OtherMethodsAreAnsweredAndDoNothing) {
  send("openAbout");
  EXPECT_EQ(root_.navigator()->depth(), 1);
  EXPECT_EQ(topPage(), QStringLiteral("placeholder:home"));
}

}  // namespace
}  // namespace tovrin::app
