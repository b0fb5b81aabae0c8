// The scanning view's texts and its choice between a bar and a spinner.
#include "screens/scan_screen/scan_progress.h"

#include <gtest/gtest.h>

#include "l10n/lookup.h"

namespace tovrin::app {
namespace {

// A total alone does not bring up the bar: scanning at 5 / 9 and grouping at 120 / 120 keep a
// plain line, while preparing and analyzing switch to counts once the total is above zero. A phase
// with no text of its own, here indexing, falls back to "Working...".
TEST(ScanProgressTest, StatusLineAndBarByPhaseAndTotal) {
  const auto texts = lookupAppLocalizations({"en", "", ""});
  const struct {
    ScanProgress progress;
    // Chooses between the library and the folder wording of the preparing phase; ScanProgress
    // itself does not carry that difference.
    bool preparingFolder;
    const char* status;
    bool bar;
  } cases[] = {
      {{"preparing", 0, 0}, false, "Preparing your photo library...", false},
      {{"preparing", 0, 0}, true, "Preparing your folder...", false},
      {{"preparing", 3, 40}, false, "Preparing photos: 3 / 40", true},
      {{"scanning", 5, 9}, false, "Scanning folders for photos...", false},
      {{"analyzing", 0, 0}, false, "Analyzing photos...", false},
      {{"analyzing", 30, 120}, false, "Analyzing photos: 30 / 120", true},
      {{"analyzing", 1, 1}, false, "Analyzing photos: 1 / 1", true},
      {{"grouping", 120, 120}, false, "Grouping duplicates and classifying...", false},
      {{"indexing", 1, 2}, false, "Working...", false},
  };
  for (const auto& c : cases) {
    const QString name = c.progress.phase + QStringLiteral(" %1/%2").arg(c.progress.at).arg(c.progress.total);
    EXPECT_EQ(scanStatusText(*texts, c.progress, c.preparingFolder), QString::fromUtf8(c.status)) << name.toStdString();
    EXPECT_EQ(c.progress.showsBar(), c.bar) << name.toStdString();
  }
  EXPECT_DOUBLE_EQ((ScanProgress{"analyzing", 30, 120}.fraction()), 0.25);
  // A total of zero gives 0.0 instead of a division by zero, even with a position of 30.
  EXPECT_DOUBLE_EQ((ScanProgress{"analyzing", 30, 0}.fraction()), 0.0);
}

// A single folder is named by its path, several by their number. For the photo library the root is
// a cache path, so the header leaves it out and goes by the phase; the subject's last field
// switches the wording from library to folder.
TEST(ScanProgressTest, HeaderNamesWhatIsScanned) {
  const auto texts = lookupAppLocalizations({"en", "", ""});
  const ScanProgress analyzing{"analyzing", 1, 2};
  const ScanProgress preparing{"preparing", 0, 0};
  const struct {
    const char* name;
    ScanSubject subject;
    ScanProgress progress;
    const char* header;
  } cases[] = {
      {"one folder",
       {ScanSource::folders, {"/home/u/Pictures"}, false},
       analyzing,
       "Analyzing photos in /home/u/Pictures"},
      {"three folders", {ScanSource::folders, {"/a", "/b", "/c"}, false}, analyzing, "Analyzing photos in 3 folders"},
      {"library being prepared",
       {ScanSource::applePhotos, {"/cache"}, false},
       preparing,
       "Preparing your photo library"},
      {"library analysed", {ScanSource::applePhotos, {"/cache"}, false}, analyzing, "Analyzing your photo library"},
      {"library folder", {ScanSource::applePhotos, {"/cache"}, true}, preparing, "Preparing your folder"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scanningHeader(*texts, c.subject, c.progress), QString::fromUtf8(c.header)) << c.name;
  }
}

}  // namespace
}  // namespace tovrin::app
