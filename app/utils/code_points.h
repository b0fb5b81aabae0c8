// Counting and cutting text by characters (Unicode code points), so that a cut never splits a
// character: a surrogate pair in a QString, or a multi-byte sequence in UTF-8, stays whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tovrin::app {

// The number of code points of `text`; a lone surrogate counts as one.
qsizetype codePointCount(QStringView text);
// The number of code points of the UTF-8 bytes `utf8`: the bytes that do not continue a
// sequence.
qsizetype codePointCount(QByteArrayView utf8);

// The first `count` code points of `text` (all of it when it is shorter).
QString leftCodePoints(const QString& text, qsizetype count);
// The bytes of the first `count` code points of the UTF-8 bytes `utf8`.
QByteArray leftCodePoints(const QByteArray& utf8, qsizetype count);

}  // namespace tovrin::app
