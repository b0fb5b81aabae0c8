/*
 * Builds the summary's body as a new widget tree from a snapshot of the state: notices first, then
 * the headline with the savings card or an empty state, then rows about files left out.
 * buildSummaryBody creates the column, and the add… helpers append to it in the order they are
 * called. The user's choices go out through SummaryBodyActions, which the connections hold by
 * reference, so that object has to outlive the widgets. `state.summary` must be set, and
 * `state.figures` too when the scan found photos.
 */
#include "screens/scan_summary/scan_summary_body.h"

#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "screens/scan_summary/coverage_content.h"
#include "screens/scan_summary/savings_card.h"
#include "screens/scan_summary/savings_category_style.h"
#include "screens/scan_summary/scan_coverage_banner.h"
#include "screens/scan_summary/skipped_files_list.h"
#include "screens/scan_summary/stat_row.h"
#include "screens/scan_summary/usage_notice_card.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"
#include "utils/format_count.h"
#include "utils/format_elapsed.h"
#include "widgets/empty_state_view.h"

namespace tovrin::app {
namespace {

constexpr int kIndent = 32;
const QString kMiddleDot = QStringLiteral(" · ");

// The two counts are separate catalogue messages joined by the dot, so each number is worded on
// its own.
QString groupsAndPhotos(const AppLocalizations& texts, const GroupFamily& family) {
  return catalogueText(texts.scanSummaryScreenGroupsCount(family.groups)) + kMiddleDot +
         catalogueText(texts.scanSummaryScreenPhotosCount(family.photos));
}

// Both the amount and the share come from `savings`, with the share measured against the scanned
// bytes. A category saving 1 GB of 4 GB scanned is therefore rated the same whatever the other
// categories save.
StatRowContent savingsRow(SavingsKind kind, const QString& label, const QString& value, qint64 savings,
                          qint64 scannedBytes) {
  return {savingsIconName(kind),
          label,
          value,
          savingsColor(kind, Theme::instance().colors()),
          formatBytes(savings),
          rowShareText(savings, scannedBytes, currentLocalizations().locale())};
}

// The rows the savings card opens to, in order.
QWidget* breakdownRows(const AppLocalizations& texts, const bridge::ScanSummaryDto& summary,
                       const SummaryFigures& figures) {
  const qint64 scanned = figures.scannedBytes;
  QString exactValue = groupsAndPhotos(texts, figures.exact);
  // The bracket is added from one match upwards, so a scan without earlier matches shows just its
  // groups and photos.
  if (summary.earlierScanMatches >= 1) {
    exactValue +=
        QStringLiteral(" (") + catalogueText(texts.summaryFromEarlierScans(summary.earlierScanMatches)) + u')';
  }
  std::vector<StatRowContent> rows;
  rows.push_back(savingsRow(SavingsKind::exact, savingsLabel(texts, SavingsKind::exact), exactValue,
                            figures.exact.savingsBytes, scanned));
  rows.push_back(savingsRow(SavingsKind::similar, savingsLabel(texts, SavingsKind::similar),
                            groupsAndPhotos(texts, figures.similar), figures.similar.savingsBytes, scanned));
  // The bursts row depends on the figures keeping bursts apart. The other five rows appear even
  // with a count of 0, unlike the card's chips, which need bytes above 0.
  if (figures.splitBursts) {
    rows.push_back(savingsRow(SavingsKind::bursts, savingsLabel(texts, SavingsKind::bursts),
                              groupsAndPhotos(texts, figures.bursts), figures.bursts.savingsBytes, scanned));
  }
  rows.push_back(savingsRow(SavingsKind::screenshots, savingsLabel(texts, SavingsKind::screenshots),
                            catalogueText(texts.scanSummaryScreenPhotosCount(figures.screenshotCount)),
                            figures.screenshotBytes, scanned));
  rows.push_back(savingsRow(SavingsKind::lowQuality, catalogueText(texts.scanSummaryScreenLowQualityStatLabel()),
                            catalogueText(texts.scanSummaryScreenPhotosCount(figures.lowQualityCount)),
                            figures.lowQualityBytes, scanned));
  // The three empty values are the colour, the savings and the share: these photos have no savings
  // category, so the row has no figure to show.
  rows.push_back({QStringLiteral("photo"), catalogueText(texts.scanSummaryScreenEverythingElseLabel()),
                  catalogueText(texts.scanSummaryScreenPhotosCount(figures.otherCount)) + kMiddleDot +
                      catalogueText(texts.scanSummaryScreenNoActionSuggested()),
                  std::nullopt, std::nullopt, std::nullopt});

  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(0);
  for (const StatRowContent& row : rows) column->addWidget(new StatRow(row, ColorRole::onPrimaryContainer));
  return holder;
}

// A row of the files the scan left out, without colour or savings figure.
StatRow* noteRow(const char* objectName, const QString& icon, const QString& label, const QString& value) {
  // Uses onSurface because these rows sit directly on the page, whereas the breakdown rows lie on
  // the card's primary container.
  auto* row = new StatRow({icon, label, value, std::nullopt, std::nullopt, std::nullopt}, ColorRole::onSurface);
  row->setObjectName(QString::fromLatin1(objectName));
  return row;
}

// A text button under a row, indented past the row's icon: its label, the only part drawn at
// rest, starts where the row's text does.
KitButton* indentedButton(QVBoxLayout* column, const char* objectName, const QString& text) {
  auto* button = new KitButton(ButtonKind::text, text);
  button->setObjectName(QString::fromLatin1(objectName));
  auto* line = new QHBoxLayout;
  // The button pads its own label, so that padding is taken off the margin: 32 − kTextPadding
  // outside plus kTextPadding inside puts the text at 32.
  line->setContentsMargins(kIndent - KitButton::kTextPadding, 0, 0, 0);
  line->addWidget(button);
  // Takes up the spare width, so the button stays at the left at its own size.
  line->addStretch(1);
  column->addLayout(line);
  return button;
}

// Adds up to three parts, each depending on the one before: the count, the toggle if there are
// details, and the list if the state says it is open. The caller makes sure the count is above 0.
void addSkippedFiles(QVBoxLayout* column, const SummaryBodyState& state, const AppLocalizations& texts,
                     SummaryBodyActions& actions) {
  const bridge::ScanSummaryDto& summary = *state.summary;
  column->addWidget(noteRow("summary.skippedRow", QStringLiteral("error_outline"),
                            catalogueText(texts.scanSummaryScreenSkippedLabel()),
                            catalogueText(texts.scanSummaryScreenFilesCouldNotBeRead(summary.decodeErrors))));
  // Errors can be counted without any details. The row then stands alone, as a toggle would have
  // no list to show.
  if (summary.decodeErrorDetails.empty()) return;
  const QString label = catalogueText(state.showSkippedFiles ? texts.scanSummaryScreenHideSkippedFilesButton()
                                                             : texts.scanSummaryScreenShowSkippedFilesButton());
  KitButton* toggle = indentedButton(column, "summary.skippedToggle", label);
  // The click only reports the wish. Label and list were fixed from `state` when this body was
  // built, so the change shows in a body built from the new state.
  QObject::connect(toggle, &KitButton::clicked, toggle, [&actions] { actions.toggleSkippedFiles(); });
  if (!state.showSkippedFiles) return;
  auto* list = new SkippedFilesList(summary.decodeErrorDetails);
  auto* line = new QHBoxLayout;
  line->setContentsMargins(kIndent, 0, 0, 0);
  line->addWidget(list);
  column->addLayout(line);
}

// Adds up to three independent notes, each when its count is above 0: missing codec, hidden kept
// photos, and files left in the cloud. The last two carry a button that starts a follow-up.
void addFollowUpRows(QVBoxLayout* column, const SummaryBodyState& state, const AppLocalizations& texts,
                     SummaryBodyActions& actions) {
  const bridge::ScanSummaryDto& summary = *state.summary;
  if (summary.heicCodecMissing > 0) {
    column->addWidget(noteRow("summary.codecRow", QStringLiteral("extension"),
                              catalogueText(texts.scanSummaryScreenHeicCodecLabel()),
                              catalogueText(texts.scanSummaryScreenFilesCouldNotBeRead(summary.heicCodecMissing))));
  }
  if (summary.previouslyKeptExcluded > 0) {
    column->addWidget(noteRow("summary.keptRow", QStringLiteral("verified"),
                              catalogueText(texts.scanSummaryScreenKeptHiddenLabel()),
                              catalogueText(texts.scanSummaryScreenKeptHiddenValue(summary.previouslyKeptExcluded))));
    KitButton* button =
        indentedButton(column, "summary.showKeptPhotos", catalogueText(texts.scanSummaryScreenReviewKeptButton()));
    // While a follow-up runs, this button and the download button below are disabled, so neither
    // can start a second one.
    button->setEnabled(!state.followUpRunning);
    QObject::connect(button, &KitButton::clicked, button, [&actions] { actions.showKeptPhotosPressed(); });
  }
  const bool library = state.source == ScanSource::applePhotos || state.source == ScanSource::androidLibrary;
  // For a library scan with dates, the coverage banner already gives the number left in the cloud,
  // so this row and its download button are kept for other sources.
  if (summary.dehydratedSkipped > 0 && !library) {
    const std::string size = formatBytes(summary.dehydratedSkippedBytes).toStdString();
    column->addWidget(noteRow(
        "summary.cloudRow", QStringLiteral("cloud_off"), catalogueText(texts.scanSummaryScreenCloudSkippedLabel()),
        catalogueText(texts.scanSummaryScreenCloudSkippedValue(summary.dehydratedSkipped, size))));
    KitButton* button = indentedButton(column, "summary.downloadCloudFiles",
                                       catalogueText(texts.scanSummaryScreenDownloadCloudFilesButton()));
    button->setEnabled(!state.followUpRunning);
    QObject::connect(button, &KitButton::clicked, button, [&actions] { actions.downloadCloudFilesPressed(); });
  }
}

// In place of the headline and the savings card when nothing was found: a chart of nothing
// tells the user less than a sentence.
QWidget* noPhotosFound(const AppLocalizations& texts) {
  auto* empty = new EmptyStateView(QStringLiteral("image_search"), ColorRole::outline);
  empty->setObjectNames(QStringLiteral("summary.noPhotos"));
  empty->setTitle(catalogueText(texts.scanSummaryScreenNoPhotosTitle()));
  empty->setDetail(catalogueText(texts.scanSummaryScreenNoPhotosDetail()));
  return empty;
}

// Needs `state.figures`, which is why buildSummaryBody calls it only after ruling out an empty
// scan.
void addHeadlineAndSavings(QVBoxLayout* column, const SummaryBodyState& state, const AppLocalizations& texts,
                           SummaryBodyActions& actions) {
  const bridge::ScanSummaryDto& summary = *state.summary;
  const SummaryFigures& figures = *state.figures;
  auto* headline = new TextLabel(summaryHeadline(summary, figures.scannedBytes), TextStyle::titleLarge);
  headline->setObjectName(QStringLiteral("summary.headline"));
  headline->setWordWrap(true);
  column->addWidget(headline);
  column->addSpacing(20);

  auto* card = new SavingsCard(figures, breakdownRows(texts, summary, figures));
  // Restores the state before the signal is connected. The other way round, building a body with
  // an open breakdown would report a toggle the user never made.
  card->setExpanded(state.breakdownExpanded);
  QObject::connect(card, &SavingsCard::expandedChanged, card,
                   [&actions](bool expanded) { actions.breakdownToggled(expanded); });
  column->addWidget(card);
}

}  // namespace

// Uses one of two messages, because a run under one second gets wording without a duration. The
// size comes from the caller, and the photo count from the summary.
QString summaryHeadline(const bridge::ScanSummaryDto& summary, qint64 scannedBytes) {
  const auto texts = currentLocalizations().catalogue();
  const std::string size = formatBytes(scannedBytes).toStdString();
  if (summary.elapsedSeconds < 1.0) {
    return catalogueText(texts->scanSummaryScreenScannedSummaryUnderASecond(summary.totalPhotos, size));
  }
  // Rounds to whole seconds before formatting, so 89.6 seconds reaches formatElapsed as 90,000
  // milliseconds. As the value is at least 1.0 here, it cannot round to 0.
  const auto seconds = std::chrono::seconds(std::llround(summary.elapsedSeconds));
  const std::string elapsed =
      formatElapsed(std::chrono::duration_cast<std::chrono::milliseconds>(seconds)).toStdString();
  return catalogueText(texts->scanSummaryScreenScannedSummary(summary.totalPhotos, size, elapsed));
}

// Decides by the four result lists, not by totalPhotos or the error counts. A scan whose files all
// failed to decode and left these lists empty counts as having found nothing, and the
// skipped-files row still explains it.
bool scanFoundNoPhotos(const bridge::ScanSummaryDto& summary) {
  return summary.groups.empty() && summary.screenshots.empty() && summary.unusable.empty() && summary.ungrouped.empty();
}

// The order of the calls is the order on the page. The returned widget has no parent, so the
// caller has to take it over; everything created here ends up beneath it.
QWidget* buildSummaryBody(const SummaryBodyState& state, SummaryBodyActions& actions) {
  const auto texts = currentLocalizations().catalogue();
  const bridge::ScanSummaryDto& summary = *state.summary;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("summary.body"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  if (state.showUsageNotice) {
    auto* notice = new UsageNoticeCard;
    QObject::connect(notice, &UsageNoticeCard::answered, notice,
                     [&actions](bool keep) { actions.answerUsageNotice(keep); });
    column->addWidget(notice);
    column->addSpacing(16);
  }
  // An empty result means no banner, and then no spacing is added either, so the next part moves
  // up without a hole.
  if (const auto coverage =
          coverageContent(*texts, summary, state.source, state.dates, formatCount(summary.totalPhotos))) {
    column->addWidget(
        new ScanCoverageBanner(coverage->headline, coverage->lines, [&actions] { actions.chooseMoreToScan(); }));
    column->addSpacing(16);
  }
  // Kept in a variable because it decides twice: what stands in the middle, and whether the column
  // ends with a stretch.
  const bool nothingFound = scanFoundNoPhotos(summary);
  if (nothingFound) {
    // Centred in the page's height, as the other pages' empty states are.
    column->addWidget(noPhotosFound(*texts), 1);
  } else {
    addHeadlineAndSavings(column, state, *texts, actions);
  }
  column->addSpacing(20);

  // Runs for an empty scan too, where unreadable files may be the reason that nothing was found.
  if (summary.decodeErrors > 0) addSkippedFiles(column, state, *texts, actions);
  addFollowUpRows(column, state, *texts, actions);
  // The stretch gathers spare height at the bottom, so the content stays at the top. With nothing
  // found the empty state already has stretch 1, and a second would take half of the spare height
  // and push it off centre.
  if (!nothingFound) column->addStretch(1);
  return body;
}

}  // namespace tovrin::app
