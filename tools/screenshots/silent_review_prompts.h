// Review prompts for screenshot states: they show nothing and answer no accept-all scope.
#pragma once

#include "screens/review/review_prompts.h"

namespace tovrin::tools {

class SilentReviewPrompts final : public app::ReviewPrompts {
 public:
  void showMessage(const QString&, const QString&) override {}
  void showUndoMessage(const QString&, std::function<void()>) override {}
  QCoro::Task<std::optional<app::AcceptAllScope>> chooseAcceptAllScope(app::AcceptAllOffer) override {
    co_return std::nullopt;
  }
};

}  // namespace tovrin::tools
