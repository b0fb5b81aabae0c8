// The values a method channel carries: those of the standard method codec, held in a
// QVariant. Anything else (a QObject pointer, a date, a colour) has no form on the wire and
// is refused where it enters a channel.
#pragma once

#include <QVariant>

namespace tovrin::platform {

// True when `value` is a codec value: null (an invalid QVariant or nullptr), bool, a 32- or
// 64-bit integer, double, QString, QByteArray, QStringList, or a QVariantList or QVariantMap
// whose items are codec values. Recursive; thread-safe.
bool isCodecValue(const QVariant& value);

}  // namespace tovrin::platform
