/*
 * Pulls typed values out of a call's arguments, which arrive as one loosely typed QVariant. The
 * readers share one lookup, which turns a non-map or a missing key into nothing, and then compare
 * the stored type before they convert. That order matters because QVariant converts leniently and
 * would turn the number 5 into the text "5".
 */
#include "host/channel_arguments.h"

#include <algorithm>

namespace tovrin::host {

namespace {

bool isMap(const QVariant& value) { return value.typeId() == QMetaType::QVariantMap; }
bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

// The value under `key` of `arguments`, when they are a map holding it.
std::optional<QVariant> entry(const QVariant& arguments, const QString& key) {
  if (!isMap(arguments)) return std::nullopt;
  // Held in a local because the iterator points into it; the value is copied out before the map
  // goes.
  const QVariantMap map = arguments.toMap();
  const auto found = map.constFind(key);
  if (found == map.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace

std::optional<QString> textArgument(const QVariant& arguments, const QString& key) {
  const std::optional<QVariant> value = entry(arguments, key);
  if (!value || !isText(*value)) return std::nullopt;
  return value->toString();
}

std::optional<QStringList> textListArgument(const QVariant& arguments, const QString& key) {
  const std::optional<QVariant> value = entry(arguments, key);
  if (!value) return std::nullopt;
  if (value->typeId() == QMetaType::QStringList) return value->toStringList();
  if (value->typeId() != QMetaType::QVariantList) return std::nullopt;
  const QVariantList list = value->toList();
  // One element of another type rejects the whole list, while an empty list passes.
  if (!std::all_of(list.cbegin(), list.cend(), isText)) return std::nullopt;
  return value->toStringList();
}

std::optional<QVariantList> mapListArgument(const QVariant& arguments, const QString& key) {
  const std::optional<QVariant> value = entry(arguments, key);
  if (!value || value->typeId() != QMetaType::QVariantList) return std::nullopt;
  QVariantList list = value->toList();
  if (!std::all_of(list.cbegin(), list.cend(), isMap)) return std::nullopt;
  return list;
}

bool flagArgument(const QVariant& arguments, const QString& key) {
  const std::optional<QVariant> value = entry(arguments, key);
  return value && value->typeId() == QMetaType::Bool && value->toBool();
}

std::optional<qint64> integerArgument(const QVariant& arguments, const QString& key) {
  const std::optional<QVariant> value = entry(arguments, key);
  // The text "12" and the double 12.0 both give nothing here, although toLongLong could convert
  // them.
  if (!value || (value->typeId() != QMetaType::Int && value->typeId() != QMetaType::LongLong)) return std::nullopt;
  return value->toLongLong();
}

}  // namespace tovrin::host
