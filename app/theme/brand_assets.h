// The application's own images: its icon and its wordmark in white (for dark backgrounds)
// and in ink (for light ones), SVG files compiled into App (app/assets/) and drawn with QtSvg
// at any size.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tovrin::app {

enum class BrandAsset { appIcon, wordmarkWhite, wordmarkInk };

// The asset's name in the bundle, "assets/branding/app_icon.svg" and so on.
QString brandAssetName(BrandAsset asset);

// Its path among the resources compiled into App, ":/assets/branding/app_icon.svg" and so on,
// for a QSvgRenderer kept by a view that draws it on every frame.
QString brandAssetResource(BrandAsset asset);

// The asset drawn to fit `size` (its proportions kept, centred, the rest transparent) at
// `devicePixelRatio`; a null pixmap when the image cannot be read. UI thread.
QPixmap renderBrandAsset(BrandAsset asset, QSize size, qreal devicePixelRatio = 1.0);

}  // namespace tovrin::app
