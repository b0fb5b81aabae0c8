// The root view's home page: the home screen on the services it is given, which it keeps
// until its pages are gone; a placeholder without services.
#include "startup/root_view.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "screens/scan_screen/scan_screen.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"

namespace tovrin::app {
namespace {

TEST(RootViewTest, TheHomeIsTheScanScreenOnTheGivenServicesElseAPlaceholder) {
  {
    RootView root(std::make_unique<testing::FakeAppServices>());
    root.resize(1024, 700);
    root.show();
    testing::processPostedEvents();
    auto* home = qobject_cast<ScanScreen*>(root.navigator()->widget(0));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->objectName(), QStringLiteral("home.screen"));
  }  // the screen goes before the services it holds (ASan would see it otherwise)

  RootView bare;
  EXPECT_EQ(bare.navigator()->widget(0)->objectName(), QStringLiteral("placeholder:home"));
}

}  // namespace
}  // namespace tovrin::app
