/*
 * Checks which photos of a group are kept: how many, which ones, and how file names pair raw files
 * with their siblings. The tests build photos from short specs, pass them with a list of member
 * indices to the function under test, and compare the returned indices, which are positions in the
 * spec list. Rules with many variants run from tables whose row name or input is printed on
 * failure. The tests share helpers and constants but no changing state, so their order does not
 * matter.
 */
#include "analysis/keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "grouping_fixtures.h"

namespace tovrin::keeper {
namespace {

using testing::make_photos;
using testing::PhotoSpec;
using testing::planar_embedding;

// Any comparison with NaN is false, so a quality of NaN cannot win by being greater.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// The lowest float value: a quality equal to it is not greater than a search that starts from
// minus infinity, so a group of these and NaN has no best photo.
constexpr float NEG_INF = -std::numeric_limits<float>::infinity();

// The defaults put a photo in root 0 at angle 0, so rows that leave them out differ in path and
// quality alone. The path matters too, since its stem and extension decide raw and JPEG pairing.
PhotoSpec photo(const char* path, float quality, size_t root = 0, std::optional<double> degrees = 0.0) {
  PhotoSpec spec;
  spec.path = path;
  spec.quality = quality;
  spec.root = root;
  // Tests whether an angle was given, not its value: 0.0 still sets an embedding, while nullopt
  // makes a photo without features.
  if (degrees) spec.embedding = planar_embedding(*degrees);
  return spec;
}

// The group that holds every photo, so a member's place and its photo index are the same number.
std::vector<size_t> all_members(size_t n) {
  std::vector<size_t> members(n);
  for (size_t i = 0; i < n; ++i) members[i] = i;
  return members;
}

// Takes a copy, so the caller's order is left as it was.
std::vector<size_t> sorted(std::vector<size_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// With limits 1, 2, 3, sizes 2 and 4 keep 1, sizes 5 and 9 keep 2, and size 10 keeps 3, which pins
// the steps at 5 and 10. A limit of 0 still keeps 1. Exact duplicates keep 1 even with limits of
// 3, but the kind is matched by case: "Exact_Duplicate" follows the limits and keeps 2.
TEST(KeepCountForGroup, BySizeAndKind) {
  struct Case {
    const char* kind;
    size_t size;
    uint32_t small, medium, large, expected;
  };
  const Case cases[] = {
      {"exact_duplicate", 7, 3, 3, 3, 1}, {"similar", 2, 1, 2, 3, 1},         {"similar", 4, 1, 2, 3, 1},
      {"similar", 5, 1, 2, 3, 2},         {"similar", 9, 1, 2, 3, 2},         {"similar", 10, 1, 2, 3, 3},
      {"similar", 3, 0, 2, 3, 1},         {"Exact_Duplicate", 7, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keep_count_for_group(c.kind, c.size, c.small, c.medium, c.large), c.expected) << c.kind << " " << c.size;
  }
}

struct KeeperCase {
  const char* name;
  std::vector<PhotoSpec> photos;
  uint32_t keep_count;
  RawJpgPreference preference = RawJpgPreference::NoPreference;
  // Indexed by root, not by photo; empty means no root is lower priority.
  std::vector<bool> lower_priority = {};
  std::vector<size_t> expected;  // compared as a set
};

// A keep count of 1 can still give several keepers, because equal best copies yield one per root.
// Roots 0, 1, 0 at quality 5 give {2, 1}: the last copy in root 0 and the one in root 1. Lower
// priority flags narrow the tie first: with {false, true, true}, copies 0 and 2 in root 0 remain
// and the first is taken, not the last.
TEST(SelectDiverseKeepers, EdgeCases) {
  using enum RawJpgPreference;
  // After the primary, places are filled by distance from the keepers: with angles 0, 18.2 and
  // 53.1, the second keeper is the one at 53.1. Equal scores go to the last candidate, so a member
  // without features beats one at the primary's own angle when it comes later. Without any
  // primary, angles 0, 2 and 60 give the last photo first, then the one at 0, which is 60 away
  // against 58. Keep-both completes raw and JPEG pairs even past the keep count: two pairs plus a
  // better single photo give five keepers for a count of 2.
  const KeeperCase cases[] = {
      {"exact group of 7: the best quality",
       {photo("a", 1), photo("b", 5), photo("c", 9), photo("d", 2), photo("e", 9.5f), photo("f", 3), photo("g", 0)},
       1,
       NoPreference,
       {},
       {4}},
      {"keep count above the size keeps all",
       {photo("a", 1), photo("b", 2), photo("c", 3)},
       5,
       NoPreference,
       {},
       {0, 1, 2}},
      {"keep count 0", {photo("a", 1), photo("b", 2)}, 0, NoPreference, {}, {}},
      {"tie in one root: the later",
       {photo("a", 1), photo("b", 7), photo("c", 7), photo("d", 2)},
       1,
       NoPreference,
       {},
       {2}},
      {"NaN never tops", {photo("a", NaN), photo("b", 1), photo("c", NaN)}, 1, NoPreference, {}, {1}},
      {"no number above -inf: the fill takes the last first",
       {photo("a", NaN), photo("b", NEG_INF), photo("c", NaN)},
       1,
       NoPreference,
       {},
       {2}},
      {"equal copies in two normal roots: one per root",
       {photo("a", 5, 0), photo("b", 5, 1)},
       1,
       NoPreference,
       {},
       {0, 1}},
      {"one root lower priority: the other copy",
       {photo("a", 5, 0), photo("b", 5, 1)},
       1,
       NoPreference,
       {true, false},
       {1}},
      {"both roots lower priority: both", {photo("a", 5, 0), photo("b", 5, 1)}, 1, NoPreference, {true, true}, {0, 1}},
      {"roots 0, 1, 0: the third for root 0 and the second",
       {photo("a", 5, 0), photo("b", 5, 1), photo("c", 5, 0)},
       1,
       NoPreference,
       {},
       {2, 1}},
      {"preferred copies in one root: the first of them",
       {photo("a", 5, 0), photo("b", 5, 1), photo("c", 5, 0), photo("d", 5, 2)},
       1,
       NoPreference,
       {false, true, true},
       {0}},
      {"a root beyond the flags is not lower priority",
       {photo("a", 5, 0), photo("b", 5, 3)},
       1,
       NoPreference,
       {true},
       {1}},
      {"CR2 and JPEG equal, prefer JPEG: the JPEG",
       {photo("IMG_1.CR2", 5), photo("img_1.jpg", 5)},
       1,
       PreferJpeg,
       {},
       {1}},
      {"JPEG last, prefer JPEG", {photo("img_1.jpg", 5), photo("IMG_1.CR2", 5)}, 1, PreferJpeg, {}, {0}},
      {"CR2 and JPEG equal, prefer RAW: the CR2",
       {photo("IMG_1.CR2", 5), photo("img_1.jpg", 5)},
       1,
       PreferRaw,
       {},
       {0}},
      {"CR2 and JPEG equal, no preference: the last",
       {photo("IMG_1.CR2", 5), photo("img_1.jpg", 5)},
       1,
       NoPreference,
       {},
       {1}},
      {"prefer RAW without a sibling", {photo("a.jpg", 5), photo("b.nef", 1)}, 1, PreferRaw, {}, {0}},
      {"the sibling is found whatever its quality",
       {photo("x.jpg", 9), photo("x.nef", 1), photo("y.jpg", 2)},
       1,
       PreferRaw,
       {},
       {1}},
      {"keep-both: primary plus the pairs of a and b",
       {photo("a.nef", 1), photo("a.jpg", 1), photo("b.nef", 1), photo("b.jpg", 1), photo("c.jpg", 9)},
       2,
       KeepBoth,
       {},
       {0, 1, 2, 3, 4}},
      {"keep-both: primary within a pair",
       {photo("a.nef", 9), photo("a.jpg", 1), photo("b.nef", 1), photo("b.jpg", 1), photo("c.jpg", 1)},
       2,
       KeepBoth,
       {},
       {0, 1, 2, 3}},
      {"keep-both fills up to the keep count",
       {photo("a.nef", 9, 0, 0.0), photo("a.jpg", 1, 0, 1.0), photo("d.png", 1, 0, 80.0), photo("e.png", 1, 0, 5.0)},
       3,
       KeepBoth,
       {},
       {0, 1, 2}},
      {"one per root is not shortened by the keep count",
       {photo("a", 5, 0), photo("b", 5, 1), photo("c", 5, 2), photo("d", 1, 0)},
       2,
       NoPreference,
       {},
       {0, 1, 2}},
      {"fill: the most distant second keeper",
       {photo("P", 9, 0, 0.0), photo("X", 1, 0, 18.2), photo("Y", 1, 0, 53.1)},
       2,
       NoPreference,
       {},
       {0, 2}},
      {"fill: members without features chosen only at score 0",
       {photo("P", 9, 0, 0.0), photo("n", 1, 0, std::nullopt), photo("X", 1, 0, 0.0), photo("m", 1, 0, std::nullopt)},
       2,
       NoPreference,
       {},
       {0, 3}},
      {"fill: features beat none",
       {photo("P", 9, 0, 0.0), photo("n", 1, 0, std::nullopt), photo("X", 1, 0, 30.0)},
       2,
       NoPreference,
       {},
       {0, 2}},
      {"fill: a primary without features makes the last candidate second",
       {photo("a", 1, 0, 0.0), photo("P", 9, 0, std::nullopt), photo("b", 1, 0, 90.0), photo("c", 1, 0, 1.0)},
       2,
       NoPreference,
       {},
       {1, 3}},
      {"fill from no keepers spreads out",
       {photo("a", NaN, 0, 0.0), photo("b", NaN, 0, 2.0), photo("c", NaN, 0, 60.0)},
       2,
       NoPreference,
       {},
       {2, 0}},
  };
  for (const KeeperCase& c : cases) {
    const std::vector<AnalyzedPhoto> photos = make_photos(c.photos);
    const std::vector<size_t> members = all_members(photos.size());
    const std::vector<size_t> keepers =
        select_diverse_keepers(photos, members, c.keep_count, c.preference, c.lower_priority);
    EXPECT_EQ(sorted(keepers), sorted(c.expected)) << c.name;
    // Sorting keeps duplicates, so a repeated index would already fail the comparison above; this
    // check names the cause.
    EXPECT_EQ(std::set<size_t>(keepers.begin(), keepers.end()).size(), keepers.size()) << c.name << ": repeats";
  }
}

TEST(SelectDiverseKeepers, KeepsAllMembersInMemberOrder) {
  const std::vector<AnalyzedPhoto> photos = make_photos({photo("a", 1), photo("b", 2), photo("c", 3)});
  const std::vector<size_t> members = {2, 0, 1};
  // Compared unsorted: with a keep count equal to the group's size, the members come back in their
  // given order, whatever their qualities 3, 1, 2 or the raw preference would suggest.
  EXPECT_EQ(select_diverse_keepers(photos, members, 3, RawJpgPreference::PreferRaw, {}), members);
}

// Roots run 0, 1, 0, 2, 1. Each root keeps the place where it first appears but takes its last
// candidate, so the result is {2, 4, 3} and is not in index order.
TEST(OnePerRoot, LastCandidateAtFirstPlace) {
  const std::vector<AnalyzedPhoto> photos =
      make_photos({photo("a", 1, 0), photo("b", 1, 1), photo("c", 1, 0), photo("d", 1, 2), photo("e", 1, 1)});
  const std::vector<size_t> candidates = {0, 1, 2, 3, 4};
  EXPECT_EQ(one_per_root(photos, candidates), (std::vector<size_t>{2, 4, 3}));
}

// The last dot ends the stem, so "a.b.jpg" gives "a.b", and a leading dot alone starts no
// extension, so "/x/.nef" is not raw. Lowering touches ASCII letters only: the "Ä" stays.
TEST(StemAndRawTests, Cases) {
  struct Case {
    const char* path;
    // No value when the path has no file name or the stem is not valid UTF-8; bad bytes in the
    // extension alone leave the stem usable.
    std::optional<std::string> stem;
    bool raw;
  };
  const Case cases[] = {
      {"/x/IMG_0042.CR2", "img_0042", true},
      {"a.b.jpg", "a.b", false},
      {"holiday.RAF", "holiday", true},
      {"holiday.raw", "holiday", false},
      {"holiday", "holiday", false},
      {"/x/.nef", ".nef", false},
      {"shot.Nef", "shot", true},
      {"shot.cr3", "shot", true},
      {"ÄBC.dng", "Äbc", true},
      {"\xff\xfe.jpg", std::nullopt, false},
      {"ok.\xff", "ok", false},
      {"/", std::nullopt, false},
      {"/x/..", std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filename_stem_lower(c.path), c.stem) << c.path;
    EXPECT_EQ(is_raw_path(c.path), c.raw) << c.path;
  }
}

// Stems match without regard to case, so members 0, 2 and 6 form one group, with both non-raw
// files in it. The two "b" files have no raw among them, "c.arw" has no sibling, and "/" has no
// stem to match.
TEST(MixedFormatSiblingGroups, KeepsOnlyRawAndOtherPairs) {
  const std::vector<AnalyzedPhoto> photos =
      make_photos({photo("a.nef", 1), photo("b.jpg", 1), photo("A.JPG", 1), photo("b.png", 1), photo("c.arw", 1),
                   photo("/", 1), photo("a.heic", 1)});
  const std::vector<size_t> members = all_members(photos.size());
  EXPECT_EQ(mixed_format_sibling_groups(photos, members), (std::vector<std::vector<size_t>>{{0, 2, 6}}));
}

}  // namespace
}  // namespace tovrin::keeper
