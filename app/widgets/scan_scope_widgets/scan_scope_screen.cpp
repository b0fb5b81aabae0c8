/*
 * Lets the user choose which photos to scan and answers the page with that choice. The listing is
 * counted once in the constructor; after that, selected_ is the state that changes, and select()
 * stores it and has rebuild() make the whole column again. Choices with a value leave through
 * choose(), whether from the on-device button, the selected scan or a year from pickYear(), while
 * Escape answers without one. Whether the listing has cloud photos decides which parts appear and
 * whether the scan may use the network.
 */
#include "widgets/scan_scope_widgets/scan_scope_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "utils/format_bytes.h"
#include "utils/format_count.h"
#include "utils/product_name.h"
#include "widgets/page_title_bar.h"
#include "widgets/scan_scope_widgets/pick_year_screen.h"
#include "widgets/scan_scope_widgets/scan_dates_texts.h"
#include "widgets/scan_scope_widgets/scope_parts.h"

namespace tovrin::app {
namespace {

constexpr int kContentWidth = 480;
constexpr int kCloudBarHeight = 10;

// One row of the date list: its object name, which also tells the year row apart, and the scope
// that it counts and selects.
struct DateRow {
  const char* objectName;
  ScanDates dates;
};

TextLabel* centred(const QString& text, TextStyle style, ColorRole role = ColorRole::onSurface) {
  auto* label = new TextLabel(text, style, role);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

// counts_ reads the member listing_, not the parameter, which has been moved from by then. This
// relies on listing_ being declared before counts_, because members are initialised in the order
// of their declaration.
ScanScopeScreen::ScanScopeScreen(LibraryListing listing, ScanDates dates, QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)), dates_(dates), counts_(listing_) {
  setObjectName(QStringLiteral("scope.page"));
  // A saved scope of everything leaves selected_ empty, so at first no row is marked and the
  // button for the selected photos is absent.
  if (dates_.presetKind() != ScanDatePreset::everything) selected_ = dates_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PageTitleBar(QStringLiteral("scope.titleBar"), QString()));
  scroll_ = new QScrollArea;
  scroll_->setAccessibleName(catalogueText(currentLocalizations().catalogue()->scopeTitle(kProductName)));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll_, 1);
  // Comes last because rebuild() needs scroll_ and the state set above.
  rebuild();
}

void ScanScopeScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // Answers the page without a value, which the caller receives as none.
    answerEntry(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

// The whole column is made again from the state; the scroll position stays.
void ScanScopeScreen::rebuild() {
  // Read before the old column is taken out, since the scroll range changes with the widget.
  const int position = scroll_->verticalScrollBar()->value();
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(20, 0, 20, 24);
  row->addStretch(1);
  // The stretch of 1000 against 1 on each side gives the column nearly the whole width until it
  // reaches kContentWidth; beyond that the side stretches share the rest and keep it centred.
  row->addWidget(buildContent(), 1000);
  row->addStretch(1);
  // The old column may hold the row whose click runs this: it goes from the event loop.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  scroll_->setWidget(holder);
  // The scroll bar clamps the value, so a column that became shorter ends at its new bottom.
  scroll_->verticalScrollBar()->setValue(position);
}

// Builds a fresh column from listing_, counts_ and selected_ and changes none of them. The caller
// gives the returned widget its parent by adding it to a layout.
QWidget* ScanScopeScreen::buildContent() {
  const std::shared_ptr<const AppLocalizations> catalogue = currentLocalizations().catalogue();
  const AppLocalizations& t = *catalogue;
  const std::string_view device = scopeDeviceKey();
  const qint64 total = listing_.photos().size();
  const qint64 cloud = listing_.cloudCount();
  // Decides on the bar, the "no download" detail, the heading and the closing note, and is passed
  // on as the network permission of the selected scan.
  const bool hasCloud = cloud > 0;
  const auto photoCount = [&t](qint64 count) { return catalogueText(t.scopePhotoCount(count)); };

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scope.screen"));
  content->setMaximumWidth(kContentWidth);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(centred(catalogueText(t.scopeTitle(kProductName)), TextStyle::headlineSmall));
  layout->addSpacing(12);
  TextLabel* count = centred(photoCount(total), TextStyle::headlineMedium);
  count->setObjectName(QStringLiteral("scope.total"));
  QFont bold = count->font();
  bold.setBold(true);
  count->setFont(bold);
  layout->addWidget(count);

  if (hasCloud) {
    layout->addSpacing(12);
    auto* bar = new ProgressBar;
    bar->setObjectName(QStringLiteral("scope.cloudBar"));
    bar->setThickness(kCloudBarHeight);
    // The filled part is the share already on the device: with 200 photos, 50 of them in the
    // cloud, it is 150 / 200 = 0.75. The test for zero keeps the division defined.
    bar->setValue(total == 0 ? 0.0 : double(total - cloud) / double(total));
    layout->addWidget(bar);
    layout->addSpacing(6);
    auto* line = new QHBoxLayout;
    auto* onDevice =
        new TextLabel(catalogueText(t.scopeOnDevice(device, formatCount(listing_.onDeviceCount()).toStdString())),
                      TextStyle::bodySmall, ColorRole::onSurfaceVariant);
    onDevice->setObjectName(QStringLiteral("scope.onDeviceLine"));
    auto* inCloud = new TextLabel(catalogueText(t.scopeInCloud(formatCount(cloud).toStdString(),
                                                               formatBytes(listing_.cloudBytes()).toStdString())),
                                  TextStyle::bodySmall, ColorRole::onSurfaceVariant);
    inCloud->setObjectName(QStringLiteral("scope.inCloudLine"));
    inCloud->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(onDevice);
    line->addStretch(1);
    line->addWidget(inCloud);
    layout->addLayout(line);
  }

  layout->addSpacing(16);
  auto* onDevice = new TwoLineButton(
      ButtonKind::filled, catalogueText(t.scopeScanOnDevice(device, formatCount(total - cloud).toStdString())),
      hasCloud ? std::optional<QString>(catalogueText(t.scopeNoDownload())) : std::nullopt);
  onDevice->setObjectName(QStringLiteral("scope.scanOnDevice"));
  // Disabled when each photo is in the cloud, and also for an empty library, where both numbers
  // are 0.
  onDevice->setEnabled(cloud != total);
  // Scans without a date limit and without network, whatever row is selected.
  connect(onDevice, &QAbstractButton::clicked, this, [this] { choose(ScanDates(), false); });
  layout->addWidget(onDevice);

  layout->addSpacing(16);
  TextLabel* heading =
      new TextLabel(catalogueText(hasCloud ? t.scopeIncludeCloud() : t.scopeChooseDates()), TextStyle::titleSmall);
  heading->setObjectName(QStringLiteral("scope.heading"));
  layout->addWidget(heading);

  // The dates of "scope.pickYear" are a filler that the loop does not read, because that row is
  // recognised by its name. A new row with a plain scope needs just an entry here.
  const DateRow rows[] = {{"scope.last30Days", ScanDates::preset(ScanDatePreset::last30Days)},
                          {"scope.thisYear", ScanDates::preset(ScanDatePreset::thisYear)},
                          {"scope.lastYear", ScanDates::preset(ScanDatePreset::lastYear)},
                          {"scope.pickYear", ScanDates()},
                          {"scope.everything", ScanDates()}};
  for (const DateRow& each : rows) {
    ScopeChoiceRow* row = nullptr;
    if (QLatin1String(each.objectName) == QLatin1String("scope.pickYear")) {
      // This row is not marked and has no counts, even when the selected scope is a year; such a
      // scope shows through the button for the selected photos below the list.
      row = new ScopeChoiceRow(catalogueText(t.scanDatesPickYear()), false, nullptr, true);
      connect(row, &QAbstractButton::clicked, this, [this] { detach(pickYear()); });
    } else {
      const ScopeCount rowCount = counts_.of(each.dates);
      // The download line is left out when there is nothing to fetch, so a row with photos on the
      // device alone shows just its count.
      const std::optional<QString> download =
          rowCount.cloudBytes >= 1
              ? std::optional<QString>(catalogueText(t.scopeToDownload(formatBytes(rowCount.cloudBytes).toStdString())))
              : std::nullopt;
      // An empty selected_ compares unequal to any scope, so no row is marked then.
      row = new ScopeChoiceRow(scanDatesLabel(t, each.dates), selected_ == each.dates,
                               scopeMeta(photoCount(rowCount.count), download), false);
      // The scope is copied into the handler, because `rows` is gone once this function returns.
      connect(row, &QAbstractButton::clicked, this, [this, dates = each.dates] { select(dates); });
    }
    row->setObjectName(QString::fromLatin1(each.objectName));
    layout->addWidget(row);
  }

  // The button exists just while something is selected, and selecting another row makes it again
  // with that row's numbers.
  if (selected_) {
    const ScopeCount selectedCount = counts_.of(*selected_);
    const QString detail =
        selectedCount.cloudBytes >= 1
            ? catalogueText(t.scopeSelectedDetail(photoCount(selectedCount.count).toStdString(),
                                                  formatBytes(selectedCount.cloudBytes).toStdString()))
            : photoCount(selectedCount.count);
    layout->addSpacing(8);
    auto* scan = new TwoLineButton(ButtonKind::tonal, catalogueText(t.scopeScanSelected()), detail);
    scan->setObjectName(QStringLiteral("scope.scanSelected"));
    // A scope without photos can be selected but not scanned, for example last year when no photo
    // is dated in it.
    scan->setEnabled(selectedCount.count > 0);
    // Both values are captured as they are now; a later selection rebuilds the column and with it
    // this handler.
    connect(scan, &QAbstractButton::clicked, this, [this, hasCloud, dates = *selected_] { choose(dates, hasCloud); });
    layout->addWidget(scan);
  }

  if (hasCloud) {
    layout->addSpacing(12);
    TextLabel* note =
        new TextLabel(catalogueText(t.scopeCloudNote(device)), TextStyle::bodySmall, ColorRole::onSurfaceVariant);
    note->setObjectName(QStringLiteral("scope.cloudNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  // Takes up spare height at the bottom, so the rows stay together at the top on a tall window.
  layout->addStretch(1);
  return content;
}

// Marks a scope without answering the page. `dates` refers to the copy held by the clicked row's
// handler, which is still alive here because rebuild() defers deleting the old column.
void ScanScopeScreen::select(const ScanDates& dates) {
  selected_ = dates;
  rebuild();
}

void ScanScopeScreen::choose(const ScanDates& dates, bool allowNetwork) {
  answerEntry(this, ScanScopeChoice{dates, allowNetwork});
}

// Started detached from a row click. The rebuilt column does not matter to it, as it uses the page
// itself, but the page may go while the year list is open.
QCoro::Task<> ScanScopeScreen::pickYear() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  const MountedGuard mounted(this);
  // Taken from the saved scope, not from selected_, so tapping a preset row does not change which
  // year the list starts with.
  const std::optional<int> initialYear =
      dates_.presetKind() == ScanDatePreset::year ? std::optional<int>(dates_.yearValue()) : std::nullopt;
  // The year list gets its own copy of the listing, so it can show counts without referring to
  // this page.
  auto picking = navigator->push<int>(new PickYearScreen(listing_, initialYear));
  const std::optional<int> year = co_await picking;
  // Tested before listing_ is read, as `this` may no longer exist. Leaving the list without a year
  // returns to this page with its selection unchanged.
  if (!mounted || !year) co_return;
  choose(ScanDates::year(*year), listing_.hasCloud());
}

}  // namespace tovrin::app
