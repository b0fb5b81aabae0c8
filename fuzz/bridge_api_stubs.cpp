// Stand-ins for the API functions behind the dispatch table. The record codec
// target only decodes and binds arguments, exactly as the dispatchers do, and
// never runs a bound call; linking these instead of the whole library keeps
// the target small. Each traps if it is ever reached.
#include <cstdlib>

#include "bridge/api_app_data.h"
#include "bridge/api_decisions.h"
#include "bridge/api_preview.h"
#include "bridge/api_regroup.h"
#include "bridge/api_scan.h"
#include "bridge/trash_api.h"

namespace tovrin::api {

using namespace bridge;

int64_t count_kept_photos() { std::abort(); }
void empty_trash() { std::abort(); }
Result<std::vector<uint8_t>, std::string> extract_raw_preview_bytes(const std::string&) { std::abort(); }
void init_app_data_dir(const std::string&) { std::abort(); }
std::vector<TrashEntryDto> list_trash() { std::abort(); }
Result<Ok, std::string> permanently_delete_off_drive_photo(const std::string&) { std::abort(); }
RegroupResultDto recluster_photos(const std::vector<int64_t>&, const std::vector<ScanRootDto>&, const ScanOptionsDto&) {
  std::abort();
}
void remove_trash_entries(const std::vector<std::string>&) { std::abort(); }
int64_t reset_kept_photos() { std::abort(); }
TrashRestoreOutcome restore_from_trash(const std::string&) { std::abort(); }
std::vector<TrashRestoreEntryOutcomeDto> restore_entries_from_trash(const std::vector<std::string>&) { std::abort(); }
void scan_library(const std::vector<ScanRootDto>&, const ScanOptionsDto&, ScanEventSink) { std::abort(); }
void set_decision(int64_t, const std::optional<std::string>&) { std::abort(); }
void set_decisions(const std::vector<int64_t>&, const std::optional<std::string>&) { std::abort(); }
bool system_trash_available(const std::string&) { std::abort(); }
Result<TrashedPhotoDto, std::string> trash_photo(const std::string&, bool, bool) { std::abort(); }
std::vector<TrashPhotoOutcomeDto> trash_photos(const std::vector<std::string>&, bool, bool) { std::abort(); }

}  // namespace tovrin::api
