// The observable outcome of a scan through the bridge, as text: what a change
// to the analysis or the index writing must leave bit-identical. Used by the
// identity test (small photos made by the test) and by bench/scan_identity
// (a generated corpus, compared against a recording of the unchanged code).
//
// Paths are written relative to the scanned folder, so two copies of one
// corpus give the same text. Floating-point values are written in hexadecimal
// (exact); blobs and thumbnail files as their BLAKE3 digests.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bridge/records.h"
#include "core/store.h"
#include "core/thumbnail_cache.h"
#include "support/bridge_host.h"
#include "support/test_images.h"

namespace tovrin::testing {

// Every format, subfolders, copies compared across folders, one keeper per group.
inline bridge::ScanOptionsDto full_scan_options() {
  bridge::ScanOptionsDto options;
  options.blurVarianceThreshold = 60.0;
  options.tightVisualThreshold = 0.95;
  options.looseVisualThreshold = 0.7;
  options.moderateVisualThreshold = 0.82;
  options.nearDuplicateVisualThreshold = 0.9;
  options.includeSubfolders = options.compareAcrossFolders = true;
  options.enableJpeg = options.enablePng = options.enableHeic = options.enableTiff = true;
  options.enableWebp = options.enableBmp = options.enableRaw = true;
  options.keepCountSmall = options.keepCountMedium = options.keepCountLarge = 1;
  return options;
}

// Scans `root` through the bridge's entries into the data folder that
// XDG_DATA_HOME names (set by the caller) and returns the summary; nothing
// when the scan failed or gave no summary.
inline std::optional<bridge::ScanSummaryDto> run_bridge_scan(
    const std::filesystem::path& root, const bridge::ScanOptionsDto& options = full_scan_options()) {
  constexpr uint8_t kSuccess = 0;
  constexpr uint8_t kStreamClosed = 2;
  BridgeHost& host = BridgeHost::instance();
  const int64_t events = host.open_port();
  const int64_t reply_port = host.open_port();
  const std::vector<bridge::ScanRootDto> roots{{root.string(), false}};
  host.dispatch(bridge::FunctionNumber::scanLibrary, reply_port,
                encode_arguments(roots, options, std::to_string(events)));
  std::optional<bridge::ScanSummaryDto> summary;
  while (auto frame = host.next_frame(events, std::chrono::minutes(10))) {
    if (frame->action == kStreamClosed) break;
    if (frame->action != kSuccess) continue;
    auto event = frame->decode<bridge::ScanEventDto>();
    if (auto* done = std::get_if<bridge::ScanDoneDto>(&event)) summary = std::move(done->summary);
  }
  const auto reply = host.next_frame(reply_port, std::chrono::minutes(10));
  host.close_port(events);
  host.close_port(reply_port);
  if (!reply || reply->action != kSuccess) return std::nullopt;
  return summary;
}

// Exact: everything, in the scan's order; for comparing two scans of one
// folder on one machine. Portable: what every machine and every copy of the
// photos gives alike: no embeddings (the network's floating-point results
// depend on the processor's vector units) and no similarities computed from
// them, groups and their members sorted (the walk follows the file system's
// listing order), and in the index dump no row ids, file times or group ids
// (only whether a photo has a group).
enum class Fingerprint { Exact, Portable };

namespace fingerprint_detail {

inline std::string hex_float(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

template <typename T>
std::string or_dash(const std::optional<T>& value, std::string (*show)(const T&)) {
  return value ? show(*value) : std::string("-");
}

inline std::string file_digest(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "-";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return blake3_hex(bytes);
}

// Columns that differ between two copies of one corpus: the row id and the
// file's times and identity.
inline bool is_file_fact(const std::string& column) {
  for (const char* fact : {"id", "modified_unix", "modified_ns", "changed_ns", "file_device", "file_inode"}) {
    if (column == fact) return true;
  }
  return false;
}

// `path` relative to `root` when it lies below it, else unchanged.
inline std::string below_root(const std::string& path, const std::filesystem::path& root) {
  const std::string prefix = root.string() + "/";
  return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

}  // namespace fingerprint_detail

// One line per photo of the index (sorted by path): pixel hash, embedding
// digest, sharpness, adjusted quality, the two flags, capture time and the
// thumbnail file's digest; then the summary's groups in order (kind, burst,
// similarity, members with the keepers starred), its lists and its failures.
inline std::string scan_fingerprint(const bridge::ScanSummaryDto& summary, const std::vector<PhotoRow>& rows,
                                    const std::filesystem::path& root, const std::filesystem::path& thumbnails,
                                    Fingerprint kind = Fingerprint::Exact) {
  using namespace fingerprint_detail;
  std::map<std::string, std::string> photo_lines;
  for (const PhotoRow& row : rows) {
    const auto thumbnail = thumbnail_cache::cache_path_for(thumbnails, row.path, row.file_size, row.modified_unix);
    const bool digest = row.visual_features && kind == Fingerprint::Exact;
    const std::string features = digest ? blake3_hex(*row.visual_features) : row.visual_features ? "+" : "-";
    photo_lines[below_root(row.path, root)] =
        row.pixel_hash.value_or("-") + " " + features + " " +
        or_dash<double>(row.blur_variance, [](const double& v) { return hex_float(v); }) + " " +
        or_dash<double>(row.keeper_score, [](const double& v) { return hex_float(v); }) + " " +
        or_dash<bool>(row.is_unusable, [](const bool& v) { return std::to_string(v); }) + " " +
        or_dash<bool>(row.is_screenshot, [](const bool& v) { return std::to_string(v); }) + " " +
        or_dash<int64_t>(row.timestamp_unix, [](const int64_t& v) { return std::to_string(v); }) + " " +
        file_digest(thumbnail);
  }
  std::string text;
  for (const auto& [path, line] : photo_lines) text += "photo " + path + " " + line + "\n";
  auto members = [&](const std::vector<bridge::PhotoDto>& photos) {
    std::vector<std::string> names;
    for (const bridge::PhotoDto& photo : photos)
      names.push_back(below_root(photo.path, root) + (photo.isKeeper ? "*" : ""));
    if (kind == Fingerprint::Portable) std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += " " + name;
    return list;
  };
  std::vector<std::string> groups;
  for (const bridge::GroupDto& group : summary.groups) {
    groups.push_back("group " + group.kind + (group.isBurst ? " burst " : " - ") +
                     (kind == Fingerprint::Exact
                          ? or_dash<double>(group.similarity, [](const double& v) { return hex_float(v); })
                          : "") +
                     members(group.photos) + "\n");
  }
  if (kind == Fingerprint::Portable) std::sort(groups.begin(), groups.end());
  for (const std::string& group : groups) text += group;
  text += "screenshots" + members(summary.screenshots) + "\n";
  text += "unusable" + members(summary.unusable) + "\n";
  text += "ungrouped" + members(summary.ungrouped) + "\n";
  for (const bridge::DecodeErrorDetailDto& failure : summary.decodeErrorDetails) {
    text += "failure " + below_root(failure.path, root) + ": " + failure.message + "\n";
  }
  text += "totals " + std::to_string(summary.totalPhotos) + " " + std::to_string(summary.decodeErrors) + " " +
          std::to_string(summary.heicCodecMissing) + " " + std::to_string(summary.earlierScanMatches) + "\n";
  return text;
}

// Every row of the index at `index_path` (photos and groups, ascending by id),
// every column in order, a photo's embedding blob (kept in a table of its own)
// after its decision: what a rescan must leave unchanged.
// Blobs are written as digests (Exact) or as their sizes (Portable).
inline std::string index_dump(const std::filesystem::path& index_path, const std::filesystem::path& root,
                              Fingerprint kind = Fingerprint::Exact) {
  using namespace fingerprint_detail;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(index_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + index_path.string());
  }
  std::vector<std::string> lines;
  const std::pair<const char*, const char*> tables[] = {
      {"photos",
       "SELECT id, path, file_size, modified_unix, content_hash, pixel_hash, embedding, timestamp_unix, gps_lat, "
       "gps_lon, blur_variance, is_unusable, is_screenshot, keeper_score, group_id, user_decision, visual_features, "
       "modified_ns, changed_ns, file_device, file_inode FROM photos LEFT JOIN photo_features USING (id) ORDER BY id"},
      {"groups", "SELECT * FROM groups ORDER BY id"}};
  for (const auto& [table, sql] : tables) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string text = table;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const std::string column = sqlite3_column_name(stmt, i);
        if (kind == Fingerprint::Portable && is_file_fact(column)) continue;
        text += " ";
        if (kind == Fingerprint::Portable && column == "group_id") {
          text += sqlite3_column_type(stmt, i) == SQLITE_NULL ? "ungrouped" : "grouped";
          continue;
        }
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER:
            text += std::to_string(sqlite3_column_int64(stmt, i));
            break;
          case SQLITE_FLOAT:
            text += hex_float(sqlite3_column_double(stmt, i));
            break;
          case SQLITE_TEXT:
            text += below_root(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), root);
            break;
          case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, i));
            const size_t size = size_t(sqlite3_column_bytes(stmt, i));
            text += kind == Fingerprint::Exact ? blake3_hex(std::span<const uint8_t>(bytes, size))
                                               : "blob" + std::to_string(size);
            break;
          }
          default:
            text += "NULL";
        }
      }
      lines.push_back(text + "\n");
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  if (kind == Fingerprint::Portable) std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace tovrin::testing
