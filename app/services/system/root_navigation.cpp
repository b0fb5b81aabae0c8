/*
 * Keeps one process-wide pointer that installing overwrites and each lookup reads afresh; a
 * do-nothing object answers while it is null.
 */
#include "services/system/root_navigation.h"

namespace tovrin::app {
namespace {

class NoNavigation final : public RootNavigation {
 public:
  bool hasNavigator() const override { return false; }
  void showFirstScreen() override {}
};

// Returns a reference to the pointer, so installRootNavigation can assign through the call.
RootNavigation*& installed() {
  static RootNavigation* navigation = nullptr;
  return navigation;
}

}  // namespace

RootNavigation& rootNavigation() {
  static NoNavigation none;
  return installed() != nullptr ? *installed() : none;
}

void installRootNavigation(RootNavigation* navigation) { installed() = navigation; }

}  // namespace tovrin::app
