// The skipped list's rows say why in words: each kind of the library's texts (system errors of
// files and of folders the walk could not open, decoders' refusals) gets its sentence, and the
// raw text stays in the row's tooltip.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "screens/scan_summary/skipped_files_list.h"

namespace tovrin::app {
namespace {

// Feeds path and message pairs through SkippedFilesModel and compares two roles of each row with
// the table: kMessageRole for the plain sentence, ToolTipRole for the path and raw message on two
// lines. The sentence depends on the path as well as the message, so "Permission denied (os error
// 13)" appears twice, once for a folder and once for a file. Several messages may share one
// sentence, as the three for damaged photos do.
TEST(SkippedFileReasonTest, EachKindOfFailureHasItsSentence) {
  QTemporaryDir temporary;
  const std::string folder = QDir(temporary.path()).filePath(QStringLiteral("locked")).toStdString();
  // The folder is really made on disk, while the file path below is only a string that nothing
  // here creates. A failed mkdir ends the test before any row is compared.
  ASSERT_TRUE(QDir(temporary.path()).mkdir(QStringLiteral("locked")));
  const std::string file = "/photos/IMG_0001.JPG";
  const struct {
    const char* name;
    std::string path;
    std::string message;
    const char* sentence;
  } cases[] = {
      {"a folder without permission", folder, "Permission denied (os error 13)",
       "You don’t have permission to open this folder."},
      {"a folder path too long", folder, "File name too long (os error 36)", "This folder couldn’t be opened."},
      {"a file without permission", file, "Permission denied (os error 13)",
       "You don’t have permission to read this file."},
      {"a file the system could not read", file, "Input/output error (os error 5)", "This file couldn’t be read."},
      {"a file that went away", file, "No such file or directory (os error 2)", "This file couldn’t be read."},
      {"not a JPEG", file, "Not a JPEG file: starts with 0x2b 0x77",
       "This file is damaged or isn’t the kind of photo its name says."},
      {"format unknown", file, "The image format could not be determined from its content",
       "This file is damaged or isn’t the kind of photo its name says."},
      {"cut short", file, "JPEG data is truncated", "This file is damaged or isn’t the kind of photo its name says."},
      {"too large", file, "BMP file is too large", "This photo is too large to analyze."},
      {"over the decoding limit", file,
       "an image of 100000 x 100000 pixels needs more memory than the decoding limit of 1073741824 bytes",
       "This photo is too large to analyze."},
      {"RAW without preview", file, "no usable embedded preview found in RAW file",
       "This RAW file has no preview that can be read."},
  };
  std::vector<bridge::DecodeErrorDetailDto> details;
  // Details go in table order, so row n of the model is checked against cases[n]; a model that
  // sorted or merged rows would break this pairing.
  for (const auto& c : cases) details.push_back({c.path, c.message});
  const SkippedFilesModel model(details);
  for (int row = 0; row < model.rowCount(); ++row) {
    const auto& c = cases[row];
    SCOPED_TRACE(c.name);
    const QModelIndex index = model.index(row, 0);
    // The sentences hold typographic apostrophes, which take several bytes in UTF-8, so fromLatin1
    // would garble them.
    EXPECT_EQ(index.data(SkippedFilesModel::kMessageRole).toString(), QString::fromUtf8(c.sentence));
    EXPECT_EQ(index.data(Qt::ToolTipRole).toString(),
              QString::fromStdString(c.path) + QLatin1Char('\n') + QString::fromStdString(c.message))
        << "the raw detail stays with the row";
  }
}

}  // namespace
}  // namespace tovrin::app
