// The scan tips: which apply on which platform, their order, and their texts.
#include "content/scan_tips.h"

#include <gtest/gtest.h>

#include <set>

#include "l10n/lookup.h"

namespace tovrin::app {
namespace {

// Keeps only the ids, in the order of the tips, so that two lists can be compared with == or
// handed to the standard algorithms.
std::vector<ScanTipId> idsOf(const std::vector<ScanTip>& tips) {
  std::vector<ScanTipId> ids;
  for (const ScanTip& tip : tips) ids.push_back(tip.id);
  return ids;
}

TEST(ScanTipsTest, TheTipsEachPlatformGets) {
  const struct {
    const char* name;
    UiPlatform platform;
    // Has to agree with `missing`: 23 tips in the full list, less 1 on Android gives 22, less 4
    // for ios gives 19. The count also catches a dropped tip that `missing` does not name.
    size_t count;
    std::vector<ScanTipId> missing;
  } cases[] = {
      {"linux", UiPlatform::linux, 23, {}},
      {"macos", UiPlatform::macos, 23, {}},
      {"android has no automatic trash", UiPlatform::android, 22, {ScanTipId::autoEmptyTrash}},
      {"a platform in no list",
       UiPlatform::ios,
       19,
       {ScanTipId::includeSubfolders, ScanTipId::compareAcrossFolders, ScanTipId::autoEmptyTrash,
        ScanTipId::deleteNotInstant}},
  };
  for (const auto& c : cases) {
    const std::vector<ScanTipId> ids = idsOf(scanTipsFor(c.platform));
    EXPECT_EQ(ids.size(), c.count) << c.name;
    EXPECT_EQ(ids.front(), ScanTipId::intro) << c.name;
    // Compares the enum values, so catalogue order is the order of the values of ScanTipId. Equal
    // neighbours still count as sorted; a repeated tip shows up in the count instead.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.name << ": not in catalogue order";
    for (ScanTipId missing : c.missing) {
      EXPECT_EQ(std::count(ids.begin(), ids.end(), missing), 0) << c.name;
    }
  }
  EXPECT_EQ(scanTipsFor().size(), 23u) << "this build runs as linux";
}

TEST(ScanTipsTest, EveryTipHasItsOwnTextInEveryLanguage) {
  for (const char* language : {"en", "de", "ja"}) {
    const auto texts = lookupAppLocalizations({language, "", ""});
    // A fresh set for each language: a text may recur in another language, but not within one.
    std::set<QString> seen;
    // Linux gets all 23 tips, so its list leaves none of the texts checked on the other platforms
    // out.
    for (const ScanTip& tip : scanTipsFor(UiPlatform::linux)) {
      const QString text = scanTipText(*texts, tip.id);
      EXPECT_FALSE(text.isEmpty()) << language << " tip " << static_cast<int>(tip.id);
      EXPECT_TRUE(seen.insert(text).second) << language << " tip " << static_cast<int>(tip.id) << " repeats a text";
    }
  }
  const auto english = lookupAppLocalizations({"en", "", ""});
  // The cut at 23 characters falls inside a word; the number must equal the length of the literal.
  EXPECT_EQ(scanTipText(*english, ScanTipId::intro).left(23), QStringLiteral("Large libraries can tak"));
  EXPECT_TRUE(scanTipText(*english, ScanTipId::rescanButton).contains(QStringLiteral("rescan button")));
}

TEST(ScanTipsTest, ShuffleKeepsTheIntroFirstAndEveryTip) {
  const std::vector<ScanTip> tips = scanTipsFor(UiPlatform::linux);
  const std::vector<ScanTipId> first = idsOf(shuffledAfterFirst(tips, QRandomGenerator::securelySeeded()));
  const std::vector<ScanTipId> second = idsOf(shuffledAfterFirst(tips, QRandomGenerator::securelySeeded()));
  for (const auto& order : {first, second}) {
    EXPECT_EQ(order.front(), ScanTipId::intro);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), idsOf(tips).begin()));
  }
  // 22! orders: two unseeded generators agreeing on all of them would be a broken generator.
  EXPECT_NE(first, second);
  // Equal seeds must give equal orders, which holds only if the shuffle takes its randomness from
  // the generator passed in.
  EXPECT_EQ(idsOf(shuffledAfterFirst(tips, QRandomGenerator(7))), idsOf(shuffledAfterFirst(tips, QRandomGenerator(7))));
  // With a single tip there is nothing behind the first to shuffle, and the list comes back as it
  // was.
  EXPECT_EQ(idsOf(shuffledAfterFirst({tips.front()}, QRandomGenerator(7))), std::vector<ScanTipId>{ScanTipId::intro});
}

}  // namespace
}  // namespace tovrin::app
