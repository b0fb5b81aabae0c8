// The one table from function numbers to API functions and their wire
// arguments. The numbers are part of the wire contract with the user
// interface: never renumber, only append.
#include "bridge/dispatch_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bridge/api_app_data.h"
#include "bridge/api_decisions.h"
#include "bridge/api_preview.h"
#include "bridge/api_regroup.h"
#include "bridge/internal_failure.h"
#include "bridge/records.h"

namespace tovrin::bridge {
namespace {

// Stands in for a function whose module is not part of this build yet: the
// call is answered with a failure frame naming it.
template <const char* Name, typename... Args>
void not_available(Args...) {
  abort_call(std::string(Name) + " is not available in this build");
}

constexpr char kEmptyTrash[] = "empty_trash";
constexpr char kListTrash[] = "list_trash";
constexpr char kPermanentlyDelete[] = "permanently_delete_off_drive_photo";
constexpr char kRemoveTrashEntries[] = "remove_trash_entries";
constexpr char kRestoreFromTrash[] = "restore_from_trash";
constexpr char kScanLibrary[] = "scan_library";
constexpr char kSystemTrashAvailable[] = "system_trash_available";
constexpr char kTrashPhoto[] = "trash_photo";

using Text = std::string;
using Ids = std::vector<int64_t>;
using Texts = std::vector<std::string>;
using Roots = std::vector<ScanRootDto>;

constexpr std::array<ApiFunction, 14> kApiFunctions{{
    {"count_kept_photos", false, &bind_call<&api::count_kept_photos>},
    {kEmptyTrash, false, &bind_call<&not_available<kEmptyTrash>>},
    {"extract_raw_preview_bytes", false, &bind_call<&api::extract_raw_preview_bytes, Text>},
    {"init_app_data_dir", false, &bind_call<&api::init_app_data_dir, Text>},
    {kListTrash, false, &bind_call<&not_available<kListTrash>>},
    {kPermanentlyDelete, false, &bind_call<&not_available<kPermanentlyDelete, Text>, Text>},
    {"recluster_photos", false, &bind_call<&api::recluster_photos, Ids, Roots, ScanOptionsDto>},
    {kRemoveTrashEntries, false, &bind_call<&not_available<kRemoveTrashEntries, Texts>, Texts>},
    {"reset_kept_photos", false, &bind_call<&api::reset_kept_photos>},
    {kRestoreFromTrash, false, &bind_call<&not_available<kRestoreFromTrash, Text>, Text>},
    {kScanLibrary, false, &bind_call<&not_available<kScanLibrary, Roots, ScanOptionsDto, ScanEventSink>, Roots, ScanOptionsDto, ScanEventSink>},
    {"set_decision", false, &bind_call<&api::set_decision, int64_t, std::optional<Text>>},
    {kSystemTrashAvailable, true, &bind_call<&not_available<kSystemTrashAvailable, Text>, Text>},
    {kTrashPhoto, false, &bind_call<&not_available<kTrashPhoto, Text, bool>, Text, bool>},
}};

}  // namespace

const ApiFunction* find_api_function(int32_t number) {
  if (number < 1 || number > static_cast<int32_t>(kApiFunctions.size())) return nullptr;
  return &kApiFunctions[static_cast<size_t>(number - 1)];
}

}  // namespace tovrin::bridge
