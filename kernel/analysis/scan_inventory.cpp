#include "analysis/scan_inventory.h"

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "analysis/file_identity.h"
#include "core/photo_features_reader.h"
#include "core/store.h"
#include "core/utf8.h"

namespace tovrin::pipeline {
namespace {

// What the index knows: every stored row by path text (without its embedding
// blob), the path texts the user marked "keep" (empty when kept photos take
// part again), and the means to read the blob of a row being reused. The
// rows and the blobs are read in one read transaction, so they agree.
struct StoredIndex {
  std::unordered_map<std::string, PhotoRow> rows;
  std::unordered_set<std::string> kept;
  std::optional<StoreTxn> snapshot;
  std::optional<PhotoFeaturesReader> features;
  std::optional<int64_t> version;  // the snapshot's data version, when it could be read
};

StoredIndex read_stored_index(std::span<const ScanRoot> roots, bool include_kept) {
  StoredIndex index;
  for (const ScanRoot& root : roots) {
    if (root.store == nullptr) continue;
    StoreResult<StoreTxn> snapshot = root.store->begin();
    if (!snapshot.ok()) break;  // an unreadable index is an empty one
    StoreResult<std::vector<PhotoRow>> rows = snapshot->all_photos(PhotoColumns::WithoutFeatures);
    if (!rows.ok()) break;
    for (PhotoRow& row : *rows) {
      if (!include_kept && row.user_decision == "keep") index.kept.insert(row.path);
      std::string path = row.path;
      index.rows.insert_or_assign(std::move(path), std::move(row));
    }
    if (StoreResult<int64_t> version = snapshot->data_version(); version.ok()) index.version = *version;
    index.snapshot.emplace(std::move(*snapshot));
    index.features.emplace(root.store->connection());
    break;
  }
  return index;
}

// One walk record that survived the walk's own checks, with its root.
struct WalkedFile {
  scan::FileRecord record;
  size_t root = 0;
  std::string path_text;
  bool path_is_text = true;  // the path is valid UTF-8, so path_text names this file alone
  bool in_scope = true;
};

// A path compared component by component: repeated separators, "." parts
// and a trailing separator do not matter.
std::string comparable_path(const std::filesystem::path& path) {
  std::string out;
  for (const std::filesystem::path& part : path) {
    const std::string& name = part.native();
    if (name.empty() || (name == "." && !out.empty())) continue;
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
  }
  return out;
}

std::optional<std::unordered_set<std::string>> comparable_scope(const PipelineConfig& config) {
  if (!config.scope) return std::nullopt;
  std::unordered_set<std::string> scope;
  for (const std::filesystem::path& path : *config.scope) scope.insert(comparable_path(path));
  return scope;
}

int64_t unix_seconds(std::chrono::system_clock::time_point time) {
  const auto since_epoch = time.time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

// Every usable record of every root, in root order and walk order.
std::vector<WalkedFile> walk_roots(std::span<const ScanRoot> roots, const PipelineConfig& config,
                                   const WalkFn& walk) {
  const scan::FormatSwitches formats{config.enable_jpeg, config.enable_png,  config.enable_heic,
                                     config.enable_tiff, config.enable_webp, config.enable_bmp,
                                     config.enable_raw};
  const std::optional<std::unordered_set<std::string>> scope = comparable_scope(config);
  std::vector<WalkedFile> files;
  for (size_t r = 0; r < roots.size(); ++r) {
    for (scan::FileRecord& record : walk(roots[r].path, config.include_subfolders, formats)) {
      if (record.error) continue;
      WalkedFile file{std::move(record), r, {}, true, true};
      file.path_text = utf8_lossy(file.record.path.native());
      file.path_is_text = is_valid_utf8(file.record.path.native());
      file.in_scope = !scope || scope->contains(comparable_path(file.record.path));
      files.push_back(std::move(file));
    }
  }
  return files;
}

// The identity the walk read with the file's size, else one read now.
std::optional<FileIdentity> identity_of(const scan::FileRecord& record) {
  if (record.inode != 0) return FileIdentity{dev_t(record.device), ino_t(record.inode)};
  return file_identity(record.path);
}

// Keeps one record per file identity: the first in scope, else the first.
// Without this a file under two roots would be analysed twice and proposed
// for deletion as a copy of itself.
void drop_repeated_files(std::vector<WalkedFile>& files) {
  std::unordered_map<FileIdentity, size_t, FileIdentityHash> chosen;
  std::vector<bool> keep(files.size(), true);
  for (size_t i = 0; i < files.size(); ++i) {
    const std::optional<FileIdentity> id = identity_of(files[i].record);
    if (!id) continue;  // cannot tell; the analysis will report what is wrong
    auto [it, inserted] = chosen.try_emplace(*id, i);
    if (inserted) continue;
    if (!files[it->second].in_scope && files[i].in_scope) {
      keep[it->second] = false;
      it->second = i;
    } else {
      keep[i] = false;
    }
  }
  size_t next = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!keep[i]) continue;
    if (next != i) files[next] = std::move(files[i]);
    ++next;
  }
  files.resize(next);
}

std::string file_name_text(const std::filesystem::path& path) {
  return utf8_lossy(path.filename().native());
}

// The stored analysis of an unchanged file, or nothing.
// The index is keyed by path text, and names that are not UTF-8 can share one
// text: the row of such a name may be another file's (same size and time, say
// a burst of fixed-size RAW files), and taking it over would make two
// different photos exact copies. Such files are always analysed.
// The row's blob is read for the call only, so that one blob is held at a time;
// a failed read counts as a row without one.
struct StoredAnalysis {
  RawAnalysis analysis;
  bool row_holds_blob = false;  // the row's blob is the analysis's features blob
};

std::optional<StoredAnalysis> reuse(StoredIndex& index, const ScanRoot& root, const WalkedFile& file,
                                    int64_t mtime, const ReconstructFn& reconstruct) {
  if (root.store == nullptr || index.rows.empty() || !file.path_is_text) return std::nullopt;
  auto it = index.rows.find(file.path_text);
  if (it == index.rows.end()) return std::nullopt;
  PhotoRow& row = it->second;
  if (row.file_size < 0 || uint64_t(row.file_size) != file.record.size || row.modified_unix != mtime) {
    return std::nullopt;
  }
  auto blob = index.features->read(row.id);
  row.visual_features = blob.ok() ? std::move(*blob) : std::nullopt;
  std::optional<AnalyzedFields> fields = reconstruct(row, file_name_text(file.record.path));
  const bool holds_blob = fields && row.visual_features && fields->features.embedding.is_blob(*row.visual_features);
  row.visual_features.reset();
  if (!fields) return std::nullopt;
  return StoredAnalysis{RawAnalysis{file.record.path, file.record.size, mtime, file.root, std::move(*fields)},
                        holds_blob};
}

}  // namespace

