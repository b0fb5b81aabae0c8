// The root navigator's handle.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "shell/navigator_key.h"

namespace tovrin::app {
namespace {

TEST(NavigatorKeyTest, EmptyUntilSetAndAgainOnceTheNavigatorIsGone) {
  NavigatorKey& key = rootNavigatorKey();
  EXPECT_EQ(key.currentNavigator(), nullptr);

  auto first = std::make_unique<QWidget>();
  auto second = std::make_unique<QWidget>();
  key.setNavigator(first.get());
  EXPECT_EQ(key.currentNavigator(), first.get());
  // Setting another navigator replaces the first, with no clearing between.
  key.setNavigator(second.get());
  EXPECT_EQ(key.currentNavigator(), second.get());

  // Nothing tells the key of this deletion; it has to notice by itself. It must not fall back to
  // the first widget either, which is still alive.
  second.reset();
  EXPECT_EQ(key.currentNavigator(), nullptr);
  EXPECT_EQ(&rootNavigatorKey(), &key) << "one key for the process";
}

}  // namespace
}  // namespace tovrin::app
