// Kept cuts answer what a fresh cut answers: the same text in another font or at another width
// is cut anew, and the answers stay right after the store starts afresh.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <vector>

#include "theme/type_scale.h"
#include "widgets/review_grid/elided_texts.h"

namespace tovrin::app {
namespace {

QString freshCut(const QFont& font, const QString& text, double width) {
  return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

QFont bold(QFont font) {
  font.setWeight(QFont::DemiBold);
  return font;
}

TEST(ElidedTextsTest, KeptCutsEqualFreshOnesAcrossFontsAndWidths) {
  const QFont small = textFont(TextStyle::bodySmall);
  const std::vector<QFont> fonts = {small, bold(small), textFont(TextStyle::titleSmall)};
  const std::vector<QString> texts = {QString(), QStringLiteral("IMG_0001.jpg"),
                                      QStringLiteral("JPG · 3.1 MB · Mar 7, 2024 09:05"),
                                      QStringLiteral("/home/user/Pictures/2024/holiday/a rather long folder name")};
  const std::vector<double> widths = {0, 12.5, 60, 140.25, 2000};
  ElidedTexts kept;
  // Twice over: the second round answers from what the first kept.
  for (int round = 0; round < 2; ++round) {
    for (const QFont& font : fonts) {
      for (const QString& text : texts) {
        for (const double width : widths) {
          EXPECT_EQ(kept.cut(font, text, width), freshCut(font, text, width))
              << "round " << round << ", " << text.toStdString() << " at " << width;
        }
      }
    }
  }
}

TEST(ElidedTextsTest, AnswersStayRightPastTheBound) {
  const QFont font = textFont(TextStyle::bodySmall);
  ElidedTexts kept;
  const auto text = [](qsizetype i) { return QStringLiteral("photo_%1_with_a_long_name.jpg").arg(i); };
  for (qsizetype i = 0; i < ElidedTexts::kKept + 10; ++i) {
    ASSERT_EQ(kept.cut(font, text(i), 80), freshCut(font, text(i), 80)) << i;
  }
  for (const qsizetype i : {qsizetype(0), ElidedTexts::kKept - 1, ElidedTexts::kKept + 9}) {
    EXPECT_EQ(kept.cut(font, text(i), 80), freshCut(font, text(i), 80)) << i;
    EXPECT_EQ(kept.cut(font, text(i), 400), freshCut(font, text(i), 400)) << i;
  }
}

}  // namespace
}  // namespace tovrin::app
