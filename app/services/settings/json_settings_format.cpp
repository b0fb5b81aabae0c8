/*
 * Lets QSettings keep its entries as one JSON object. Reading takes a bounded number of bytes,
 * parses them under a depth limit and converts each top-level member to a QVariant; writing
 * converts every entry back before the device is touched. Failure travels as an empty optional
 * through the helpers and becomes the false that QSettings receives. Both directions apply the
 * same size limit.
 */
#include "services/settings/json_settings_format.h"

#include <QIODevice>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace tovrin::app {

namespace {

using Json = nlohmann::json;

QString fromJsonText(const std::string& text) { return QString::fromStdString(text); }

QVariant toVariant(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return qlonglong(value.get<int64_t>());
    // The parser gives integers without a minus sign as unsigned, so a plain 3 arrives here and
    // becomes a qlonglong like a negative number. Values above the qlonglong maximum become
    // doubles and may lose their last digits.
    case Json::value_t::number_unsigned: {
      const uint64_t number = value.get<uint64_t>();
      if (number <= uint64_t(std::numeric_limits<qlonglong>::max())) return qlonglong(number);
      return double(number);
    }
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::string:
      return fromJsonText(value.get_ref<const std::string&>());
    case Json::value_t::array: {
      // True for an empty array as well, which therefore becomes an empty QStringList and not a
      // QVariantList.
      const bool allTexts = std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
      if (allTexts) {
        QStringList texts;
        texts.reserve(qsizetype(value.size()));
        for (const Json& item : value) texts << fromJsonText(item.get_ref<const std::string&>());
        return texts;
      }
      QVariantList items;
      items.reserve(qsizetype(value.size()));
      for (const Json& item : value) items << toVariant(item);
      return items;
    }
    case Json::value_t::object: {
      QVariantMap entries;
      for (const auto& [key, item] : value.items()) entries.insert(fromJsonText(key), toVariant(item));
      return entries;
    }
    default:
      // A JSON null ends here as an invalid QVariant, which toJson turns into null again.
      return {};
  }
}

// An empty optional means a type with no JSON form here, which differs from a JSON null. One such
// value inside a list or map makes the whole conversion fail instead of being left out.
std::optional<Json> toJson(const QVariant& value) {
  if (!value.isValid()) return Json(nullptr);
  switch (value.typeId()) {
    case QMetaType::Nullptr:
      return Json(nullptr);
    case QMetaType::Bool:
      return Json(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
      return Json(int64_t(value.toLongLong()));
    case QMetaType::Double: {
      const double number = value.toDouble();
      // nlohmann writes a float that is a whole number with ".0", so it reads back as a double.
      return std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    case QMetaType::QString:
      return Json(value.toString().toStdString());
    case QMetaType::QStringList: {
      Json texts = Json::array();
      for (const QString& text : value.toStringList()) texts.push_back(text.toStdString());
      return texts;
    }
    case QMetaType::QVariantList: {
      Json items = Json::array();
      for (const QVariant& item : value.toList()) {
        std::optional<Json> converted = toJson(item);
        if (!converted) return std::nullopt;
        items.push_back(std::move(*converted));
      }
      return items;
    }
    case QMetaType::QVariantMap: {
      Json entries = Json::object();
      const QVariantMap map = value.toMap();
      for (auto it = map.cbegin(); it != map.cend(); ++it) {
        std::optional<Json> converted = toJson(it.value());
        if (!converted) return std::nullopt;
        entries[it.key().toStdString()] = std::move(*converted);
      }
      return entries;
    }
    default:
      return std::nullopt;
  }
}

bool readFile(QIODevice& device, QSettings::SettingsMap& entries) {
  std::optional<QSettings::SettingsMap> parsed = parseJsonSettings(readJsonSettingsBytes(device));
  if (!parsed) return false;
  entries = std::move(*parsed);
  return true;
}

bool writeFile(QIODevice& device, const QSettings::SettingsMap& entries) {
  const std::optional<QByteArray> text = serializeJsonSettings(entries);
  // Nothing is written when the entries cannot be converted, and a write that took only some of
  // the bytes counts as failed.
  return text && device.write(*text) == text->size();
}

}  // namespace

QSettings::Format jsonSettingsFormat() {
  // registerFormat hands out a new format at every call; the static makes it run once, so all
  // callers share one.
  static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readFile, writeFile);
  return format;
}

std::optional<QSettings::SettingsMap> parseJsonSettings(const QByteArray& bytes) {
  if (bytes.size() > kMaxJsonSettingsBytes) return std::nullopt;
  // The parser itself keeps its nesting on the heap; what is deeper than the bound is dropped
  // as it is read, so the conversion below never recurses beyond it.
  bool tooDeep = false;
  const Json::parser_callback_t withinDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    // The outermost container opens at depth 0, so exactly kMaxJsonSettingsDepth nested levels are
    // accepted. Once `tooDeep` is set, everything after it is refused too.
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonSettingsDepth) tooDeep = true;
    return !tooDeep;
  };
  // No exceptions: a parse error gives a discarded value.
  const Json document = Json::parse(bytes.cbegin(), bytes.cend(), withinDepth, false);
  // The object test also covers the discarded value of a parse error, so empty input gives
  // nullopt, not an empty map.
  if (tooDeep || !document.is_object()) return std::nullopt;
  QSettings::SettingsMap entries;
  for (const auto& [key, value] : document.items()) entries.insert(fromJsonText(key), toVariant(value));
  return entries;
}

// Asks for one byte beyond the limit, so that parseJsonSettings can tell a file that is too long
// from one exactly at the limit.
QByteArray readJsonSettingsBytes(QIODevice& device) { return device.read(kMaxJsonSettingsBytes + 1); }

std::optional<QByteArray> serializeJsonSettings(const QSettings::SettingsMap& entries) {
  Json document = Json::object();
  for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
    std::optional<Json> value = toJson(it.value());
    if (!value) return std::nullopt;
    document[it.key().toStdString()] = std::move(*value);
  }
  const std::string text = document.dump(2) + "\n";
  // The closing newline counts towards the limit, so text accepted here is not refused for its
  // size when read back.
  if (text.size() > size_t(kMaxJsonSettingsBytes)) return std::nullopt;
  return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace tovrin::app
