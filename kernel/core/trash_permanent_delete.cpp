/*
 * Runs its refusal checks before the single unlink, so a failed check leaves the photo in place.
 */
#include "core/trash_permanent_delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/path_parts.h"

namespace tovrin::trash {

IoStatus permanently_delete_off_volume(const std::filesystem::path& photo, const std::filesystem::path& trash_dir) {
  // The system calls take c_str(), which ends at the first NUL, so they would act on a shorter
  // path.
  if (contains_nul(photo)) {
    return Err{IoError::custom(IoErrorKind::InvalidInput, "path contains a NUL byte")};
  }
  struct stat own;
  if (::lstat(photo.c_str(), &own) != 0) return Err{IoError::from_errno(errno)};
  if (!S_ISREG(own.st_mode)) return Err{IoError::custom(IoErrorKind::InvalidInput, "not a regular file")};
  struct stat photo_volume;
  struct stat trash_volume;
  // A failed stat counts as the same device; the || order reads st_dev only after both calls
  // succeed.
  if (::stat(photo.c_str(), &photo_volume) != 0 || ::stat(trash_dir.c_str(), &trash_volume) != 0 ||
      photo_volume.st_dev == trash_volume.st_dev) {
    return Err{
        IoError::custom(IoErrorKind::InvalidInput, "on the same drive as the trash: move it to the trash instead")};
  }
  if (::unlink(photo.c_str()) != 0) return Err{IoError::from_errno(errno)};
  return Ok{};
}

}  // namespace tovrin::trash
