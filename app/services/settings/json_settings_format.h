// The file format of the preferences store: one JSON object, key -> value, that keeps the
// type of every value (QSettings' own formats turn everything into text).
//
//   bool         <-> true / false
//   integer      <-> a number without fraction or exponent ("30"), read as qint64
//   double       <-> a number with a fraction or exponent ("0.5", "1.0"), read as double
//   text         <-> a string
//   string list  <-> an array of strings (read as QStringList, also when empty)
//   other lists and maps <-> arrays and objects; null <-> an invalid QVariant
//
// A double that is not finite has no JSON form and is written as null.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <optional>

namespace tovrin::app {

// The registered QSettings format of these files; registers it at the first call.
// Thread-safe.
QSettings::Format jsonSettingsFormat();

// The entries of a preferences file; nullopt when `bytes` are no JSON object (broken JSON,
// another JSON value, text that is not UTF-8). Thread-safe.
std::optional<QSettings::SettingsMap> parseJsonSettings(const QByteArray& bytes);

// The file text of `entries`, indented; nullopt when a value has no form in the format
// (a date, a byte array, ...). Thread-safe.
std::optional<QByteArray> serializeJsonSettings(const QSettings::SettingsMap& entries);

}  // namespace tovrin::app
