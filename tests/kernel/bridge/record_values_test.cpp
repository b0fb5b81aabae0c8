// The bridge records as values: equality over every field (lists by content,
// NaN equal to NaN, 0.0 equal to -0.0), hashes that agree with it, and the
// text forms of the enumerations and the scan event.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "bridge/record_codec.h"
#include "bridge/record_hash.h"
#include "bridge/record_text.h"
#include "bridge/records.h"

namespace tovrin::bridge {
namespace {

// The operator == of double calls NaN unequal even to itself, so records holding this value are
// equal only if their comparison treats it specially.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The record as the other side receives it: encoded, then decoded from its own bytes.
template <typename T>
T through_the_wire(const T& value) {
  // The bytes are held in a named variable so that they outlive the reader working on them.
  const OwnedBytes bytes = encode_to_bytes(value);
  RecordReader reader(bytes.data(), static_cast<size_t>(bytes.size()));
  return RecordCodec::decode<T>(reader);
}

// This is the same std::hash that the unordered sets further down use by default.
template <typename T>
size_t hash_of(const T& value) {
  return std::hash<T>{}(value);
}

// Path, size, timestamp and thumbnail follow from the id: photo(1) has "/photos/1.jpg", 1001 bytes
// and the time 1700000001. The same id therefore gives equal records, and another id changes
// several fields at once.
PhotoDto photo(int64_t id) {
  PhotoDto p;
  p.id = id;
  p.path = "/photos/" + std::to_string(id) + ".jpg";
  p.fileSize = 1000 + id;
  p.blurVariance = 12.5;
  p.keeperScore = 0.75;
  p.timestampUnix = 1700000000 + id;
  p.thumbnailPath = "/thumbs/" + std::to_string(id) + ".jpg";
  return p;
}

TEST(RecordValuesTest, DecodedCopiesAreEqualAndHashAlike) {
  PhotoDto nan_score = photo(1);
  nan_score.keeperScore = kNaN;
  // NaN is placed at each level: in a photo, in the group that holds it and in the summary around
  // the group. One level that compared doubles plainly would make the copies unequal.
  GroupDto group{7, "similar", true, {photo(1), nan_score}, kNaN};
  ScanSummaryDto summary;
  summary.groups = {group};
  summary.screenshots = {photo(3)};
  summary.decodeErrorDetails = {{"/bad.jpg", "truncated"}};
  summary.elapsedSeconds = kNaN;

  const PhotoDto first = through_the_wire(nan_score);
  const PhotoDto second = through_the_wire(nan_score);
  EXPECT_EQ(first, second);
  // Even a record compared with itself needs the NaN rule, as a plain comparison of the score
  // would be false here.
  EXPECT_EQ(first, first);
  EXPECT_EQ(hash_of(first), hash_of(second));

  // Two replies with the same members: separate lists, equal records.
  EXPECT_EQ(through_the_wire(group), through_the_wire(group));
  EXPECT_EQ(hash_of(through_the_wire(group)), hash_of(through_the_wire(group)));
  EXPECT_EQ(through_the_wire(summary), summary);
  EXPECT_EQ(hash_of(through_the_wire(summary)), hash_of(summary));
  const ScanEventDto done = ScanDoneDto{summary};
  EXPECT_EQ(through_the_wire(done), done);
  EXPECT_EQ(hash_of(through_the_wire(done)), hash_of(done));
}

TEST(RecordValuesTest, NumbersCompareAsValues) {
  PhotoDto positive = photo(1);
  PhotoDto negative = photo(1);
  positive.blurVariance = 0.0;
  // The two zeros are equal as numbers but differ in the sign bit. A hash taken from the raw bits
  // would give equal records different hashes and break lookups in a set.
  negative.blurVariance = -0.0;
  EXPECT_EQ(positive, negative);
  EXPECT_EQ(hash_of(positive), hash_of(negative));

  // NaNs with different bit patterns are still one value.
  PhotoDto quiet = photo(1);
  PhotoDto other = photo(1);
  quiet.keeperScore = kNaN;
  // This NaN has another sign than kNaN and asks for another payload, so both equality and hash
  // must ignore the bits of a NaN.
  other.keeperScore = -std::nan("7");
  EXPECT_EQ(quiet, other);
  EXPECT_EQ(hash_of(quiet), hash_of(other));
  // The special rule covers NaN on both sides only; against an ordinary number it stays unequal.
  other.keeperScore = 0.0;
  EXPECT_NE(quiet, other);

  // An optional number: absent, NaN and 1.0 are three values.
  GroupDto absent{1, "similar", false, {}, std::nullopt};
  GroupDto nan = absent;
  nan.similarity = kNaN;
  GroupDto one = absent;
  one.similarity = 1.0;
  EXPECT_NE(absent, nan);
  EXPECT_NE(nan, one);
  EXPECT_NE(absent, one);
  // The NaN rule has to hold inside an optional too, where the comparison built into std::optional
  // would use the plain one.
  GroupDto nan_again = absent;
  nan_again.similarity = kNaN;
  EXPECT_EQ(nan, nan_again);
}

TEST(RecordValuesTest, EveryFieldTakesPart) {
  // Each case makes one change to a group. Some change the second photo, so a comparison that
  // looked only at the first would be found out.
  struct Case {
    const char* name;
    std::function<void(GroupDto&)> change;
  };
  const std::vector<Case> cases = {
      {"group id", [](GroupDto& g) { g.id = 8; }},
      {"kind", [](GroupDto& g) { g.kind = "exact_duplicate"; }},
      {"burst", [](GroupDto& g) { g.isBurst = !g.isBurst; }},
      {"similarity", [](GroupDto& g) { g.similarity = 0.5; }},
      {"one photo fewer", [](GroupDto& g) { g.photos.pop_back(); }},
      {"photos reordered", [](GroupDto& g) { std::swap(g.photos[0], g.photos[1]); }},
      {"photo path", [](GroupDto& g) { g.photos[1].path += "x"; }},
      {"photo decision", [](GroupDto& g) { g.photos[0].userDecision = "keep"; }},
      {"photo timestamp absent", [](GroupDto& g) { g.photos[0].timestampUnix.reset(); }},
      {"photo keeper flag", [](GroupDto& g) { g.photos[1].isKeeper = true; }},
  };
  const GroupDto original{7, "similar", false, {photo(1), photo(2)}, 0.9};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so the changes do not add up and a failure points to one
    // field.
    GroupDto changed = original;
    c.change(changed);
    EXPECT_NE(changed, original);
    // Unequal values may share a hash in general, so this asks for more than std::hash promises.
    // It is checked because a field left out of the hash would show here.
    EXPECT_NE(hash_of(changed), hash_of(original));
  }
}

TEST(RecordValuesTest, RecordsKeySets) {
  // The third element is a decoded copy of the first, so the set keeps two.
  std::unordered_set<PhotoDto> photos{photo(1), photo(2), through_the_wire(photo(1))};
  EXPECT_EQ(photos.size(), 2u);
  EXPECT_TRUE(photos.contains(through_the_wire(photo(2))));

  ScanOptionsDto options;
  options.scopePaths = {"/a", "/b"};
  ScanOptionsDto copy = through_the_wire(options);
  EXPECT_EQ(copy, options);
  // The same paths in another order make a different record, since lists are compared by position.
  copy.scopePaths = {"/b", "/a"};
  EXPECT_NE(copy, options);
  copy.scopePaths = options.scopePaths;
  copy.rawJpgPreference = RawJpgPreferenceDto::keepBoth;
  EXPECT_NE(copy, options);

  // The first two events are identical, and the third swaps current and total. Two elements remain
  // only if duplicates merge while 3 of 10 and 10 of 3 stay apart.
  const std::unordered_set<ScanEventDto> events{
      ScanProgressDto{"analyzing", 3, 10}, ScanProgressDto{"analyzing", 3, 10}, ScanProgressDto{"analyzing", 10, 3}};
  EXPECT_EQ(events.size(), 2u);
}

TEST(RecordValuesTest, TextForms) {
  EXPECT_EQ(to_string(RawJpgPreferenceDto::preferRaw), "RawJpgPreferenceDto.preferRaw");
  EXPECT_EQ(to_string(RawJpgPreferenceDto::keepBoth), "RawJpgPreferenceDto.keepBoth");
  EXPECT_EQ(to_string(TrashRestoreOutcome::gone), "TrashRestoreOutcome.gone");
  EXPECT_EQ(to_string(TrashRestoreOutcome::driveNotConnected), "TrashRestoreOutcome.driveNotConnected");
  EXPECT_EQ(to_string(ScanEventDto{ScanProgressDto{"analyzing", 3, 10}}),
            "ScanEventDto.progress(phase: analyzing, current: 3, total: 10)");
  // The total does not fit in 32 bits and the current value is negative, so a narrower or unsigned
  // conversion would change the text.
  EXPECT_EQ(to_string(ScanEventDto{ScanProgressDto{"scanning", -1, 9000000000}}),
            "ScanEventDto.progress(phase: scanning, current: -1, total: 9000000000)");
  // The summary is named by its type only; its fields do not appear in the text.
  EXPECT_EQ(to_string(ScanEventDto{ScanDoneDto{}}), "ScanEventDto.done(summary: Instance of 'ScanSummaryDto')");
}

}  // namespace
}  // namespace tovrin::bridge
