// Where a trash row's parts stand: the restore control keeps its label while the name and
// the date beside it have room to be read, and shrinks to its icon before they are cut short.
#include "screens/trash_screen/trash_row_delegate.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

TEST(TrashRowDelegateTest, TheRestoreLabelGivesWayBeforeTheNameIsCutShort) {
  const struct {
    const char* label;
    int rowWidth;
    bool compact;
  } cases[] = {
      {"Restore", 720, false},          {"Restore", 400, false},
      {"Restore", 300, true},  // the labelled control would leave the name under 144 px
      {"Wiederherstellen", 720, false}, {"Wiederherstellen", 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " in " + std::to_string(c.rowWidth));
    TrashRowDelegate delegate;
    delegate.setRestoreLabel(QString::fromUtf8(c.label));
    const TrashRowLayout parts = delegate.layout(QRect(0, 0, c.rowWidth, TrashRowDelegate::kRowHeight));
    EXPECT_EQ(parts.compact, c.compact);
    EXPECT_GE(parts.title.width(), 144) << "the name's room";
    EXPECT_EQ(parts.subtitle.width(), parts.title.width());
    EXPECT_LE(parts.title.right(), parts.restore.left()) << "beside the control, not under it";
    EXPECT_LE(parts.restore.right(), c.rowWidth - 1);
  }
}

}  // namespace
}  // namespace tovrin::app
