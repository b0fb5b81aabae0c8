// Reading the arguments of the host channels' calls. Each reader gives nothing when the
// arguments are not a map or the key is missing or of another type, which the channels
// answer with their argument error.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace tovrin::host {

// The text under `key`.
std::optional<QString> textArgument(const QVariant& arguments, const QString& key);
// The list of texts under `key` (every element a text).
std::optional<QStringList> textListArgument(const QVariant& arguments, const QString& key);
// The list of maps under `key` (every element a map).
std::optional<QVariantList> mapListArgument(const QVariant& arguments, const QString& key);
// The boolean under `key`; false when missing or of another type.
bool flagArgument(const QVariant& arguments, const QString& key);
// The whole number under `key` (a 32- or 64-bit integer; a double does not count).
std::optional<qint64> integerArgument(const QVariant& arguments, const QString& key);

}  // namespace tovrin::host
