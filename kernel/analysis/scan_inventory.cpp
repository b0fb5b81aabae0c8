#include "analysis/scan_inventory.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <chrono>
#include <future>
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
  std::optional<StoredGroupingMemo> grouping_memo;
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
    // Unreadable kept groups are none: the scan groups anew.
    if (auto memo = snapshot->grouping_memo(); memo.ok()) index.grouping_memo = std::move(*memo);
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

// Every usable record of every root, in root order and walk order; the folders that could not be
// opened go to `unreadable_folders`.
std::vector<WalkedFile> walk_roots(std::span<const ScanRoot> roots, const PipelineConfig& config, const WalkFn& walk,
                                   std::vector<std::pair<std::filesystem::path, std::string>>& unreadable_folders) {
  const scan::FormatSwitches formats{config.enable_jpeg, config.enable_png, config.enable_heic, config.enable_tiff,
                                     config.enable_webp, config.enable_bmp, config.enable_raw};
  const std::optional<std::unordered_set<std::string>> scope = comparable_scope(config);
  std::vector<WalkedFile> files;
  for (size_t r = 0; r < roots.size(); ++r) {
    for (scan::FileRecord& record : walk(roots[r].path, config.include_subfolders, formats)) {
      if (record.is_folder && record.error) unreadable_folders.emplace_back(std::move(record.path), *record.error);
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

std::string file_name_text(const std::filesystem::path& path) { return utf8_lossy(path.filename().native()); }

// The stored row of an unchanged file, or none.
// The index is keyed by path text, and names that are not UTF-8 can share one
// text: the row of such a name may be another file's (same size and time, say
// a burst of fixed-size RAW files), and taking it over would make two
// different photos exact copies. Such files are always analysed.
PhotoRow* unchanged_row(StoredIndex& index, const ScanRoot& root, const WalkedFile& file, int64_t mtime) {
  if (root.store == nullptr || index.rows.empty() || !file.path_is_text) return nullptr;
  auto it = index.rows.find(file.path_text);
  if (it == index.rows.end()) return nullptr;
  PhotoRow& row = it->second;
  if (row.file_size < 0 || uint64_t(row.file_size) != file.record.size || row.modified_unix != mtime) return nullptr;
  // The size and the whole second miss a file rewritten within that second:
  // the full version must match, and a row without one is analysed again.
  if (row.version != file.record.version) return nullptr;
  return &row;
}

// A file whose stored row may be taken over, and what became of it.
struct StoredAnalysis {
  size_t file = 0;
  PhotoRow* row = nullptr;
  std::optional<RawAnalysis> analysis;  // absent when the row could not be rebuilt
  bool row_holds_blob = false;          // the row's blob is the analysis's features blob
};

// Rows read and rebuilt per round: the blobs of two rounds are held at once.
constexpr size_t kRebuildBatch = 512;

// Reads the blobs of stored[begin, end) into their rows, on the calling
// thread (one connection); a failed read counts as a row without a blob.
// Stops at the first row in `busy` (a row reached twice, which the pool is
// rebuilding from) and returns where it stopped.
size_t read_blobs(StoredIndex& index, std::vector<StoredAnalysis>& stored, size_t begin, size_t end,
                  const std::unordered_set<const PhotoRow*>& busy) {
  for (size_t k = begin; k < end; ++k) {
    PhotoRow& row = *stored[k].row;
    if (busy.contains(&row)) return k;
    auto blob = index.features->read(row.id);
    row.visual_features = blob.ok() ? std::move(*blob) : std::nullopt;
  }
  return end;
}

// Rebuilds stored[begin, end) on the task pool; their rows are only read
// (a row reached twice is read twice).
void rebuild_batch(std::span<const WalkedFile> files, std::span<const int64_t> mtimes,
                   std::vector<StoredAnalysis>& stored, size_t begin, size_t end, const ReconstructFn& reconstruct) {
  tbb::parallel_for(tbb::blocked_range<size_t>(begin, end), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t k = range.begin(); k != range.end(); ++k) {
      StoredAnalysis& entry = stored[k];
      const WalkedFile& file = files[entry.file];
      const PhotoRow& row = *entry.row;
      std::optional<AnalyzedFields> fields = reconstruct(row, file_name_text(file.record.path));
      entry.row_holds_blob = fields && row.visual_features && fields->features.embedding.is_blob(*row.visual_features);
      if (fields) {
        entry.analysis.emplace(RawAnalysis{file.record.path, file.record.size, mtimes[entry.file], file.root,
                                           std::move(*fields), file.record.version});
      }
    }
  });
}

// Rebuilds the stored analyses with `reconstruct`, a batch at a time: while
// the pool rebuilds one batch (each rebuilt embedding is fresh memory, whose
// page faults cost more than the rest of the rebuild), the calling thread
// reads the blobs of the next. The blobs are dropped after their batch.
void rebuild_stored(StoredIndex& index, std::span<const WalkedFile> files, std::span<const int64_t> mtimes,
                    std::vector<StoredAnalysis>& stored, const ReconstructFn& reconstruct) {
  size_t read_to = 0;  // the blobs of stored[.., read_to) are read
  for (size_t begin = 0; begin < stored.size(); begin += kRebuildBatch) {
    const size_t end = std::min(stored.size(), begin + kRebuildBatch);
    read_to = read_blobs(index, stored, read_to, end, {});
    std::unordered_set<const PhotoRow*> busy;
    for (size_t k = begin; k < end; ++k) busy.insert(stored[k].row);
    tbb::task_group rebuilding;
    rebuilding.run([&] { rebuild_batch(files, mtimes, stored, begin, end, reconstruct); });
    read_to = read_blobs(index, stored, read_to, std::min(stored.size(), end + kRebuildBatch), busy);
    rebuilding.wait();
    for (size_t k = begin; k < end; ++k) stored[k].row->visual_features.reset();
  }
}

}  // namespace

