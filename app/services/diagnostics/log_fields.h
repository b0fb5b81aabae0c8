// The fields of one diagnostics log line: named values in the caller's order (a QVariantMap
// would sort them), with the small map operations the log needs.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace tovrin::app {

// Fields of one log line, kept in the caller's order.
using LogFields = QList<std::pair<QString, QVariant>>;

// Sets `key` to `value`: in place when the key is present (it keeps its position), else
// appended. Linear in the number of fields, which is small.
inline void setField(LogFields& fields, const QString& key, const QVariant& value) {
  for (auto& field : fields) {
    if (field.first == key) {
      field.second = value;
      return;
    }
  }
  fields.append({key, value});
}

// The value of `key`, or an invalid QVariant (null) when it is absent.
inline QVariant fieldValue(const LogFields& fields, const QString& key) {
  for (const auto& field : fields) {
    if (field.first == key) return field.second;
  }
  return {};
}

}  // namespace tovrin::app
