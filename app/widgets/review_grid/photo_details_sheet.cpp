/*
 * Writes one document from data that arrives at different times: the index record at once, a
 * library photo's name and the EXIF values later, from two detached coroutines. Both coroutines
 * store their result in the sheet and call rebuild(), which clears the document and writes it
 * again from whatever is known so far, so they may finish in either order. They hold the sheet
 * through a QPointer and stop after their await when it is gone. A details_ that is still empty
 * means loading, which shows the spinner.
 */
#include "widgets/review_grid/photo_details_sheet.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>
#include <algorithm>

#include "packages/ui_kit/spinner.h"
#include "services/photos/photo_sources.h"
#include "shell/dialogs.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/photo_details_content.h"

namespace tovrin::app {

namespace {

constexpr int kMinLabelWidth = 110;
constexpr int kLabelGap = 12;
constexpr qreal kRowPadding = 4;

QTextCharFormat charFormat(TextStyle style, ColorRole colour) {
  QTextCharFormat format;
  format.setFont(textFont(style));
  format.setForeground(Theme::instance().color(colour));
  return format;
}

// The label column: at least 110 px, and as wide as the longest label and a gap, so that no
// label breaks inside a word.
int labelColumnWidth(const std::vector<DetailRow>& rows) {
  const QFont font = textFont(TextStyle::bodySmall);
  int widest = 0;
  for (const DetailRow& row : rows) widest = std::max(widest, textAdvance(font, row.label));
  // A widest label of 90 px gives 102, so the column stays at 110; one of 130 px gives 142.
  return std::max(kMinLabelWidth, widest + kLabelGap);
}

// How much lower a label starts than its value, so that the smaller label stands on the
// value's first baseline rather than at the top of the row.
qreal labelBaselineDrop() {
  // Ascents of 14 and 12 give a drop of 2, so insertRows() pads the label 6 px above and the value
  // 4. The floor of 0 keeps a label font with the larger ascent from reducing the padding.
  return std::max(0.0, QFontMetricsF(textFont(TextStyle::bodyMedium)).ascent() -
                           QFontMetricsF(textFont(TextStyle::bodySmall)).ascent());
}

// The rows as a two-column table: labels `labelWidth` px wide in the small style and the
// secondary colour, on the baselines of the values in the medium body style, 4 px above and
// below each.
void insertRows(QTextCursor& cursor, const std::vector<DetailRow>& rows, int labelWidth) {
  // Qt makes no table of zero rows, and `inserted` would be null below.
  if (rows.empty()) return;
  QTextTableFormat table;
  table.setBorder(0);
  table.setCellPadding(0);
  table.setCellSpacing(0);
  // The labels keep their fixed width and the value column takes what is left of the line.
  table.setColumnWidthConstraints(
      {QTextLength(QTextLength::FixedLength, labelWidth), QTextLength(QTextLength::PercentageLength, 100)});
  QTextTable* inserted = cursor.insertTable(int(rows.size()), 2, table);
  for (int row = 0; row < int(rows.size()); ++row) {
    for (int column = 0; column < 2; ++column) {
      QTextTableCellFormat cell;
      cell.setTopPadding(column == 0 ? kRowPadding + labelBaselineDrop() : kRowPadding);
      cell.setBottomPadding(kRowPadding);
      inserted->cellAt(row, column).setFormat(cell);
      QTextCursor in = inserted->cellAt(row, column).firstCursorPosition();
      const DetailRow& shown = rows[std::size_t(row)];
      if (column == 0) {
        in.insertText(shown.label, charFormat(TextStyle::bodySmall, ColorRole::onSurfaceVariant));
      } else {
        in.insertText(shown.value, charFormat(TextStyle::bodyMedium, ColorRole::onSurface));
      }
    }
  }
  // insertTable() left the cursor in the first cell; without this move, the caller's next block
  // would land inside the table.
  cursor.movePosition(QTextCursor::End);
}

}  // namespace

PhotoDetailsSheet::PhotoDetailsSheet(const bridge::PhotoDto& photo, PhotoSources& sources, NameLookup lookup,
                                     QWidget* parent)
    : QWidget(parent),
      photo_(photo),
      origin_(photoOriginOf(QString::fromStdString(photo.path))),
      text_(new QTextEdit),
      spinner_(new Spinner) {
  auto* column = new QVBoxLayout(this);
  text_->setObjectName(QStringLiteral("photoDetails.sheet"));
  text_->setReadOnly(true);
  text_->setAcceptRichText(false);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setMinimumHeight(440);
  text_->viewport()->setAutoFillBackground(false);
  column->addWidget(text_);
  column->addWidget(spinner_, 0, Qt::AlignHCenter);
  column->setSpacing(12);
  const QString path = QString::fromStdString(photo.path);
  // A plain file needs no lookup: name_ stays empty for it, and no second rebuild follows for a
  // name.
  if (origin_ != PhotoOrigin::file) {
    detach(loadName(this, lookup ? std::move(lookup) : NameLookup(&resolveOriginalFileName), path));
  }
  // Both coroutines start after text_ and spinner_ are set up, since one that finishes without
  // suspending calls rebuild() straight away.
  detach(loadDetails(this, &sources, path));
  // Shows the index rows now, without waiting for the file.
  rebuild();
}

QCoro::Task<> PhotoDetailsSheet::loadName(QPointer<PhotoDetailsSheet> sheet, NameLookup lookup, QString path) {
  auto lookingUp = lookup(path);
  const OriginalFileName name = co_await lookingUp;
  // The sheet may have been closed during the lookup.
  if (!sheet) co_return;
  sheet->name_ = name;
  sheet->rebuild();
}

QCoro::Task<> PhotoDetailsSheet::loadDetails(QPointer<PhotoDetailsSheet> sheet, PhotoSources* sources, QString path) {
  // Stays default-constructed when the read throws.
  PhotoDetails details;
  try {
    auto reading = sources->photoDetails(path);
    details = co_await reading;
  } catch (const std::exception&) {
    // An unreadable file shows as one without EXIF.
  }
  if (!sheet) co_return;
  // Set after a failed read too: a value without EXIF data ends the loading state, so the spinner
  // goes and the "no metadata" text can appear.
  sheet->details_ = details;
  sheet->rebuild();
}

void PhotoDetailsSheet::rebuild() {
  const auto texts = currentLocalizations().catalogue();
  auto* document = text_->document();
  document->clear();
  document->setDocumentMargin(16);
  // Its title, for assistive tools, which read the text itself as the value.
  text_->setAccessibleName(catalogueText(texts->commonPhotoDetails()));
  QTextCursor cursor(document);
  QTextBlockFormat title;
  title.setBottomMargin(12);
  cursor.setBlockFormat(title);
  cursor.insertText(catalogueText(texts->commonPhotoDetails()),
                    charFormat(TextStyle::titleLarge, ColorRole::onSurface));
  // A fresh format, as a plain insertBlock() would carry the title's bottom margin over to what
  // follows.
  cursor.insertBlock(QTextBlockFormat());
  const std::vector<DetailRow> summary = photoSummaryRows(photo_, origin_, name_);
  std::vector<DetailRow> exif;
  if (details_) exif = photoExifRows(*details_);
  std::vector<DetailRow> all = summary;
  all.insert(all.end(), exif.begin(), exif.end());
  // Measured over both lists so that the two tables line up: with longest labels of 80 px in the
  // summary and 120 px in the EXIF rows, both get 132 px. The column can therefore widen when the
  // EXIF rows arrive.
  const int labelWidth = labelColumnWidth(all);
  insertRows(cursor, summary, labelWidth);

  // The divider, 24 px high.
  QTextBlockFormat divider;
  divider.setTopMargin(11);
  divider.setBottomMargin(11);
  // Qt draws this block property as a horizontal line, here across the full width.
  divider.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
  cursor.insertBlock(divider);
  // Leaves the divider's block, so that the text below has neither its margins nor its line.
  cursor.insertBlock(QTextBlockFormat());

  spinner_->setVisible(!details_);
  if (details_) {
    if (exif.empty()) {
      cursor.insertText(catalogueText(texts->photoViewerNoExifMetadata()),
                        charFormat(TextStyle::bodySmall, ColorRole::onSurfaceVariant));
    } else {
      insertRows(cursor, exif, labelWidth);
    }
  }
  // Writing the text pushed the widget's own cursor to the end; this brings the view back to the
  // title.
  text_->moveCursor(QTextCursor::Start);
}

QString PhotoDetailsSheet::plainText() const { return text_->toPlainText(); }

QCoro::Task<> openPhotoDetailsSheet(QWidget* opener, bridge::PhotoDto photo, PhotoSources& sources) {
  // The sheet's bool result is not used: the await serves to complete this task when the sheet
  // closes.
  auto sheet = showSheet<bool>(opener, new PhotoDetailsSheet(photo, sources),
                               {.dismissible = true, .objectName = QStringLiteral("photoDetails.sheetOverlay")});
  co_await sheet;
}

}  // namespace tovrin::app
