// The photo details sheet on fake sources: the rows of a plain file and of a library photo
// (its name filled in when the lookup answers), a missing capture time, a file without an
// extension, partial camera values, an unreadable file, names shown as plain text, and the
// whole text selected and copied at once.
#include "widgets/review_grid/photo_details_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>

#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/fakes/fake_photo_sources.h"
#include "support/gate.h"
#include "widgets/review_grid/photo_details_content.h"

namespace tovrin::testing {
namespace {

bridge::PhotoDto photoAt(const std::string& path, std::optional<std::int64_t> time = std::nullopt) {
  bridge::PhotoDto photo;
  photo.id = 1;
  photo.path = path;
  photo.fileSize = 1536;
  photo.timestampUnix = time;
  return photo;
}

TEST(PhotoDetailsContentTest, SummaryRowsOfPlainFiles) {
  struct Case {
    const char* name;
    bridge::PhotoDto photo;
    std::vector<app::DetailRow> rows;
  };
  // 2024-03-07 08:05 UTC is 09:05 in Berlin.
  const std::vector<Case> cases = {
      {"a plain file with a capture time",
       photoAt("/home/anna/Pictures/IMG_1.jpg", 1709798700),
       {{"File name", "IMG_1.jpg"},
        {"Path", "/home/anna/Pictures/IMG_1.jpg"},
        {"Format", "JPG"},
        {"File size", "1.5 KB"},
        {"Captured", "2024-03-07 09:05"}}},
      {"no capture time, no extension",
       photoAt("/home/anna/Pictures/scan"),
       {{"File name", "scan"}, {"Path", "/home/anna/Pictures/scan"}, {"File size", "1.5 KB"}, {"Captured", "Unknown"}}},
  };
  // The two missing values are treated differently: no extension leaves the Format row out, while
  // no capture time keeps its row with Unknown.
  for (const Case& c : cases) {
    EXPECT_EQ(app::photoSummaryRows(c.photo, app::PhotoOrigin::file, std::nullopt), c.rows) << c.name;
  }
}

TEST(PhotoDetailsContentTest, LibraryPhotosShowTheirNameInTheLibrary) {
  // The name on disk, ABC123.heic, belongs to the exported copy, so the name row stays empty
  // rather than show it, and Location takes the place of Path.
  const bridge::PhotoDto photo = photoAt("/support/photos_cache/library/ABC123.heic");
  const auto pending = app::photoSummaryRows(photo, app::PhotoOrigin::applePhotos, std::nullopt);
  ASSERT_GE(pending.size(), 2u);
  EXPECT_EQ(pending[0], (app::DetailRow{"File name", ""})) << "empty until the name is resolved";
  EXPECT_EQ(pending[1], (app::DetailRow{"Location", "Photo library"}));
  const app::OriginalFileName resolved{"IMG_0042.HEIC", std::nullopt, app::PhotoOrigin::applePhotos};
  const auto rows = app::photoSummaryRows(photo, app::PhotoOrigin::applePhotos, resolved);
  EXPECT_EQ(rows[0], (app::DetailRow{"File name", "IMG_0042.HEIC"}));
  EXPECT_EQ(rows[1], (app::DetailRow{"Location", "Photo library"}));
}

TEST(PhotoDetailsContentTest, ExifRowsOnlyForPresentValues) {
  struct Case {
    const char* name;
    app::PhotoDetails details;
    std::vector<app::DetailRow> rows;
  };
  app::PhotoDetails full;
  full.width = 4000;
  full.height = 3000;
  full.make = "Canon";
  full.model = "EOS R5";
  full.iso = "200";
  full.exposureTime = "1/125";
  full.fNumber = "2.8";
  full.focalLength = "50";
  full.dateTimeOriginal = "2024:03:07 09:05:00";
  // Make and model share the Camera row, so a model alone must come out without a leading space.
  app::PhotoDetails modelOnly;
  modelOnly.model = "Pixel 8";
  // Resolution needs both sides; a width of 10 alone gives no row.
  app::PhotoDetails widthOnly;
  widthOnly.width = 10;
  const std::vector<Case> cases = {
      {"every value",
       full,
       {{"Resolution", "4000 × 3000"},
        {"Camera", "Canon EOS R5"},
        {"ISO", "200"},
        {"Shutter speed", "1/125s"},
        {"Aperture", "f/2.8"},
        {"Focal length", "50mm"},
        {"EXIF date taken", "2024:03:07 09:05:00"}}},
      {"a model alone", modelOnly, {{"Camera", "Pixel 8"}}},
      {"a width without a height", widthOnly, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::photoExifRows(c.details), c.rows) << c.name;
}

TEST(PhotoDetailsSheetTest, ShowsASpinnerUntilTheDetailsArriveThenTheRows) {
  FakePhotoSources sources;
  // Held before the sheet is built, because the sheet asks for its details without waiting to be
  // shown; held later, the answer could arrive before the spinner is checked.
  sources.hold.hold();
  app::PhotoDetails details;
  details.model = "Pixel 8";
  sources.details.insert(QStringLiteral("/p/IMG_1.jpg"), details);
  app::PhotoDetailsSheet sheet(photoAt("/p/IMG_1.jpg"), sources);
  sheet.show();
  processPostedEvents();
  EXPECT_TRUE(sheet.isLoadingDetails());
  EXPECT_FALSE(sheet.plainText().contains(QStringLiteral("Camera")));
  sources.hold.release();
  processPostedEvents();
  EXPECT_FALSE(sheet.isLoadingDetails());
  EXPECT_TRUE(sheet.plainText().contains(QStringLiteral("Pixel 8")));
  EXPECT_FALSE(sheet.plainText().contains(QStringLiteral("No EXIF metadata")));
}

TEST(PhotoDetailsSheetTest, AnUnreadableFileShowsNoExifAndTextStaysPlain) {
  FakePhotoSources sources;  // no details: the empty record of an unreadable file
  // Read as markup, the tags would vanish from the plain text and the search below would fail. The
  // slash in the closing tag also splits the path, so it is the Path row that carries the whole
  // string.
  app::PhotoDetailsSheet sheet(photoAt("/p/<b>bold</b>.jpg"), sources);
  processPostedEvents();
  const QString text = sheet.plainText();
  EXPECT_TRUE(text.contains(QStringLiteral("No EXIF metadata found in this file."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("<b>bold</b>.jpg"))) << "a name is never read as markup";
}

TEST(PhotoDetailsSheetTest, ALibraryPhotoGetsItsNameWhenTheLookupAnswers) {
  QTemporaryDir support;
  // Pointing the support root at the temporary folder is what makes the path below count as a
  // library export. The setting outlives the sheet and the folder, so it is cleared at the end of
  // the test.
  app::AppSupportRoot::setForTesting(support.path());
  const std::string path = support.filePath(QStringLiteral("photos_cache/library/ABC.heic")).toStdString();
  FakePhotoSources sources;
  // Declared before the sheet, so that the gate the lookup refers to still exists while the sheet
  // is destroyed.
  Gate lookupGate;
  app::PhotoDetailsSheet sheet(photoAt(path), sources, [&lookupGate](QString) -> QCoro::Task<app::OriginalFileName> {
    auto waiting = lookupGate.passage();
    co_await waiting;
    co_return app::OriginalFileName{QStringLiteral("IMG_0042.HEIC"), std::nullopt, app::PhotoOrigin::applePhotos};
  });
  processPostedEvents();
  EXPECT_TRUE(sheet.plainText().contains(QStringLiteral("Photo library")));
  EXPECT_FALSE(sheet.plainText().contains(QStringLiteral("IMG_0042.HEIC")));
  lookupGate.open();
  processPostedEvents();
  EXPECT_TRUE(sheet.plainText().contains(QStringLiteral("IMG_0042.HEIC")));
  EXPECT_FALSE(sheet.plainText().contains(QStringLiteral("ABC.heic"))) << "the export copy's name is not shown";
  app::AppSupportRoot::setForTesting(std::nullopt);
}

// The y of the first baseline of the table cell `cell` in the document.
qreal firstBaseline(const QTextTableCell& cell) {
  const QTextBlock block = cell.firstCursorPosition().block();
  // The block's box is in document coordinates and the line's y is relative to the block, so the
  // sum can be compared between cells. With a box top of 40, a line y of 0 and an ascent of 12,
  // the baseline is at 52.
  const QRectF box = block.document()->documentLayout()->blockBoundingRect(block);
  const QTextLine line = block.layout()->lineAt(0);
  return box.top() + line.y() + line.ascent();
}

// Each label, in a smaller type than its value, stands on the value's baseline, not at the
// top of the row; also beside a value that wraps onto a second line.
TEST(PhotoDetailsSheetTest, LabelsStandOnTheBaselinesOfTheirValues) {
  FakePhotoSources sources;
  app::PhotoDetails details;
  details.make = "Canon";
  details.model = "EOS R5";
  details.iso = "200";
  // This path has 102 characters, too many for one line in a sheet 400 px wide, which gives the
  // wrapped value.
  const std::string longPath = "/home/anna/" + std::string(40, 'x') + "/" + std::string(40, 'y') + "/IMG_1.jpg";
  for (const std::string& path : {std::string("/p/IMG_1.jpg"), longPath}) {
    SCOPED_TRACE(path);
    sources.details.insert(QString::fromStdString(path), details);
    app::PhotoDetailsSheet sheet(photoAt(path), sources);
    sheet.resize(400, 600);
    sheet.show();
    processPostedEvents();
    auto* text = sheet.findChild<QTextEdit*>(QStringLiteral("photoDetails.sheet"));
    ASSERT_NE(text, nullptr);
    // Counts rows across the tables, so that a document without tables cannot pass by comparing
    // nothing. The summary has 5 rows, with Captured showing Unknown, and camera and ISO add 2, so
    // the summary alone does not reach the bound of 6.
    int rows = 0;
    for (QTextFrame* frame : text->document()->rootFrame()->childFrames()) {
      auto* table = qobject_cast<QTextTable*>(frame);
      if (!table) continue;
      for (int row = 0; row < table->rows(); ++row, ++rows) {
        EXPECT_NEAR(firstBaseline(table->cellAt(row, 0)), firstBaseline(table->cellAt(row, 1)), 0.5)
            << "row " << row << ": " << table->cellAt(row, 0).firstCursorPosition().block().text().toStdString();
      }
    }
    EXPECT_GE(rows, 6) << "the summary and the EXIF rows";
  }
}

TEST(PhotoDetailsSheetTest, TheWholeTextIsSelectedAndCopiedAtOnce) {
  FakePhotoSources sources;
  app::PhotoDetailsSheet sheet(photoAt("/p/IMG_1.jpg", 1709798700), sources);
  sheet.show();
  processPostedEvents();
  auto* text = sheet.findChild<QTextEdit*>(QStringLiteral("photoDetails.sheet"));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
  text->setFocus();
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  // The parts run from the heading through the summary to the notice shown for absent details, so
  // a missing one means the selection did not span the whole document.
  for (const char* part : {"Photo details", "IMG_1.jpg", "/p/IMG_1.jpg", "2024-03-07 09:05", "No EXIF metadata"}) {
    EXPECT_TRUE(copied.contains(QString::fromUtf8(part))) << part << " in " << copied.toStdString();
  }
}

}  // namespace
}  // namespace tovrin::testing
