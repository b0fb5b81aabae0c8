// The swipe card's display image: a large source is scaled down to the target off the UI
// thread, and an image that goes while its scaling still runs is simply dropped (the scaling's
// end must not reach for it).
#include "widgets/swipe_card/card_display_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QThreadPool>
#include <memory>

#include "utils/background_pool.h"

namespace tovrin::testing {
namespace {

QImage filledImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return image;
}

TEST(CardDisplayImageTest, ALargeSourceIsScaledToFitTheTarget) {
  app::CardDisplayImage image;
  QSignalSpy ready(&image, &app::CardDisplayImage::displayChanged);
  image.setTargetSize(QSize(200, 200));
  image.setSource(filledImage(QSize(1600, 800)));
  ASSERT_TRUE(image.isScaling());
  ASSERT_TRUE(ready.wait(5000));
  EXPECT_FALSE(image.isScaling());
  EXPECT_EQ(image.display().size(), QSize(200, 100));
}

TEST(CardDisplayImageTest, AnImageThatGoesWhileItsScalingRunsIsDropped) {
  for (int round = 0; round < 20; ++round) {
    auto image = std::make_unique<app::CardDisplayImage>();
    image->setTargetSize(QSize(64, 64));
    image->setSource(filledImage(QSize(2000, 2000)));
    ASSERT_TRUE(image->isScaling());
    image.reset();
  }
  app::backgroundPool().waitForDone();
  QCoreApplication::processEvents();
  SUCCEED();  // the scalings' ends found nothing to touch (checked builds abort otherwise)
}

}  // namespace
}  // namespace tovrin::testing
