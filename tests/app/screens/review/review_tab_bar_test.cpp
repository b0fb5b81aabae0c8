// The review's tab strip shows every label whole, in every locale, at every width and whatever
// the counts: a strip too narrow for all of them scrolls sideways (wheel or touchpad) instead
// of cutting labels, brings the current tab fully into view, and fades the edges beyond which
// more tabs lie.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "l10n/lookup.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_tab_strip.h"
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

class ReviewTabStripTest : public ::testing::Test {
 protected:
  ~ReviewTabStripTest() override { app::appLocale().setValue(std::nullopt); }

  // Tab `index`'s box as the strip shows it.
  static QRect shownTab(const app::ReviewTabStrip& strip, int index) {
    const app::ReviewTabBar& bar = *strip.tabBar();
    return bar.tabRect(index).translated(bar.mapTo(&strip, QPoint(0, 0)));
  }

  static void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // Turns the wheel by `angle` over `target`; whether `target` took the event.
  static bool wheel(QWidget* target, QPoint angle) {
    const QPoint at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
  }
  // A wheel turned over a tab: the bar leaves it to the strip's view, to which Qt passes a
  // real wheel event the bar did not take (a synthesized one it does not pass on).
  static void wheelOverTab(app::ReviewTabStrip& strip, QPoint angle) {
    EXPECT_FALSE(wheel(strip.tabBar(), angle)) << "the bar does not take the wheel";
    wheel(strip.viewport(), angle);
  }
};

TEST_F(ReviewTabStripTest, EveryLabelIsWholeAndTheCurrentTabInViewInEveryLocaleAndWidth) {
  const int widths[] = {1600, 640, 479, 320};
  for (const l10n::Locale& locale : tovrin::supportedLocales()) {
    SCOPED_TRACE(l10n::localeName(locale));
    app::appLocale().setValue(locale);
    for (const int width : widths) {
      SCOPED_TRACE(width);
      app::ReviewTabStrip strip;
      strip.resize(width, strip.sizeHint().height());
      strip.show();
      EXPECT_LE(strip.minimumSizeHint().width(), width) << "the tabs never widen the window";
      // The counts change the labels' widths after the strip was laid out, as marks and commits do.
      for (const std::int64_t count : {0, 7, 120}) {
        SCOPED_TRACE(count);
        app::ReviewTabBar& bar = *strip.tabBar();
        bar.setTabs(everyTab(count));
        settle();
        for (int i = 0; i < bar.count(); ++i) {
          EXPECT_LE(bar.fontMetrics().horizontalAdvance(bar.tabText(i)), bar.tabRect(i).width())
              << "cut: " << bar.tabText(i).toStdString();
          EXPECT_TRUE(bar.rect().contains(bar.tabRect(i))) << "tab " << i << " lies on the bar";
        }
        // Every tab made current, by the user or by the screen, comes whole into view.
        for (int i = 0; i < bar.count(); ++i) {
          SCOPED_TRACE(i);
          if (i % 2 == 0) {
            bar.setCurrentIndex(i);
          } else {
            bar.showTab(i);
          }
          settle();
          EXPECT_TRUE(strip.rect().contains(shownTab(strip, i)));
        }
        const bool scrolls = bar.sizeHint().width() > width;
        EXPECT_EQ(strip.fadesLeading(), scrolls) << "the first tabs lie beyond the leading edge";
        EXPECT_FALSE(strip.fadesTrailing()) << "the last tab is in view";
        bar.slideTo(0);
        settle();
        EXPECT_TRUE(strip.rect().contains(shownTab(strip, 0)));
        EXPECT_EQ(strip.scrollOffset(), 0);
        EXPECT_EQ(strip.fadesTrailing(), scrolls) << "the last tabs lie beyond the trailing edge";
      }
    }
  }
}

// The wheel, turned over a tab, scrolls the strip along and leaves the current tab as it is;
// a strip whose tabs all fit does not move.
TEST_F(ReviewTabStripTest, TheWheelScrollsANarrowStripWithoutSwitchingTabs) {
  app::appLocale().setValue(l10n::parseLocale("de"));
  const struct {
    const char* name;
    int width;
    QPoint angle;
    bool moves;
  } cases[] = {
      {"a wheel turned down, narrow", 479, {0, -120}, true},
      {"a touchpad swept sideways, narrow", 479, {-120, 0}, true},
      {"a wheel turned down, wide", 1600, {0, -120}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::ReviewTabStrip strip;
    strip.tabBar()->setTabs(everyTab(12));
    strip.resize(c.width, strip.sizeHint().height());
    strip.show();
    settle();
    app::ReviewTabBar& bar = *strip.tabBar();
    const int before = strip.scrollOffset();
    wheelOverTab(strip, c.angle);
    settle();
    EXPECT_EQ(bar.currentIndex(), 0) << "the wheel does not switch tabs";
    EXPECT_EQ(strip.scrollOffset() > before, c.moves);
    EXPECT_EQ(strip.fadesLeading(), c.moves);
    wheelOverTab(strip, -c.angle);
    settle();
    EXPECT_EQ(strip.scrollOffset(), before) << "and turned back, it comes back";
  }
}

}  // namespace
}  // namespace tovrin::testing
