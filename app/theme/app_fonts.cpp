/*
 * Registers the shipped fonts once and builds fonts that name the whole fallback list, so glyphs
 * missing from the first family can come from a later one.
 */
#include "theme/app_fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace tovrin::app {

const QStringList& appFontFamilies() {
  static const QStringList families{
      kAppFontFamily,
      QStringLiteral("Microsoft YaHei"),
      QStringLiteral("PingFang SC"),
      QStringLiteral("Noto Sans CJK SC"),
      QStringLiteral("Noto Sans SC"),
      QStringLiteral("Yu Gothic"),
      QStringLiteral("Meiryo"),
      QStringLiteral("MS Gothic"),
      QStringLiteral("Hiragino Sans"),
      QStringLiteral("Noto Sans CJK JP"),
      QStringLiteral("Noto Sans JP"),
      QStringLiteral("Malgun Gothic"),
      QStringLiteral("Apple SD Gothic Neo"),
      QStringLiteral("Noto Sans CJK KR"),
      QStringLiteral("Noto Sans KR"),
      QStringLiteral("Segoe UI"),
      QStringLiteral("Arial"),
      QStringLiteral("Noto Sans"),
  };
  return families;
}

bool loadAppFonts() {
  // The static makes the first answer final: it is not checked again, even if it was false.
  static const bool loaded = [] {
    const QDir folder(QStringLiteral(":/tovrin/fonts"));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
      QFontDatabase::addApplicationFont(folder.filePath(name));
    }
    // A file that fails to register is passed over; only the family's presence counts, so a copy
    // installed on the system also gives true.
    return QFontDatabase::hasFamily(kAppFontFamily);
  }();
  return loaded;
}

QFont appFont(int pixelSize, QFont::Weight weight) {
  QFont font;
  font.setFamilies(appFontFamilies());
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

}  // namespace tovrin::app
