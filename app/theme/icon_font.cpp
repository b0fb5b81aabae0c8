/*
 * Turns an icon name into a code point, then into text, then into a drawn pixmap. The name table
 * is parsed once from a resource and kept for the process. An unknown name passes through as none,
 * an empty string and finally a null pixmap, so callers need to test only the result they use.
 */
#include "theme/icon_font.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

#include "theme/app_fonts.h"

namespace tovrin::app {

namespace {

// The name file is a SCSS map, one entry a line: `	"check_circle": e86c,`.
QHash<QString, char32_t> readIconNames() {
  QHash<QString, char32_t> names;
  QFile file(QStringLiteral(":/tovrin/fonts/material_icon_names.scss"));
  // Without the file the table is empty, and since the result is kept, each name then stays
  // unknown for the whole run.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return names;
  static const QRegularExpression entry(QStringLiteral("^\\s*\"([a-z0-9_]+)\":\\s*([0-9a-f]{4,6}),?\\s*$"));
  while (!file.atEnd()) {
    const QRegularExpressionMatch match = entry.match(QString::fromUtf8(file.readLine()));
    // Lines of any other form, such as the map's opening and closing, are skipped. For the entry
    // above, the captures are check_circle and e86c, stored as 59500.
    if (match.hasMatch()) names.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
  }
  return names;
}

}  // namespace

std::optional<char32_t> iconCodepoint(QStringView name) {
  static const QHash<QString, char32_t> names = readIconNames();
  const auto found = names.constFind(name.toString());
  if (found == names.constEnd()) return std::nullopt;
  return *found;
}

QString iconGlyph(QStringView name) {
  const auto codepoint = iconCodepoint(name);
  if (!codepoint) return {};
  // Goes through UTF-32 because a code point above ffff takes two QChars, so the glyph's length
  // need not be 1.
  const char32_t text[] = {*codepoint};
  return QString::fromUcs4(text, 1);
}

QFont iconFont(int pixelSize) {
  loadAppFonts();
  QFont font(kIconFontFamily);
  font.setPixelSize(pixelSize);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QPixmap iconPixmap(QStringView name, int pixelSize, const QColor& colour, qreal devicePixelRatio) {
  const QString glyph = iconGlyph(name);
  if (glyph.isEmpty() || pixelSize <= 0) return {};
  // Sized in device pixels: 24 at a ratio of 1.5 gives 36 by 36. With the ratio set on the pixmap,
  // the painter below works in logical pixels, so the font and the rectangle keep the plain
  // pixelSize.
  QPixmap pixmap(QSize(pixelSize, pixelSize) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(iconFont(pixelSize));
  painter.setPen(colour);
  painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph);
  return pixmap;
}

}  // namespace tovrin::app