ScanInventory take_inventory(std::span<const ScanRoot> roots, const PipelineConfig& config, const WalkFn& walk,
                             const ReconstructFn& reconstruct) {
  std::vector<WalkedFile> files = walk_roots(roots, config, walk);
  drop_repeated_files(files);
  StoredIndex index = read_stored_index(roots, config.include_kept);
  ScanInventory inventory;
  inventory.index_version = index.version;
  for (WalkedFile& file : files) {
    const int64_t mtime = unix_seconds(file.record.modified);
    const bool kept = index.kept.contains(file.path_text);
    const ScanRoot& root = roots[file.root];
    if (!file.in_scope) {
      if (file.record.is_dataless || kept) continue;
      if (std::optional<StoredAnalysis> stored = reuse(index, root, file, mtime, reconstruct)) {
        inventory.earlier.push_back(std::move(stored->analysis));
        inventory.earlier_rows_hold_blobs.push_back(stored->row_holds_blob);
      }
      continue;
    }
    if (kept) {
      ++inventory.kept_excluded;
      continue;
    }
    if (file.record.is_dataless && !config.hydrate_cloud_files) {
      ++inventory.dataless_skipped;
      inventory.dataless_skipped_bytes += file.record.size;
      continue;
    }
    std::optional<StoredAnalysis> stored;
    if (!file.record.is_dataless) stored = reuse(index, root, file, mtime, reconstruct);
    if (stored) {
      inventory.reused.push_back(std::move(stored->analysis));
      inventory.reused_rows_hold_blobs.push_back(stored->row_holds_blob);
    } else {
      inventory.to_analyse.push_back({std::move(file.record.path), file.record.size, mtime, file.root});
    }
  }
  return inventory;
}

}  // namespace tovrin::pipeline
