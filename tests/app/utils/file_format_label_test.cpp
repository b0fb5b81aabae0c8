// Format labels: the last component's extension, and the names that have none.
#include "utils/file_format_label.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

// Compares optionals, so an absent label and an empty one stay apart: "name." has a dot with
// nothing after it and gives an empty string, while ".hidden" gives nullopt. A trailing slash is
// dropped first, so "/photos/IMG_2.Jpg/" still gives JPG.
TEST(FileFormatLabelTest, ExtensionOfTheLastComponent) {
  const struct {
    const char* path;
    std::optional<QString> expected;
  } cases[] = {
      {"IMG_1.heic", QStringLiteral("HEIC")},
      {"/photos/2024/IMG_1.heic", QStringLiteral("HEIC")},
      {"a.tar.gz", QStringLiteral("GZ")},
      {"/photos.d/name", std::nullopt},
      {"name", std::nullopt},
      {".hidden", std::nullopt},
      {"name.", QString()},
      {"..", std::nullopt},
      {"/photos/..", std::nullopt},
      {"/photos/IMG_2.Jpg/", QStringLiteral("JPG")},
      {"", std::nullopt},
      {"/", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileFormatLabel(QString::fromUtf8(c.path)), c.expected) << c.path;
  }
}

}  // namespace
}  // namespace tovrin::app
