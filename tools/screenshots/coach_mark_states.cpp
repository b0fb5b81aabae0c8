// Screenshot states of the coach-mark tour over plain pages: a tip below a control in a title
// bar, above a control near the bottom, over a control taller than the free space, and in a
// window 200 px wide.
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "services/onboarding/coach_mark_controller.h"
#include "shell/navigator.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/coach_mark/coach_mark_manager.h"

namespace tovrin::tools {
namespace {

using app::catalogueText;
using app::CoachMarkAnchor;
using app::CoachMarkId;
using app::ColorRole;
using app::TextLabel;
using app::TextStyle;

// Runs the event loop until `done` holds, at most five seconds. A turn with no event pending
// returns at once, so the turns are counted against a clock: in a fresh process the first
// read of the preferences (the worker thread's start, the file) outlasts any fixed number of
// turns, and the tour's controller would be asked while still unloaded.
template <typename Condition>
void runUntil(Condition done) {
  const QDeadlineTimer deadline(5000);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The tour's own controller, loaded from the renderer's empty preferences: every mark is
// unseen. The process's controller stays unloaded, so that no other state shows a tip.
app::CoachMarkController& tourController() {
  static app::CoachMarkController controller;
  if (!controller.loaded()) app::detach(controller.load());
  runUntil([] { return controller.loaded(); });
  return controller;
}

// A page with a title bar (the title and `barControl` on the right) over `body`, as the root
// of a navigator in `area`.
QWidget* showPage(QWidget* area, QWidget* barControl, QWidget* body) {
  const auto texts = app::currentLocalizations().catalogue();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 12, 16, 16);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new TextLabel(QStringLiteral("Review"), TextStyle::titleLarge));
  bar->addStretch();
  if (barControl != nullptr) bar->addWidget(barControl);
  column->addLayout(bar);
  column->addWidget(body, 1);
  auto* fill = new QVBoxLayout(area);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(new app::Navigator(page));
  return page;
}

// A card standing in for the review's content.
QWidget* contentCard(const QString& text) {
  auto* card = new app::Card(ColorRole::surfaceContainerLow);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(24, 24, 24, 24);
  column->addWidget(new TextLabel(text, TextStyle::bodyLarge, ColorRole::onSurfaceVariant));
  column->addStretch();
  return card;
}

// Shows the window and waits for the tip to show.
void showTip(ScreenshotShot& shot) {
  app::CoachMarkManager& manager = app::CoachMarkManager::instance();
  manager.useController(&tourController());
  shot.window->show();
  runUntil([&manager] { return manager.showingId().has_value(); });
  manager.useController(nullptr);
}

const ScreenshotRegistration kBelow(QStringLiteral("coach_mark_below"), [](ScreenshotShot& shot) {
  const auto texts = app::currentLocalizations().catalogue();
  auto* acceptAll = new app::KitButton(app::ButtonKind::text, catalogueText(texts->reviewScreenAcceptAllLabel()));
  acceptAll->setIconName(QStringLiteral("auto_fix_high"));
  CoachMarkAnchor::attach(acceptAll, CoachMarkId::acceptAllSuggestions);
  showPage(shot.window, acceptAll, contentCard(QStringLiteral("12 groups · 48 photos")));
  showTip(shot);
});

const ScreenshotRegistration kAbove(QStringLiteral("coach_mark_above"), [](ScreenshotShot& shot) {
  const auto texts = app::currentLocalizations().catalogue();
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(contentCard(QStringLiteral("IMG_2041.jpg")), 1);
  auto* keepOnly = new app::KitButton(app::ButtonKind::tonal, catalogueText(texts->swipeReviewKeepOnlyThis()));
  keepOnly->setIconName(QStringLiteral("done_all"));
  CoachMarkAnchor::attach(keepOnly, CoachMarkId::keepOnlyThis);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(keepOnly);
  buttons->addStretch();
  column->addLayout(buttons);
  showPage(shot.window, nullptr, body);
  showTip(shot);
});

const ScreenshotRegistration kOverTall(QStringLiteral("coach_mark_over_tall_control"), [](ScreenshotShot& shot) {
  QWidget* card = contentCard(QStringLiteral("IMG_2041.jpg"));
  CoachMarkAnchor::attach(card, CoachMarkId::swipeToDecide);
  showPage(shot.window, nullptr, card);
  showTip(shot);
});

const ScreenshotRegistration kNarrow(QStringLiteral("coach_mark_narrow_window"), [](ScreenshotShot& shot) {
  const auto texts = app::currentLocalizations().catalogue();
  // A window 200 px wide in the left of the shot.
  auto* row = new QHBoxLayout(shot.window);
  row->setContentsMargins(0, 0, 0, 0);
  auto* narrow = new QWidget;
  narrow->setFixedWidth(200);
  row->addWidget(narrow);
  row->addStretch();
  auto* trash = new app::IconButton(QStringLiteral("delete"), catalogueText(texts->commonTrash()));
  CoachMarkAnchor::attach(trash, CoachMarkId::trashBadge);
  showPage(narrow, trash, contentCard(QString()));
  showTip(shot);
});

}  // namespace
}  // namespace tovrin::tools
