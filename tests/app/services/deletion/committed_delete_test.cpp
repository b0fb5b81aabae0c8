// How a photo leaves by its path: a copy in the Photos-library export cache goes through the
// library, every other path into the application trash.
#include "services/deletion/committed_delete.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "services/photos/photo_origin.h"
#include "services/system/app_support_root.h"

namespace tovrin::app {
namespace {

TEST(DeleteKindForTest, PathsOfTheExportCacheGoThroughTheLibrary) {
  QTemporaryDir support;
  AppSupportRoot::setForTesting(support.path());
  const QString cache = support.path() + QStringLiteral("/photos_cache/library/");
  const struct {
    const char* name;
    QString path;
    PhotoOrigin origin;
    DeleteKind kind;
  } cases[] = {
      {"an export-cache copy", cache + QStringLiteral("ABC_0001.jpg"), PhotoOrigin::applePhotos,
       DeleteKind::appleLibrary},
      {"a plain file", QStringLiteral("/home/anna/Pictures/IMG_1.jpg"), PhotoOrigin::file, DeleteKind::tovrinTrash},
      {"a file in a folder below the cache", cache + QStringLiteral("deeper/ABC_0001.jpg"), PhotoOrigin::file,
       DeleteKind::tovrinTrash},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(photoOriginOf(c.path), c.origin) << c.name;
    EXPECT_EQ(deleteKindFor(c.path), c.kind) << c.name;
  }
  AppSupportRoot::setForTesting(std::nullopt);
  EXPECT_EQ(deleteKindFor(cache + QStringLiteral("ABC_0001.jpg")), DeleteKind::tovrinTrash)
      << "no cache is known before the support folder is";
}

}  // namespace
}  // namespace tovrin::app
