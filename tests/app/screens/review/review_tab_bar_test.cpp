// The review's tab bar shows each label whole while the bar has room for it, whatever the
// counts on the labels, and elides labels only once the bar is narrower than they need.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "l10n/lookup.h"
#include "screens/review/review_tab_bar.h"
#include "utils/app_locale.h"

namespace tovrin::testing {
namespace {

using app::ReviewTab;
using app::ReviewTabKind;

constexpr ReviewTabKind kEveryKind[] = {ReviewTabKind::exactDuplicates, ReviewTabKind::similar,
                                        ReviewTabKind::bursts,          ReviewTabKind::screenshots,
                                        ReviewTabKind::lowQuality,      ReviewTabKind::everythingElse};

// Every tab kind, each with `count` on its label.
std::vector<ReviewTab> everyTab(std::int64_t count) {
  std::vector<ReviewTab> tabs;
  for (const ReviewTabKind kind : kEveryKind) {
    tabs.push_back(ReviewTab{.kind = kind, .tabIndex = static_cast<int>(tabs.size()), .labelCount = count});
  }
  return tabs;
}

class ReviewTabBarTest : public ::testing::Test {
 protected:
  ~ReviewTabBarTest() override { app::appLocale().setValue(std::nullopt); }
};

TEST_F(ReviewTabBarTest, LabelsAreWholeWhileTheBarIsWideEnoughAndElidedOnlyBelow) {
  const struct {
    const char* name;
    const char* locale;
    int width;
    bool elided;
  } cases[] = {
      {"English, a wide window", "en", 1600, false},
      {"German, a wide window", "de", 1600, false},
      {"German, a narrow window", "de", 479, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::appLocale().setValue(l10n::parseLocale(c.locale));
    app::ReviewTabBar bar;
    bar.resize(c.width, bar.sizeHint().height());
    bar.show();
    // The counts change the labels' widths after the bar was laid out, as marks and commits do.
    for (std::int64_t count = 0; count <= 120; ++count) {
      bar.setTabs(everyTab(count));
      bool anyElided = false;
      for (int i = 0; i < bar.count(); ++i) {
        const QString shown = bar.shownLabel(i);
        anyElided = anyElided || shown != bar.tabText(i);
        EXPECT_LE(bar.fontMetrics().horizontalAdvance(shown), bar.tabRect(i).width())
            << "clipped: " << shown.toStdString();
        if (!c.elided) {
          EXPECT_EQ(shown.toStdString(), bar.tabText(i).toStdString()) << "count " << count;
        }
      }
      if (c.elided) {
        EXPECT_TRUE(anyElided) << "count " << count;
      }
    }
  }
}

}  // namespace
}  // namespace tovrin::testing
