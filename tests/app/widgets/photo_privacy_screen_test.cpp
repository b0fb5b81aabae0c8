// The privacy page's layout: in a tall window its text and Continue stand together in the
// middle (not the text at the top and Continue at the far bottom); in a short one Continue stays
// whole in view while the text scrolls.
#include "widgets/photo_privacy_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace tovrin::app {
namespace {

QRect inPage(const QWidget& page, const QWidget* child) {
  return QRect(child->mapTo(&page, QPoint(0, 0)), child->size());
}

TEST(PhotoPrivacyScreenTest, TextAndContinueStandTogetherAndContinueStaysInView) {
  const struct {
    QSize window;
    bool textFits;
  } cases[] = {{{1600, 1000}, true}, {{1024, 700}, true}, {{480, 360}, false}};
  for (const auto& c : cases) {
    PhotoPrivacyScreen page;
    page.resize(c.window);
    page.show();
    QApplication::processEvents();
    QApplication::processEvents();  // the column's height follows its first width
    const auto* scroll = page.findChild<QScrollArea*>();
    const auto* proceed = page.findChild<QWidget*>(QStringLiteral("permission.privacyContinue"));
    ASSERT_TRUE(scroll && proceed);
    const QRect text = inPage(page, scroll);
    const QRect button = inPage(page, proceed);
    const std::string name = std::to_string(c.window.width()) + "x" + std::to_string(c.window.height());
    EXPECT_TRUE(page.rect().contains(button)) << name << ": Continue leaves the page";
    EXPECT_LE(button.top() - text.bottom(), 24) << name << ": Continue stands apart from the text";
    const auto* bar = scroll->verticalScrollBar();
    EXPECT_EQ(bar->maximum() == 0, c.textFits) << name << ": the text scrolls " << bar->maximum();
    if (c.textFits) {
      const int above = text.top();
      const int below = page.height() - button.bottom();
      EXPECT_GT(above, 100) << name << ": the text stands at the top";
      EXPECT_GT(below, 100) << name << ": Continue stands at the bottom";
    }
  }
}

}  // namespace
}  // namespace tovrin::app
