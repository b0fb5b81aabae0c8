// The format badge of a photo file: its extension in upper case.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tovrin::app {

// The text after the last point of the path's last non-empty component ("/" separated), in
// upper case: "IMG_1.heic" gives "HEIC", "a.tar.gz" "GZ". A component without a point, one
// whose only point is its first character (".hidden"), ".." and a path without any
// non-empty component give nullopt; a component ending with a point gives "". Thread-safe.
std::optional<QString> fileFormatLabel(QStringView path);

}  // namespace tovrin::app
