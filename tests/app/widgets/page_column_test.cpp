// The page's content column: centred and capped in a wide window, inset from the sides in a
// narrow one, and spanning the insets for content that keeps them itself.
#include "widgets/page_column.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QWidget>
#include <memory>

namespace tovrin::app {
namespace {

TEST(PageColumnTest, CentredAndCappedWhenWideInsetWhenNarrow) {
  const struct {
    int pageWidth;
    ColumnInsets insets;
    QRect content;  // where the content stands in the page
  } cases[] = {
      {1600, ColumnInsets::column, {440, 0, 720, 50}},         {1024, ColumnInsets::column, {152, 0, 720, 50}},
      {752, ColumnInsets::column, {16, 0, 720, 50}},           {500, ColumnInsets::column, {16, 0, 468, 50}},
      {1600, ColumnInsets::ownedByContent, {424, 0, 752, 50}}, {500, ColumnInsets::ownedByContent, {0, 0, 500, 50}},
  };
  for (const auto& c : cases) {
    auto* content = new QWidget;
    const std::unique_ptr<QWidget> page(pageColumn(content, c.insets));
    page->resize(c.pageWidth, 50);
    page->layout()->activate();
    EXPECT_EQ(content->geometry(), c.content) << c.pageWidth << " owned " << (c.insets == ColumnInsets::ownedByContent);
  }
}

TEST(PageColumnTest, LeftEdgeOfTheColumnByPageWidth) {
  const struct {
    int pageWidth;
    int left;
  } cases[] = {{500, 16}, {752, 16}, {753, 16}, {754, 17}, {1200, 240}, {1600, 440}};
  for (const auto& c : cases) EXPECT_EQ(pageColumnLeft(c.pageWidth), c.left) << c.pageWidth;
}

}  // namespace
}  // namespace tovrin::app
