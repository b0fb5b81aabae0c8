// Icons by name ("delete", "restore", "check_circle") from the Material icon font that App
// ships (Debian's fonts-material-design-icons-iconfont, cmake/Fonts.cmake), drawn as glyphs
// so that they take any colour and size. The names are those of the font's own table.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringView>
#include <optional>

namespace tovrin::app {

inline const QString kIconFontFamily = QStringLiteral("Material Icons");

// The code point of the icon `name`, none for a name the font does not have. The table is
// read from the shipped name file on first use. UI thread.
std::optional<char32_t> iconCodepoint(QStringView name);

// The icon's glyph as text for the icon font; empty for an unknown name.
QString iconGlyph(QStringView name);

// The icon font with glyphs `pixelSize` pixels high (loads the shipped fonts first).
QFont iconFont(int pixelSize);

// The icon drawn in `colour`, `pixelSize` square at `devicePixelRatio`; a null pixmap for an
// unknown name.
QPixmap iconPixmap(QStringView name, int pixelSize, const QColor& colour, qreal devicePixelRatio = 1.0);

}  // namespace tovrin::app
