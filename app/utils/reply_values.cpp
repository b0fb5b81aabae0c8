/*
 * Turns loosely typed reply values into typed ones. The readers check the stored type before
 * converting, because QVariant's own conversions would quietly turn the text "12" into 12 or a
 * mismatch into zero. Optional readers take a missing or null value as nullopt and throw
 * ReplyFormatError for a wrong type; the required ones build on them and also throw when there is
 * no value.
 */
#include "utils/reply_values.h"

#include <QMetaType>
#include <limits>

namespace tovrin::app {

namespace {

// Marked noreturn so that listOrEmpty can end with this call and no return value.
[[noreturn]] void wrongType(const QString& key, const char* expected) {
  throw ReplyFormatError(
      QStringLiteral("reply value \"%1\" is not %2").arg(key, QLatin1String(expected)).toStdString());
}

}  // namespace

// QVariantMap::value gives an invalid QVariant for a missing key, while an explicit null has the
// type Nullptr; both count as null.
bool isNullValue(const QVariant& value) { return !value.isValid() || value.typeId() == QMetaType::Nullptr; }

// Goes by the stored type alone: 3.0, true and "3" all give nullopt.
std::optional<qint64> wholeNumberOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
      return value.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      // The largest qint64 is 9223372036854775807; one more would come out negative, so it is
      // refused like a wrong type.
      if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
      return value.toLongLong();
    default:
      return std::nullopt;
  }
}

std::optional<qint64> optionalWholeNumber(const QVariantMap& map, const QString& key) {
  const QVariant value = map.value(key);
  if (isNullValue(value)) return std::nullopt;
  const std::optional<qint64> number = wholeNumberOf(value);
  if (!number) wrongType(key, "a whole number");
  return number;
}

std::optional<QString> optionalText(const QVariantMap& map, const QString& key) {
  const QVariant value = map.value(key);
  if (isNullValue(value)) return std::nullopt;
  if (value.typeId() != QMetaType::QString) wrongType(key, "a text");
  return value.toString();
}

std::optional<bool> optionalBool(const QVariantMap& map, const QString& key) {
  const QVariant value = map.value(key);
  if (isNullValue(value)) return std::nullopt;
  if (value.typeId() != QMetaType::Bool) wrongType(key, "a boolean");
  return value.toBool();
}

qint64 requiredWholeNumber(const QVariantMap& map, const QString& key) {
  const std::optional<qint64> number = optionalWholeNumber(map, key);
  // Reached only for a missing or null value, as a wrong type has already thrown in
  // optionalWholeNumber.
  if (!number) wrongType(key, "a whole number");
  return *number;
}

QString requiredText(const QVariantMap& map, const QString& key) {
  const std::optional<QString> text = optionalText(map, key);
  if (!text) wrongType(key, "a text");
  return *text;
}

std::optional<QByteArray> optionalBytes(const QVariant& reply, const QString& what) {
  if (isNullValue(reply)) return std::nullopt;
  if (reply.typeId() != QMetaType::QByteArray) wrongType(what, "bytes");
  return reply.toByteArray();
}

QVariantList listOrEmpty(const QVariant& reply, const QString& what) {
  if (isNullValue(reply)) return {};
  if (reply.typeId() == QMetaType::QVariantList) return reply.toList();
  // A QStringList has a type of its own; the detour through QVariant gives a list whose elements
  // each hold a QString.
  if (reply.typeId() == QMetaType::QStringList) return QVariant(reply.toStringList()).toList();
  wrongType(what, "a list");
}

QVariantMap mapElement(const QVariant& element, const QString& what) {
  // A null element is refused too, since this reader has no result that stands for absence.
  if (element.typeId() != QMetaType::QVariantMap) wrongType(what, "a map");
  return element.toMap();
}

}  // namespace tovrin::app
