// The application's images: each one in the bundle, drawn at the size asked with its
// proportions, the white wordmark light and the ink one dark, and the wordmarks the name alone
// (the app icon is the one mark beside them).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "theme/brand_assets.h"

namespace tovrin::app {
namespace {

struct Ink {
  int pixels = 0;
  double meanLightness = 0;
};

Ink inkOf(const QImage& image) {
  Ink ink;
  double lightness = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() < 200) continue;
      ++ink.pixels;
      lightness += pixel.lightnessF();
    }
  }
  ink.meanLightness = ink.pixels ? lightness / ink.pixels : 0;
  return ink;
}

TEST(BrandAssetsTest, EveryAssetIsInTheBundleUnderItsName) {
  const struct {
    BrandAsset asset;
    const char* name;
  } assets[] = {{BrandAsset::appIcon, "assets/branding/app_icon.svg"},
                {BrandAsset::wordmarkWhite, "assets/branding/wordmark_white.svg"},
                {BrandAsset::wordmarkInk, "assets/branding/wordmark_ink.svg"}};
  for (const auto& entry : assets) {
    EXPECT_EQ(brandAssetName(entry.asset), QString::fromLatin1(entry.name));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + QString::fromLatin1(entry.name))) << entry.name;
  }
}

TEST(BrandAssetsTest, IconFillsItsSquareAtEveryPixelRatio) {
  for (const qreal ratio : {1.0, 2.0}) {
    const QPixmap icon = renderBrandAsset(BrandAsset::appIcon, QSize(64, 64), ratio);
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.toImage();
    EXPECT_EQ(image.size(), QSize(64, 64) * ratio);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 8).alpha(), 255);  // drawn edge to edge
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);                                     // round corners
  }
  EXPECT_TRUE(renderBrandAsset(BrandAsset::appIcon, QSize()).isNull());
}

TEST(BrandAssetsTest, WordmarksKeepTheirProportionsAndInk) {
  // A square asks for more height than the wide wordmark takes: it is centred, bands left empty.
  const QImage white = renderBrandAsset(BrandAsset::wordmarkWhite, QSize(360, 360)).toImage();
  EXPECT_EQ(inkOf(white.copy(0, 0, 360, 100)).pixels, 0);
  const Ink whiteInk = inkOf(white.copy(90, 132, 270, 96));
  const Ink inkInk = inkOf(renderBrandAsset(BrandAsset::wordmarkInk, QSize(360, 96)).toImage().copy(90, 0, 270, 96));
  EXPECT_GT(whiteInk.pixels, 500);
  EXPECT_GT(inkInk.pixels, 500);
  EXPECT_GT(whiteInk.meanLightness, 0.95);
  EXPECT_LT(inkInk.meanLightness, 0.3);
}

TEST(BrandAssetsTest, WordmarksAreTheNameAloneWithNoMarkOfTheirOwn) {
  for (const BrandAsset wordmark : {BrandAsset::wordmarkWhite, BrandAsset::wordmarkInk}) {
    const QImage image = renderBrandAsset(wordmark, QSize(644, 280)).toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() >= 200 && pixel.hsvSaturationF() > 0.3) ++coloured;
      }
    }
    EXPECT_EQ(coloured, 0) << "a coloured glyph beside the name";
  }
}

}  // namespace
}  // namespace tovrin::app
