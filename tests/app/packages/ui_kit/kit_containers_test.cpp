// The kit's containers and transitions: cards and the elevated bar, the size transition and
// the expandable tile, and the cross-fade between pages.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "kit_look.h"
#include "packages/ui_kit/card.h"
#include "packages/ui_kit/cross_fade.h"
#include "packages/ui_kit/elevated_bar.h"
#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/size_transition.h"
#include "theme/fade_overlay.h"

namespace tovrin::app {
namespace {

using R = ColorRole;

// Checks the containers by what they paint and how much room they ask for, and the transitions by
// driving their animations by hand. Animations are off in the fixture, so a change lands at once
// unless a test turns them on through MotionPreference. With them on, the tests set the
// animation's clock themselves and do not wait for real time. Where a layout has to catch up
// first, posted events are processed before the geometry is read.
class KitContainersTest : public testing::KitTest {};

// The fixed height gives the size checks an exact number to compare with.
QWidget* fixedContent(int height) {
  auto* content = new QLabel(QStringLiteral("content"));
  content->setFixedHeight(height);
  return content;
}

TEST_F(KitContainersTest, CardPaintsItsRolesAndFollowsTheTheme) {
  auto* card = new Card(R::surfaceContainerLow, window.get());
  card->setBorderRole(R::outlineVariant);
  card->setRadius(16);
  card->resize(120, 80);
  card->show();
  // Grabs the card afresh on each call, so the same lambda serves before and after the theme
  // switch. The point is the middle of the 120 by 80 card.
  const auto centre = [card] { return card->grab().toImage().pixelColor(60, 40).rgb(); };
  EXPECT_EQ(centre(), ColorScheme::light().color(R::surfaceContainerLow).rgb());
  // The top row of pixels, halfway across, lies on the border and well away from the rounded
  // corners.
  EXPECT_EQ(card->grab().toImage().pixelColor(60, 0).rgb(), ColorScheme::light().color(R::outlineVariant).rgb());
  appThemeMode().setValue(ThemeMode::dark);
  EXPECT_EQ(centre(), ColorScheme::dark().color(R::surfaceContainerLow).rgb());

  const QMargins flat = card->contentsMargins();
  card->setElevation(4);
  EXPECT_GT(card->contentsMargins().top(), flat.top());  // room for the shadow
  card->setElevation(0);
  // Dropping the elevation must give back exactly the margins measured before it was raised.
  EXPECT_EQ(card->contentsMargins(), flat);
}

TEST_F(KitContainersTest, ElevatedBarKeepsItsControlsBelowTheShadow) {
  auto* bar = new ElevatedBar(window.get());
  auto* row = new QVBoxLayout(bar);
  auto* button = new QLabel(QStringLiteral("Review"));
  row->addWidget(button);
  bar->resize(300, 64);
  bar->show();
  // The layout has to place the label before its y() means anything.
  testing::processPostedEvents();
  EXPECT_GE(button->y(), ElevatedBar::shadowHeight());
  // Row 60 of 64 is near the bottom edge, away from the shadow at the top.
  EXPECT_EQ(bar->grab().toImage().pixelColor(150, 60).rgb(), role(R::surface).rgb());
}

TEST_F(KitContainersTest, SizeTransitionLandsAtOnceWithoutAnimations) {
  // Being local, the holder is destroyed before the fixture's window and removes itself from it,
  // so it is not deleted twice.
  SizeTransition holder(fixedContent(120), window.get());
  EXPECT_EQ(holder.sizeHint().height(), 120);
  holder.setOpen(false);
  EXPECT_EQ(holder.sizeHint().height(), 0);
  // The holder is never shown here, so isVisible() would be false in any case. isVisibleTo() tells
  // whether the content itself is hidden.
  EXPECT_FALSE(holder.content()->isVisibleTo(&holder));
  holder.setOpen(true);
  EXPECT_EQ(holder.sizeHint().height(), 120);
  EXPECT_EQ(holder.animation()->state(), QAbstractAnimation::Stopped);
}

TEST_F(KitContainersTest, SizeTransitionRunsTwoHundredMillisecondsWhileAnimating) {
  MotionPreference::instance().setOverride(true);
  SizeTransition holder(fixedContent(100), window.get());
  holder.show();
  holder.setOpen(false);
  QVariantAnimation* animation = holder.animation();
  ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
  EXPECT_EQ(animation->duration(), SizeTransition::kDurationMs);
  animation->setCurrentTime(SizeTransition::kDurationMs / 2);
  // Halfway through, the height need only lie strictly between the ends, which leaves the curve
  // free.
  EXPECT_GT(holder.sizeHint().height(), 0);
  EXPECT_LT(holder.sizeHint().height(), 100);
  // Setting the clock to the full duration finishes the run, and only then must the content be
  // hidden.
  animation->setCurrentTime(SizeTransition::kDurationMs);
  EXPECT_EQ(holder.sizeHint().height(), 0);
  EXPECT_FALSE(holder.content()->isVisibleTo(&holder));

  // A content that grows while open is followed.
  holder.setOpen(true);
  animation->setCurrentTime(SizeTransition::kDurationMs);
  EXPECT_EQ(holder.sizeHint().height(), 100);
  holder.content()->setFixedHeight(160);
  // The holder learns of the new height through posted events, so they must be handled before the
  // clock is moved. The step to the end then finishes any run from 100 to 160.
  testing::processPostedEvents();
  animation->setCurrentTime(SizeTransition::kDurationMs);
  EXPECT_EQ(holder.sizeHint().height(), 160);
}

TEST_F(KitContainersTest, ExpandableTileOpensByClickOrKey) {
  auto* tile = new ExpandableTile(QStringLiteral("Similar photos"), fixedContent(90), window.get());
  tile->setSubtitle(QStringLiteral("How alike photos must be"));
  tile->resize(360, tile->sizeHint().height());
  tile->show();
  QSignalSpy changes(tile, &ExpandableTile::expandedChanged);
  EXPECT_FALSE(tile->isExpanded());
  // Taken while closed, as the base for the open height: the header's room plus the 90 of the
  // content.
  const int closedHeight = tile->sizeHint().height();
  QTest::mouseClick(tile->header(), Qt::LeftButton);
  EXPECT_TRUE(tile->isExpanded());
  EXPECT_EQ(tile->sizeHint().height(), closedHeight + 90);
  tile->header()->setFocus();
  QTest::keyClick(tile->header(), Qt::Key_Space);
  EXPECT_FALSE(tile->isExpanded());
  tile->setExpanded(false);  // no change, no signal
  // One signal for opening and one for closing. It is an ASSERT because the next line reads the
  // first of them.
  ASSERT_EQ(changes.count(), 2);
  EXPECT_TRUE(changes.at(0).at(0).toBool());
}

TEST_F(KitContainersTest, CrossFadeDissolvesTheOldPageOnlyWhileAnimating) {
  auto* pages = new CrossFade(window.get());
  auto* first = new QLabel(QStringLiteral("first"));
  auto* second = new QLabel(QStringLiteral("second"));
  pages->addWidget(first);
  pages->addWidget(second);
  pages->resize(200, 100);
  pages->show();
  pages->fadeTo(second);
  EXPECT_EQ(pages->currentWidget(), second);
  // With animations off the page is swapped directly and no overlay is created.
  EXPECT_EQ(pages->findChild<FadeOverlay*>(), nullptr);

  MotionPreference::instance().setOverride(true);
  pages->fadeToIndex(0);
  // The new page is current from the start of the fade; the overlay only accompanies the change.
  EXPECT_EQ(pages->currentWidget(), first);
  auto* overlay = pages->findChild<FadeOverlay*>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->animation()->duration(), CrossFade::kDurationMs);
  pages->fadeTo(first);  // already shown: nothing new
  // A second fade would have added another overlay to the one still running.
  EXPECT_EQ(pages->findChildren<FadeOverlay*>().size(), 1);
}

}  // namespace
}  // namespace tovrin::app
