// The numbers of the API functions the call bridge reaches: the one table that the library's
// dispatch table (dispatch_table.cpp), its client in the user interface and the tests all
// name functions by. The numbers are part of the wire contract (content_hash.h): they follow
// the alphabetical order of the functions' names, and are never changed, only appended to.
#pragma once

#include <cstdint>

namespace tovrin::bridge {

enum class FunctionNumber : int32_t {
  countKeptPhotos = 1,
  emptyTrash = 2,
  extractRawPreviewBytes = 3,
  initAppDataDir = 4,
  listTrash = 5,
  permanentlyDeleteOffDrivePhoto = 6,
  reclusterPhotos = 7,
  removeTrashEntries = 8,
  resetKeptPhotos = 9,
  restoreFromTrash = 10,
  scanLibrary = 11,
  setDecision = 12,
  systemTrashAvailable = 13,
  trashPhoto = 14,
  setDecisions = 15,
  trashPhotos = 16,
  restoreEntriesFromTrash = 17,
};

// How many functions there are; their numbers run from 1 to this.
inline constexpr int32_t kFunctionCount = 17;

// The number a function is called by across the C entries.
constexpr int32_t wire_number(FunctionNumber function) { return static_cast<int32_t>(function); }

}  // namespace tovrin::bridge
