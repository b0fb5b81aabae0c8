/*
 * Compares an index row with a fresh file status, once for full identity and once for content
 * alone.
 */
#include "core/analysed_file.h"

#include "core/file_version.h"

namespace tovrin {

bool still_as_analysed(const PhotoRow& row, const struct stat& now) {
  if (row.file_size != int64_t(now.st_size)) return false;
  if (!row.version) return row.modified_unix == int64_t(now.st_mtim.tv_sec);
  return *row.version == file_version_of(now);
}

bool same_content_as_analysed(const PhotoRow& row, const struct stat& now) {
  // A row without a version never matches, since its whole-second time is too coarse for this
  // comparison.
  return row.version && row.file_size == int64_t(now.st_size) &&
         row.version->modified_ns == file_version_of(now).modified_ns;
}

}  // namespace tovrin
