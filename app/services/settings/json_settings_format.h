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
//
// A file longer than kMaxJsonSettingsBytes, or nested deeper than kMaxJsonSettingsDepth, is
// not read: the settings and the services' keys need a few kilobytes and two levels, and a
// file beyond that is damaged (or made to hurt), so converting or rewriting it must not cost
// the start-up its stack, its time or its memory.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <optional>

class QIODevice;

namespace tovrin::app {

constexpr qsizetype kMaxJsonSettingsBytes = qsizetype(1) << 20;
// Containers nested in one another, the top-level object counting one: a list in it is two.
constexpr int kMaxJsonSettingsDepth = 16;

// The registered QSettings format of these files; registers it at the first call.
// Thread-safe.
QSettings::Format jsonSettingsFormat();

// The entries of a preferences file; nullopt when `bytes` are no JSON object (broken JSON,
// another JSON value, text that is not UTF-8) or beyond the bounds above. Thread-safe.
std::optional<QSettings::SettingsMap> parseJsonSettings(const QByteArray& bytes);

// The bytes of a preferences file from `device`, at most one beyond kMaxJsonSettingsBytes
// (enough for parseJsonSettings to refuse a longer file without reading all of it).
QByteArray readJsonSettingsBytes(QIODevice& device);

// The file text of `entries`, indented; nullopt when a value has no form in the format
// (a date, a byte array, ...) or the text would be longer than a file that is read back.
// Thread-safe.
std::optional<QByteArray> serializeJsonSettings(const QSettings::SettingsMap& entries);

}  // namespace tovrin::app
