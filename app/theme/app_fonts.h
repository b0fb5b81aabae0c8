// The application's typeface: "Host Grotesk", shipped inside App (cmake/Fonts.cmake), with
// the fallback families for glyphs it lacks (Chinese, Japanese and Korean come from Noto Sans
// CJK on this platform). Sizes are always in pixels, never points, so text keeps its size
// whatever the screen's dots per inch.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tovrin::app {

inline const QString kAppFontFamily = QStringLiteral("Host Grotesk");

// "Host Grotesk" followed by the 17 fallback families, in the order they are tried.
const QStringList& appFontFamilies();

// Registers the shipped font files with the font database; later calls do nothing. Answers
// whether "Host Grotesk" is available. Needs the QGuiApplication; UI thread.
bool loadAppFonts();

// The application's typeface at `pixelSize` and `weight`, with its fallbacks.
QFont appFont(int pixelSize, QFont::Weight weight = QFont::Normal);

}  // namespace tovrin::app
