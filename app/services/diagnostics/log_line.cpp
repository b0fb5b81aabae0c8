/*
 * Builds one log line as bytes. formatLogLine passes the head and fields to encodeLine, which
 * cleans the fields, gives each value its JSON form, dumps the object and cuts the text when it is
 * too long. A number without a JSON form makes encodeLine return nothing and a failure makes it
 * throw; both lead to the short fallback line. Cleaning, text forms and JSON conversion sort
 * values through the same kindOf, so they agree on which values stay typed and which become text.
 */
#include "services/diagnostics/log_line.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "utils/code_points.h"

namespace tovrin::app {

namespace {

using Json = nlohmann::ordered_json;

enum class ValueKind { null, boolean, signedInteger, unsignedInteger, floating, other };

ValueKind kindOf(const QVariant& value) {
  // Only a variant without a value is null here. One that holds a null QString is still valid, so
  // it counts as other and is logged as empty text.
  if (!value.isValid()) return ValueKind::null;
  switch (value.typeId()) {
    case QMetaType::Nullptr:
      return ValueKind::null;
    case QMetaType::Bool:
      return ValueKind::boolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return ValueKind::signedInteger;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return ValueKind::unsignedInteger;
    case QMetaType::Float:
    case QMetaType::Double:
      return ValueKind::floating;
    // Text, lists, maps, dates and custom types end here; cleanLogFields turns them into text
    // before they reach the JSON.
    default:
      return ValueKind::other;
  }
}

QString numberText(double number) {
  if (std::isnan(number)) return QStringLiteral("NaN");
  if (std::isinf(number)) return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // Gives the fewest digits that read back as the same double, so 0.1 is written as "0.1" and not
  // with a tail of rounding digits.
  return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Each item goes back through logTextForm, so nested lists and maps work at any depth. Text inside
// is not quoted: the items "a" and 1 give [a, 1].
QString listText(const QVariantList& items) {
  QStringList parts;
  parts.reserve(items.size());
  for (const QVariant& item : items) parts.append(logTextForm(item));
  return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Serves both QVariantMap, which yields its entries sorted by key, and QVariantHash, whose order
// is unspecified and may differ between runs.
template <typename Map>
QString mapText(const Map& map) {
  QStringList parts;
  parts.reserve(map.size());
  for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
    parts.append(entry.key() + QStringLiteral(": ") + logTextForm(entry.value()));
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString otherText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
      return listText(value.toList());
    case QMetaType::QVariantMap:
      return mapText(value.toMap());
    case QMetaType::QVariantHash:
      return mapText(value.toHash());
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDateTime:
      return value.toDateTime().toString(Qt::ISODateWithMs);
    default:
      // A type that Qt cannot convert to text still leaves a trace in the log: its type name in
      // angle brackets, in place of its value.
      if (value.canConvert<QString>()) return value.toString();
      return QLatin1Char('<') + QString::fromLatin1(value.typeName()) + QLatin1Char('>');
  }
}

std::string utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The JSON form of a cleaned value; nullopt for a number JSON cannot express.
std::optional<Json> jsonOf(const QVariant& value) {
  switch (kindOf(value)) {
    case ValueKind::null:
      return Json(nullptr);
    case ValueKind::boolean:
      return Json(value.toBool());
    case ValueKind::signedInteger:
      return Json(static_cast<int64_t>(value.toLongLong()));
    case ValueKind::unsignedInteger:
      // Kept apart from the signed case so that a value above the signed 64-bit maximum is not
      // written as a negative number.
      return Json(static_cast<uint64_t>(value.toULongLong()));
    case ValueKind::floating: {
      const double number = value.toDouble();
      // The JSON library would dump NaN or an infinity as null, which a reader could not tell from
      // a real null. Returning nothing makes the whole line fall back instead.
      if (!std::isfinite(number)) return std::nullopt;
      return Json(number);
    }
    case ValueKind::other:
      break;
  }
  // Cleaned fields hold only QString values under this kind, so toString loses nothing here.
  return Json(utf8(value.toString()));
}

Json headOf(const QString& timestamp, const LogLineHead& head) {
  // The ordered JSON type keeps insertion order, so the order of these assignments is the key
  // order of the line.
  Json line = Json::object();
  line["ts"] = utf8(timestamp);
  line["lvl"] = utf8(head.level);
  line["sid"] = utf8(head.sessionId);
  line["ev"] = utf8(head.event);
  return line;
}

// Compact UTF-8; text that is no valid UTF-8 has its faulty bytes replaced.
QByteArray encode(const Json& line) {
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The line of `fields`, or nullopt when one of them cannot be encoded.
std::optional<QByteArray> encodeLine(const QString& timestamp, const LogLineHead& head, const LogFields& fields) {
  Json line = headOf(timestamp, head);
  if (!fields.isEmpty()) {
    Json cleaned = Json::object();
    for (const auto& [key, value] : cleanLogFields(fields)) {
      std::optional<Json> json = jsonOf(value);
      if (!json) return std::nullopt;
      // When a key occurs twice in the fields, the later value replaces the earlier one and keeps
      // its position.
      cleaned[utf8(key)] = std::move(*json);
    }
    line["f"] = std::move(cleaned);
  }
  QByteArray text = encode(line);
  // Measured after encoding, so escapes and key names count too. A line of 3600 characters becomes
  // 3480 plus the 12 of the ending, 3492 in all and within the limit; one of exactly 3500 is left
  // whole.
  if (codePointCount(text) > kLogLineMaxCharacters)
    text = leftCodePoints(text, kLogLineCutCharacters) + QByteArray(kLogLineCutEnding);
  return text;
}

QByteArray encodeFailedLine(const QString& timestamp, const LogLineHead& head) {
  Json line = headOf(timestamp, head);
  // The inner pair starts with a string, so the nested braces build an object with one key and not
  // an array.
  line["f"] = Json{{"_encodeFailed", true}};
  return encode(line);
}

}  // namespace

QString logTextForm(const QVariant& value) {
  switch (kindOf(value)) {
    case ValueKind::null:
      return QStringLiteral("null");
    case ValueKind::boolean:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ValueKind::signedInteger:
      return QString::number(value.toLongLong());
    case ValueKind::unsignedInteger:
      return QString::number(value.toULongLong());
    case ValueKind::floating:
      return numberText(value.toDouble());
    case ValueKind::other:
      break;
  }
  return otherText(value);
}

LogFields cleanLogFields(const LogFields& fields) {
  LogFields cleaned;
  cleaned.reserve(fields.size());
  for (const auto& [key, value] : fields) {
    // NaN and the infinities also pass here unchanged; jsonOf is what turns them away.
    if (kindOf(value) != ValueKind::other) {
      cleaned.append({key, value});
      continue;
    }
    QString text = logTextForm(value);
    // A text of 400 characters stays whole; one of 401 becomes its first 400 and three dots, 403
    // in all.
    if (codePointCount(text) > kLogFieldMaxCharacters)
      text = leftCodePoints(text, kLogFieldMaxCharacters) + QStringLiteral("...");
    cleaned.append({key, text});
  }
  return cleaned;
}

QByteArray formatLogLine(const std::function<QString()>& timestamp, const LogLineHead& head, const LogFields& fields) {
  try {
    // The clock is called inside the try block, so an exception from it is caught as well.
    if (std::optional<QByteArray> line = encodeLine(timestamp(), head, fields)) return *line;
  } catch (const std::exception&) {
    // Building the line failed (out of memory): the fallback line stands for it.
  }
  try {
    return encodeFailedLine(timestamp(), head);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace tovrin::app
