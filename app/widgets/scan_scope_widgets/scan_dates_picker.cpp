/*
 * Asks for a date scope in up to two steps. The dialog's rows answer it with a DatesPick, which
 * either holds a finished scope or sends showScanDatesPicker on to the year list, where the
 * answered year becomes a year scope. Each wait is followed by a check that `context` is still
 * mounted, because the user or a rebuild may have removed it meanwhile.
 */
#include "widgets/scan_scope_widgets/scan_dates_picker.h"

#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/product_name.h"
#include "widgets/scan_scope_widgets/pick_year_screen.h"
#include "widgets/scan_scope_widgets/scan_dates_texts.h"
#include "widgets/scan_scope_widgets/scope_parts.h"

namespace tovrin::app {
namespace {

constexpr int kMaxWidth = 380;

// What the dialog answers: a date scope, or the year list's marker.
struct DatesPick {
  // Two levels of none must be kept apart: no DatesPick at all means the dialog was dismissed, a
  // DatesPick without dates means the year list comes next.
  std::optional<ScanDates> dates;  // none: "Pick a year"
};

// Builds the dialog's content with the row for `current` marked. The rows close the dialog
// themselves through answerEntry, so the caller just waits for the answer.
QWidget* datesChoices(const ScanDates& current) {
  const std::shared_ptr<const AppLocalizations> catalogue = currentLocalizations().catalogue();
  const AppLocalizations& t = *catalogue;
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("dates.choices"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new TextLabel(catalogueText(t.scanDatesSheetTitle()), TextStyle::titleMedium));
  layout->addSpacing(8);
  // The click handler copies `row` and `pick`, as it runs long after this function has returned.
  // The lambda itself captures by reference and is used just within this function.
  const auto option = [&](const char* name, const QString& label, bool marked, bool chevron, DatesPick pick) {
    auto* row = new ScopeChoiceRow(label, marked, nullptr, chevron);
    row->setObjectName(QString::fromLatin1(name));
    QObject::connect(row, &QAbstractButton::clicked, row, [row, pick] { answerEntry(row, pick); });
    layout->addWidget(row);
  };
  for (const auto& [name, preset] :
       {std::pair{"dates.last30Days", ScanDatePreset::last30Days},
        std::pair{"dates.thisYear", ScanDatePreset::thisYear}, std::pair{"dates.lastYear", ScanDatePreset::lastYear}}) {
    const ScanDates dates = ScanDates::preset(preset);
    option(name, scanDatesLabel(t, dates), current == dates, false, {dates});
  }
  // A year scope has no row of its own, so it marks this one and adds its number: for 2021 the
  // label ends in " (2021)".
  const bool aYear = current.presetKind() == ScanDatePreset::year;
  QString pickYear = catalogueText(t.scanDatesPickYear());
  if (aYear) pickYear += QStringLiteral(" (%1)").arg(current.yearValue());
  option("dates.pickYear", pickYear, aYear, true, {std::nullopt});
  option("dates.everything", scanDatesLabel(t, ScanDates()), current == ScanDates(), false, {ScanDates()});
  layout->addSpacing(8);
  auto* note = new TextLabel(catalogueText(t.scanDatesSheetNoteCloud(kProductName)), TextStyle::bodySmall,
                             ColorRole::onSurfaceVariant);
  note->setWordWrap(true);
  layout->addWidget(note);
  return content;
}

}  // namespace

QCoro::Task<std::optional<ScanDates>> showScanDatesPicker(QWidget* context, ScanDates current) {
  // Made before the first wait, so that it can tell afterwards whether `context` went away.
  const MountedGuard mounted(context);
  OverlayOptions options;
  options.objectName = QStringLiteral("dates.dialog");
  options.maxWidth = kMaxWidth;
  auto asking = showDialog<DatesPick>(context, datesChoices(current), options);
  const std::optional<DatesPick> picked = co_await asking;
  // This test comes before `context` is used again to find the navigator.
  if (!mounted || !picked) co_return std::nullopt;
  if (picked->dates) co_return picked->dates;
  Navigator* navigator = Navigator::of(context);
  if (!navigator) co_return std::nullopt;
  // The year list starts with a marked year just for a year scope; a preset such as last year
  // passes none.
  const std::optional<int> initialYear =
      current.presetKind() == ScanDatePreset::year ? std::optional<int>(current.yearValue()) : std::nullopt;
  // No listing is passed, which makes the year list show plain years and answer on the first tap.
  auto choosing = navigator->push<int>(new PickYearScreen(std::nullopt, initialYear));
  const std::optional<int> year = co_await choosing;
  if (!mounted || !year) co_return std::nullopt;
  co_return ScanDates::year(*year);
}

}  // namespace tovrin::app
