#include "analysis/grouping_memo.h"

#include <blake3.h>
#include <tbb/parallel_for.h>

#include <cstring>
#include <type_traits>

namespace tovrin::pipeline {
namespace {

// Raise whenever the grouping's rules change what they make of the same
// inputs: groups kept by earlier rules must not be taken for the new ones'.
constexpr uint64_t kGroupingRulesVersion = 1;

class Digester {
 public:
  Digester() { blake3_hasher_init(&hasher_); }

  template <typename T>
  requires std::is_arithmetic_v<T>
  void add(T value) { blake3_hasher_update(&hasher_, &value, sizeof value); }
  template <typename T>
  void add(const std::optional<T>& value) {
    add(value.has_value());
    if (value) add(*value);
  }
  void add_bytes(const void* data, size_t size) {
    add(uint64_t(size));
    add_raw(data, size);
  }
  void add_raw(const void* data, size_t size) { blake3_hasher_update(&hasher_, data, size); }
  GroupingDigest finish() {
    GroupingDigest digest;
    blake3_hasher_finalize(&hasher_, digest.data(), digest.size());
    return digest;
  }

 private:
  blake3_hasher hasher_;
};

// The embedding's bits alone: hashed from the start of the hasher's input,
// its whole chunks go through the hasher's many-chunk path, twice as fast as
// behind a prefix that leaves them unaligned.
GroupingDigest embedding_digest(const std::vector<float>& values) {
  Digester digester;
  digester.add_raw(values.data(), values.size() * sizeof(float));
  return digester.finish();
}

// What the grouping reads of one photo.
GroupingDigest photo_digest(const AnalyzedPhoto& photo) {
  Digester digester;
  digester.add(photo.is_screenshot);
  digester.add(uint64_t(photo.root));
  digester.add(photo.metadata.has_value());
  if (photo.metadata) {
    digester.add(photo.metadata->capture_time);
    digester.add(photo.metadata->filename_index);
  }
  digester.add(photo.features.has_value());
  if (photo.features) {
    const GroupingDigest embedding = embedding_digest(photo.features->embedding.values);
    digester.add_bytes(embedding.data(), embedding.size());
  }
  return digester.finish();
}

void add_settings(Digester& digester, const PipelineConfig& config) {
  digester.add(config.similarity_threshold);
  digester.add(config.strong_similarity_threshold);
  digester.add(config.max_time_gap_secs);
  digester.add(config.strong_max_time_gap_secs);
  digester.add(config.max_group_size);
  digester.add(config.allow_cross_root);
}

// Reads the little pieces of an encoding in turn; any read past the end
// leaves it failed.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  template <typename T>
  T next() {
    T value{};
    if (bytes_.size() - at_ < sizeof value) {
      failed_ = true;
      return value;
    }
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  bool failed() const { return failed_; }
  size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

template <typename T>
void append(std::vector<uint8_t>& bytes, T value) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof value);
}

}  // namespace

GroupingDigest grouping_inputs_digest(std::span<const AnalyzedPhoto> photos,
                                      const std::vector<std::vector<size_t>>& exact_groups,
                                      const PipelineConfig& config) {
  // The embeddings are most of the bytes: each photo is digested apart on
  // the task pool, and the whole from the photos' digests.
  std::vector<GroupingDigest> per_photo(photos.size());
  tbb::parallel_for(size_t(0), photos.size(), [&](size_t i) { per_photo[i] = photo_digest(photos[i]); });
  Digester digester;
  digester.add(kGroupingRulesVersion);
  add_settings(digester, config);
  digester.add_bytes(per_photo.data(), per_photo.size() * sizeof(GroupingDigest));
  digester.add(uint64_t(exact_groups.size()));
  for (const std::vector<size_t>& group : exact_groups) {
    digester.add(uint64_t(group.size()));
    for (const size_t member : group) digester.add(uint64_t(member));
  }
  return digester.finish();
}

std::vector<uint8_t> encode_similar_groups(const std::vector<SimilarGroup>& groups) {
  std::vector<uint8_t> bytes;
  append(bytes, uint64_t(groups.size()));
  for (const SimilarGroup& group : groups) {
    append(bytes, uint8_t(group.is_burst ? 1 : 0));
    append(bytes, uint64_t(group.members.size()));
    for (const size_t member : group.members) append(bytes, uint64_t(member));
  }
  return bytes;
}

std::optional<std::vector<SimilarGroup>> decode_similar_groups(std::span<const uint8_t> bytes, size_t photo_count) {
  Reader reader(bytes);
  const uint64_t count = reader.next<uint64_t>();
  if (reader.failed() || count > photo_count / 2) return std::nullopt;
  std::vector<bool> taken(photo_count, false);
  std::vector<SimilarGroup> groups(count);
  for (SimilarGroup& group : groups) {
    const uint8_t burst = reader.next<uint8_t>();
    const uint64_t size = reader.next<uint64_t>();
    if (reader.failed() || burst > 1 || size < 2 || size > reader.left() / sizeof(uint64_t)) return std::nullopt;
    group.is_burst = burst == 1;
    group.members.reserve(size);
    for (uint64_t k = 0; k < size; ++k) {
      const uint64_t member = reader.next<uint64_t>();
      if (member >= photo_count || taken[member]) return std::nullopt;
      taken[member] = true;
      group.members.push_back(size_t(member));
    }
  }
  if (reader.left() != 0) return std::nullopt;
  return groups;
}

std::optional<std::vector<SimilarGroup>> remembered_similar_groups(const std::optional<StoredGroupingMemo>& stored,
                                                                   const GroupingDigest& inputs, size_t photo_count) {
  if (!stored || stored->inputs.size() != inputs.size() ||
      !std::equal(inputs.begin(), inputs.end(), stored->inputs.begin())) {
    return std::nullopt;
  }
  return decode_similar_groups(stored->groups, photo_count);
}

}  // namespace tovrin::pipeline