ScanInventory take_inventory(std::span<const ScanRoot> roots, const PipelineConfig& config, const WalkFn& walk,
                             const ReconstructFn& reconstruct) {
  // The index is read on a thread of its own while the roots are walked: the
  // two do not wait for each other, and each takes about a second at 100,000
  // photos. The store's connection is used by that thread alone until then.
  std::future<StoredIndex> reading =
      std::async(std::launch::async, [roots, &config] { return read_stored_index(roots, config.include_kept); });
  ScanInventory inventory;
  std::vector<WalkedFile> files = walk_roots(roots, config, walk, inventory.unreadable_folders);
  drop_repeated_files(files);
  StoredIndex index = reading.get();
  inventory.index_version = index.version;
  inventory.grouping_memo = std::move(index.grouping_memo);
  // First what each file is: left out, to analyse, or one whose row may be
  // taken over (rebuilt below, all at once); then each in walk order.
  enum class Fate : uint8_t { LeftOut, Analyse, Stored };
  std::vector<Fate> fates(files.size(), Fate::LeftOut);
  std::vector<int64_t> mtimes(files.size());
  std::vector<StoredAnalysis> stored;
  stored.reserve(files.size());  // growing it would move every entry again into fresh pages
  for (size_t i = 0; i < files.size(); ++i) {
    const WalkedFile& file = files[i];
    mtimes[i] = unix_seconds(file.record.modified);
    const bool kept = index.kept.contains(file.path_text);
    PhotoRow* row = nullptr;
    if (!file.in_scope) {
      if (file.record.is_dataless || kept) continue;
      row = unchanged_row(index, roots[file.root], file, mtimes[i]);
    } else if (kept) {
      ++inventory.kept_excluded;
      continue;
    } else if (file.record.is_dataless && !config.hydrate_cloud_files) {
      ++inventory.dataless_skipped;
      inventory.dataless_skipped_bytes += file.record.size;
      continue;
    } else {
      fates[i] = Fate::Analyse;
      if (!file.record.is_dataless) row = unchanged_row(index, roots[file.root], file, mtimes[i]);
    }
    if (row != nullptr) {
      fates[i] = Fate::Stored;
      stored.push_back({i, row, std::nullopt, false});
    }
  }
  rebuild_stored(index, files, mtimes, stored, reconstruct);
  // Sized once: growing them moves every analysis again into fresh pages.
  inventory.reused.reserve(stored.size());
  inventory.reused_rows.reserve(stored.size());
  inventory.reused_rows_hold_blobs.reserve(stored.size());
  size_t next_stored = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    WalkedFile& file = files[i];
    if (fates[i] == Fate::LeftOut) continue;
    if (fates[i] == Fate::Stored) {
      StoredAnalysis& entry = stored[next_stored++];
      if (entry.analysis) {
        (file.in_scope ? inventory.reused : inventory.earlier).push_back(std::move(*entry.analysis));
        (file.in_scope ? inventory.reused_rows_hold_blobs : inventory.earlier_rows_hold_blobs)
            .push_back(entry.row_holds_blob);
        (file.in_scope ? inventory.reused_rows : inventory.earlier_rows)
            .push_back({entry.row->id, entry.row->user_decision});
        continue;
      }
      if (!file.in_scope) continue;
    }
    inventory.to_analyse.push_back(
        {std::move(file.record.path), file.record.size, mtimes[i], file.root, file.record.version});
  }
  return inventory;
}

}  // namespace tovrin::pipeline
