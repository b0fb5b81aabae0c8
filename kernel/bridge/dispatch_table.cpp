// The one table from function numbers (function_numbers.h) to API functions
// and their wire arguments.
#include "bridge/dispatch_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bridge/api_app_data.h"
#include "bridge/api_decisions.h"
#include "bridge/api_preview.h"
#include "bridge/api_regroup.h"
#include "bridge/api_scan.h"
#include "bridge/internal_failure.h"
#include "bridge/records.h"
#include "bridge/trash_api.h"

namespace tovrin::bridge {
namespace {

using Text = std::string;
using Ids = std::vector<int64_t>;
using Texts = std::vector<std::string>;
using Roots = std::vector<ScanRootDto>;

// A row holds the number, the name used in failure messages, whether the function is synchronous,
// and its bind_call instance. The types after the function are its wire arguments: bind_call
// decodes them in this order and passes them on in the same order, so they must match both the
// sender and the function's parameters. A changed number or argument list also needs a new
// kContentHash.
constexpr std::array<ApiFunction, kFunctionCount> kApiFunctions{{
    {FunctionNumber::countKeptPhotos, "count_kept_photos", false, &bind_call<&api::count_kept_photos>},
    {FunctionNumber::emptyTrash, "empty_trash", false, &bind_call<&api::empty_trash>},
    {FunctionNumber::extractRawPreviewBytes, "extract_raw_preview_bytes", false,
     &bind_call<&api::extract_raw_preview_bytes, Text>},
    {FunctionNumber::initAppDataDir, "init_app_data_dir", false, &bind_call<&api::init_app_data_dir, Text>},
    {FunctionNumber::listTrash, "list_trash", false, &bind_call<&api::list_trash>},
    {FunctionNumber::permanentlyDeleteOffDrivePhoto, "permanently_delete_off_drive_photo", false,
     &bind_call<&api::permanently_delete_off_drive_photo, Text>},
    {FunctionNumber::reclusterPhotos, "recluster_photos", false,
     &bind_call<&api::recluster_photos, Ids, Roots, ScanOptionsDto>},
    {FunctionNumber::removeTrashEntries, "remove_trash_entries", false, &bind_call<&api::remove_trash_entries, Texts>},
    {FunctionNumber::resetKeptPhotos, "reset_kept_photos", false, &bind_call<&api::reset_kept_photos>},
    {FunctionNumber::restoreFromTrash, "restore_from_trash", false, &bind_call<&api::restore_from_trash, Text>},
    {FunctionNumber::scanLibrary, "scan_library", false,
     &bind_call<&api::scan_library, Roots, ScanOptionsDto, ScanEventSink>},
    {FunctionNumber::setDecision, "set_decision", false, &bind_call<&api::set_decision, int64_t, std::optional<Text>>},
    {FunctionNumber::systemTrashAvailable, "system_trash_available", true,
     &bind_call<&api::system_trash_available, Text>},
    {FunctionNumber::trashPhoto, "trash_photo", false, &bind_call<&api::trash_photo, Text, bool, bool>},
    {FunctionNumber::setDecisions, "set_decisions", false, &bind_call<&api::set_decisions, Ids, std::optional<Text>>},
    {FunctionNumber::trashPhotos, "trash_photos", false, &bind_call<&api::trash_photos, Texts, bool, bool>},
    {FunctionNumber::restoreEntriesFromTrash, "restore_entries_from_trash", false,
     &bind_call<&api::restore_entries_from_trash, Texts>},
}};

// Each function stands at its number's place, so a lookup is an index.
constexpr bool numberedInOrder() {
  for (size_t i = 0; i < kApiFunctions.size(); ++i) {
    // Numbers start at 1 and indexes at 0: system_trash_available, number 13, must stand at index
    // 12.
    if (wire_number(kApiFunctions[i].number) != static_cast<int32_t>(i) + 1) return false;
  }
  return true;
}
// Two swapped rows stop the build here; otherwise a number would decode its arguments for, and
// run, another function.
static_assert(numberedInOrder(), "the dispatch table must list the functions in number order");

}  // namespace

const ApiFunction* find_api_function(int32_t number) {
  // Checked before the subtraction, as number 0 would become index -1 and wrap to a huge size_t.
  // The dispatchers turn the null into a contract violation.
  if (number < 1 || number > static_cast<int32_t>(kApiFunctions.size())) return nullptr;
  return &kApiFunctions[static_cast<size_t>(number - 1)];
}

// Nothing of the API function runs here; it starts when the returned call is invoked, for
// asynchronous functions on a worker after the argument buffer has been released.
BoundCall decode_arguments(const ApiFunction& function, std::span<const uint8_t> buffer, size_t used) {
  RecordReader reader(buffer);
  BoundCall call;
  try {
    call = function.bind(reader);
  } catch (const RecordFormatError& refused) {
    // Refused like every other broken call, with the thread, place and backtrace.
    abort_call(refused.what());
  }
  // The reader spans the whole buffer, not just the used part, so decoding alone does not notice a
  // wrong length. With capacity 64 and used 20, arguments taking 24 bytes decode without an error
  // and are refused here, as are arguments taking only 16.
  if (reader.position() != used) {
    abort_call("arguments of " + std::string(function.name) + " take " + std::to_string(reader.position()) +
               " bytes, the used length is " + std::to_string(used));
  }
  return call;
}

}  // namespace tovrin::bridge
