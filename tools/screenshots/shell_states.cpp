// Screenshot states of the application shell over a plain page: a confirmation dialog, a
// bottom sheet with a photo's facts, and a snackbar with an undo action.
#include <QVBoxLayout>

#include "packages/ui_kit/button_colors.h"
#include "packages/ui_kit/text_label.h"
#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/fakes/fake_ui_clock.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::tools {
namespace {

using app::catalogueText;
using app::ColorRole;
using app::TextLabel;
using app::TextStyle;

// A page with a title and a line of text, as the root of a navigator filling the window.
QWidget* showPage(ScreenshotShot& shot) {
  // Gives the dialog, sheet and snackbar states the same background. The page is returned because
  // showDialog() and showSheet() are called with it.
  const auto texts = app::currentLocalizations().catalogue();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  column->addWidget(new TextLabel(catalogueText(texts->commonTrash()), TextStyle::titleLarge));
  // The size is passed as finished text, so it reads "7.4 MB" in every language while the sentence
  // around it is translated.
  column->addWidget(new TextLabel(catalogueText(texts->trashScreenItemCountSummary(3, "7.4 MB")), TextStyle::bodyMedium,
                                  ColorRole::onSurfaceVariant));
  column->addStretch();
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(new app::Navigator(page));
  return page;
}

const ScreenshotRegistration kDialog(QStringLiteral("dialog"), [](ScreenshotShot& shot) {
  QWidget* page = showPage(shot);
  const auto texts = app::currentLocalizations().catalogue();
  // The body's count of 3 agrees with the three items named on the page behind.
  auto* content = new app::AlertDialogContent(
      catalogueText(texts->trashScreenEmptyTrashDialogTitle()),
      catalogueText(texts->trashScreenEmptyTrashDialogBody(3)),
      {{catalogueText(texts->commonCancel()), false, app::ButtonKind::text, QStringLiteral("trash.emptyDialog.cancel")},
       {catalogueText(texts->trashScreenEmptyTrashButton()), true, app::ButtonKind::filled,
        QStringLiteral("trash.emptyDialog.confirm")}});
  // The answer is not waited for: the builder has to return with the dialog still open, so that
  // the stage can show the window.
  app::showDialog<bool>(page, content);
});

const ScreenshotRegistration kSheet(QStringLiteral("sheet"), [](ScreenshotShot& shot) {
  QWidget* page = showPage(shot);
  const auto texts = app::currentLocalizations().catalogue();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new TextLabel(catalogueText(texts->commonPhotoDetails()), TextStyle::titleLarge));
  // Labels come from the catalogue and follow the shot's language; the values are fixed samples
  // and stay the same in each. The array's order is the order on the sheet.
  const std::pair<std::string_view, QString> facts[] = {
      {texts->photoViewerFileName(), QStringLiteral("IMG_2041.jpg")},
      {texts->photoViewerPath(), QStringLiteral("~/Pictures/2024/Summer")},
      {texts->photoViewerFileSize(), QStringLiteral("2.4 MB")},
      {texts->photoViewerResolution(), QStringLiteral("4032 × 3024")},
      {texts->photoViewerCamera(), QStringLiteral("Fujifilm X-T30")}};
  for (const auto& [label, value] : facts) {
    // Each fact adds two lines, its label above its value, so the five facts put ten below the
    // title.
    column->addWidget(new TextLabel(catalogueText(label), TextStyle::labelMedium, ColorRole::onSurfaceVariant));
    column->addWidget(new TextLabel(value, TextStyle::bodyLarge));
  }
  // Left open like the dialog above, with its result unused.
  app::showSheet<bool>(page, content);
});

const ScreenshotRegistration kSnackbar(QStringLiteral("snackbar"), [](ScreenshotShot& shot) {
  QWidget* page = showPage(shot);
  // Static so that it outlives the builder and the window the queue is installed on; the shots of
  // this state share it.
  static testing::FakeUiClock clock;  // never advanced: the snackbar stays
  app::SnackbarQueue& queue = app::SnackbarQueue::install(shot.window, clock);
  const auto texts = app::currentLocalizations().catalogue();
  app::SnackbarRequest request;
  request.text = catalogueText(texts->reviewBatchMarked(3));
  request.actionLabel = catalogueText(texts->commonUndo());
  // Measured on the clock given to the queue, so these five seconds do not run out while the stage
  // turns the event loop.
  request.duration = std::chrono::seconds(5);
  queue.show(request);
  Q_UNUSED(page);
});

}  // namespace
}  // namespace tovrin::tools
