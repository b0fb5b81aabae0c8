// The dialog of accept all: where the suggestions should be applied. It shows the intro, "Apply
// to:", the selected tab's line (only when the suggestions would change a mark there) and the
// Everywhere line, each with the keeps and deletes they would make; its actions are Cancel,
// "{tab} only" (with the tab line) and Everywhere. objectName "review.acceptAllDialog"; the
// buttons ".cancel", ".thisTab", ".everywhere"; the lines ".tabLine" and ".everywhereLine".
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <optional>

#include "screens/review/review_prompts.h"

namespace tovrin::app {

class AcceptAllSuggestionsDialog final : public QWidget {
  Q_OBJECT

 public:
  explicit AcceptAllSuggestionsDialog(const AcceptAllOffer& offer, QWidget* parent = nullptr);

  // True when the offer has a tab whose marks the suggestions would change.
  static bool offersTab(const AcceptAllOffer& offer);
};

// Opens the dialog over the entry `opener` stands in; none when cancelled, on Escape or a
// click outside. Throws NoNavigatorError outside a navigator.
QCoro::Task<std::optional<AcceptAllScope>> chooseAcceptAllScope(QWidget* opener, AcceptAllOffer offer);

}  // namespace tovrin::app
