/*
 * Lets the user pick a year and hands it back through answerEntry(), in one of two ways. With a
 * library listing, the rows carry counts and sizes, a tap stores the year in year_, and rebuild()
 * makes the list and the bottom bar again; the bar's button then gives the answer. Without a
 * listing, there is nothing to show about a year, so the tap itself answers. Escape answers
 * without a year.
 */
#include "widgets/scan_scope_widgets/pick_year_screen.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/dialogs.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"
#include "widgets/page_column.h"
#include "widgets/page_title_bar.h"
#include "widgets/scan_scope_widgets/scope_parts.h"

namespace tovrin::app {
namespace {

constexpr int kYearsWithoutListing = 20;

}  // namespace

PickYearScreen::PickYearScreen(std::optional<LibraryListing> listing, std::optional<int> initialYear, int currentYear,
                               QWidget* parent)
    : QWidget(parent), year_(initialYear) {
  setObjectName(QStringLiteral("scope.pickYearPage"));
  if (listing) {
    counts_.emplace(*listing);
    hasCloud_ = listing->hasCloud();
    years_ = counts_->years();
  } else {
    // Counts back from the current year, that one included: 2024 gives 2024 down to 2005.
    for (int i = 0; i < kYearsWithoutListing; ++i) years_.append(currentYear - i);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PageTitleBar(QStringLiteral("scope.yearTitleBar"),
                                     catalogueText(currentLocalizations().catalogue()->scanDatesPickYear())));
  scroll_ = new QScrollArea;
  scroll_->setAccessibleName(catalogueText(currentLocalizations().catalogue()->scanDatesPickYear()));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll_, 1);
  bottom_ = new QVBoxLayout;
  bottom_->setContentsMargins(0, 8, 0, 16);
  auto* bottomColumn = new QWidget;
  bottomColumn->setLayout(bottom_);
  layout->addWidget(pageColumn(bottomColumn));
  // Must come last, as it fills scroll_ and bottom_. An initial year is already marked here and,
  // with a listing, has its button.
  rebuild();
}

void PickYearScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Accepting keeps the key from going on to the parent widgets.
    event->accept();
    answerEntry(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

void PickYearScreen::rebuild() {
  // Read before the list is taken out and restored after the new one is in, so that a tap does not
  // make the list jump.
  const int position = scroll_->verticalScrollBar()->value();
  // The old list may hold the row whose click runs this: it goes from the event loop.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  scroll_->setWidget(pageColumn(buildList()));
  scroll_->verticalScrollBar()->setValue(position);
  // takeAt() hands over the layout item but not its widget, so the two are disposed of separately:
  // the widget later from the event loop, the item now.
  while (QLayoutItem* item = bottom_->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      old->deleteLater();
    }
    delete item;
  }
  if (QWidget* bar = buildBottomBar()) bottom_->addWidget(bar);
}

QWidget* PickYearScreen::buildList() {
  // Holds the catalogue for as long as `t` refers to it.
  const std::shared_ptr<const AppLocalizations> catalogue = currentLocalizations().catalogue();
  const AppLocalizations& t = *catalogue;
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("scope.yearList"));
  auto* layout = new QVBoxLayout(list);
  layout->setContentsMargins(8, 0, 8, 8);
  layout->setSpacing(0);
  for (const int year : years_) {
    QWidget* meta = nullptr;
    if (counts_) {
      const ScopeCount count = counts_->of(ScanDates::year(year));
      std::optional<QString> second;
      // Without cloud photos, the second line is the year's total size. With them, it is the size
      // still to download, and a year with nothing to download gets no second line.
      if (!hasCloud_) {
        second = formatBytes(count.totalBytes);
      } else if (count.cloudBytes >= 1) {
        second = catalogueText(t.scopeToDownload(formatBytes(count.cloudBytes).toStdString()));
      }
      meta = scopeMeta(catalogueText(t.scopePhotoCount(count.count)), second);
    }
    auto* row = new ScopeChoiceRow(QString::number(year), year_ == year, meta, false);
    row->setObjectName(QStringLiteral("scope.year.%1").arg(year));
    connect(row, &QAbstractButton::clicked, this, [this, year] { tapped(year); });
    layout->addWidget(row);
  }
  layout->addStretch(1);
  return list;
}

QWidget* PickYearScreen::buildBottomBar() {
  // Without counts a tap answers directly, and without a chosen year there is nothing to scan:
  // both leave the bar out.
  if (!counts_ || !year_) return nullptr;
  const std::shared_ptr<const AppLocalizations> catalogue = currentLocalizations().catalogue();
  const AppLocalizations& t = *catalogue;
  const ScopeCount count = counts_->of(ScanDates::year(*year_));
  const QString photos = catalogueText(t.scopePhotoCount(count.count));
  const QString detail =
      count.cloudBytes >= 1
          ? catalogueText(t.scopeSelectedDetail(photos.toStdString(), formatBytes(count.cloudBytes).toStdString()))
          : photos;
  auto* scan = new TwoLineButton(ButtonKind::filled,
                                 catalogueText(t.scopeScanYear(QString::number(*year_).toStdString())), detail);
  scan->setObjectName(QStringLiteral("scope.scanYear"));
  // An initial year may have no photos in the listing; its button is shown but cannot be pressed.
  scan->setEnabled(count.count > 0);
  // Copies the year, so the button answers with the one its text names; choosing another year
  // builds a new button.
  connect(scan, &QAbstractButton::clicked, this, [this, year = *year_] { answerEntry(this, year); });
  return scan;
}

void PickYearScreen::tapped(int year) {
  if (!counts_) {
    answerEntry(this, year);
    return;
  }
  year_ = year;
  // Moves the mark to the new row and updates the button. It runs inside the click of a row that
  // it replaces, hence the deferred deletion there.
  rebuild();
}

}  // namespace tovrin::app
