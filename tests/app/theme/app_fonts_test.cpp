// The shipped typeface, its fallbacks, the type scale in pixels, and icons by name.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "theme/app_fonts.h"
#include "theme/icon_font.h"
#include "theme/type_scale.h"

namespace tovrin::app {
namespace {

// How many pixels of `text` drawn in `font` are not white.
int inkedPixels(const QFont& font, const QString& text) {
  // This format has no transparency, so a pixel reads back as opaque white until something is
  // drawn on it.
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  painter.end();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The comparison adds 0 or 1. Grey pixels on smoothed edges count as inked too.
    for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
  }
  return inked;
}

TEST(AppFontsTest, ShippedTypefaceLoadsWithItsWeights) {
  // Stops the test on failure, since the checks below mean nothing without the fonts.
  ASSERT_TRUE(loadAppFonts());
  EXPECT_TRUE(loadAppFonts());  // a second call changes nothing
  for (const QFont::Weight weight : {QFont::Light, QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
    const QFontInfo info(appFont(14, weight));
    // QFontInfo reports the font that was really matched, while QFont would only repeat the
    // request. A weight that did not load would show up here as another family or weight.
    EXPECT_EQ(info.family(), kAppFontFamily) << weight;
    EXPECT_EQ(info.weight(), weight);
  }
  EXPECT_EQ(appFontFamilies().size(), 18);
  // The order matters, because Qt tries the families from first to last: the shipped typeface
  // leads and the general fallback closes the list.
  EXPECT_EQ(appFontFamilies().first(), kAppFontFamily);
  EXPECT_EQ(appFontFamilies().last(), QStringLiteral("Noto Sans"));
}

TEST(AppFontsTest, ChineseJapaneseAndKoreanFallBackToInstalledGlyphs) {
  ASSERT_TRUE(loadAppFonts());
  const QFont font = appFont(20);
  EXPECT_FALSE(QRawFont::fromFont(appFont(20)).supportsCharacter(U'写'));  // the main typeface lacks them
  // A missing glyph can be drawn as a box, which inks pixels as well, so the count below is backed
  // by a check that a family with these glyphs is installed.
  EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC")));
  for (const QString& text : {QStringLiteral("照片"), QStringLiteral("写真"), QStringLiteral("사진")}) {
    EXPECT_GT(inkedPixels(font, text), 40) << qPrintable(text);
  }
}

TEST(TypeScaleTest, StylesAreSetInPixelsOfTheScale) {
  ASSERT_TRUE(loadAppFonts());
  const struct {
    TextStyle style;
    int pixelSize;
    QFont::Weight weight;
  } cases[] = {
      {TextStyle::displayLarge, 57, QFont::Normal}, {TextStyle::headlineSmall, 24, QFont::Normal},
      {TextStyle::titleLarge, 22, QFont::Normal},   {TextStyle::titleMedium, 16, QFont::Medium},
      {TextStyle::titleSmall, 14, QFont::Medium},   {TextStyle::bodyLarge, 16, QFont::Normal},
      {TextStyle::bodyMedium, 14, QFont::Normal},   {TextStyle::bodySmall, 12, QFont::Normal},
      {TextStyle::labelLarge, 14, QFont::Medium},   {TextStyle::labelSmall, 11, QFont::Medium},
  };
  for (const auto& c : cases) {
    const QFont font = textFont(c.style);
    // The style is cast to a number so that a failure message can name it.
    EXPECT_EQ(font.pixelSize(), c.pixelSize) << static_cast<int>(c.style);
    EXPECT_EQ(font.pointSize(), -1);  // never points: the size holds on any screen
    EXPECT_EQ(font.weight(), c.weight);
    EXPECT_EQ(font.families(), appFontFamilies());
    // A line lower than its font size, say under 57 pixels for displayLarge, would crowd the text
    // of neighbouring lines.
    EXPECT_GE(textStyleMetrics(c.style).lineHeight, c.pixelSize);
  }
}

TEST(IconFontTest, NamesGiveGlyphsOfTheIconFont) {
  const struct {
    const char* name;
    char32_t codepoint;
  } known[] = {{"delete", 0xe872}, {"restore", 0xe8b3}, {"check_circle", 0xe86c}, {"close", 0xe5cd}, {"10k", 0xe951}};
  const QFontMetrics metrics(iconFont(24));
  EXPECT_EQ(QFontInfo(iconFont(24)).family(), kIconFontFamily);
  for (const auto& icon : known) {
    const auto codepoint = iconCodepoint(QString::fromLatin1(icon.name));
    ASSERT_TRUE(codepoint.has_value()) << icon.name;
    EXPECT_EQ(*codepoint, icon.codepoint) << icon.name;
    // The codepoint comes from the name lookup and the glyph from the font, so this check keeps
    // the two in step.
    EXPECT_TRUE(metrics.inFontUcs4(*codepoint)) << icon.name;
  }
  // Names match exactly: a capital letter or a trailing space is enough to miss. A miss gives no
  // codepoint, an empty glyph and a null pixmap, so callers can test for it.
  for (const char* unknown : {"", "no_such_icon", "Delete", "delete "}) {
    EXPECT_FALSE(iconCodepoint(QString::fromLatin1(unknown)).has_value()) << unknown;
    EXPECT_TRUE(iconGlyph(QString::fromLatin1(unknown)).isEmpty());
    EXPECT_TRUE(iconPixmap(QString::fromLatin1(unknown), 24, Qt::black).isNull());
  }
}

TEST(IconFontTest, PixmapDrawsTheGlyphInItsColourAndSize) {
  // The size is in logical pixels and the last argument is the device pixel ratio: 24 at 2.0 gives
  // an image of 48 by 48.
  const QImage image = iconPixmap(u"delete", 24, QColor(0xFF2D7EA2), 2.0).toImage();
  EXPECT_EQ(image.size(), QSize(48, 48));
  int inColour = 0, other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Transparent background is left out, so only what was drawn is sorted by colour. A pixel
      // counts as in colour when it is fully opaque and matches exactly, which excludes smoothed
      // edges.
      if (pixel.alpha() == 0) continue;
      (pixel.alpha() == 255 && pixel.rgb() == QColor(0xFF2D7EA2).rgb() ? inColour : other) += 1;
    }
  }
  EXPECT_GT(inColour, 100);  // a solid bin, not a box or a blank
  // The limit is 1,152 of 2,304 pixels; a filled square would reach the full number.
  EXPECT_LT(inColour, 48 * 48 / 2);
}

}  // namespace
}  // namespace tovrin::app
