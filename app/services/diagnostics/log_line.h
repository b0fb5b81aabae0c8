// One line of the diagnostics log: a JSON object with the keys "ts", "lvl", "sid", "ev" and
// "f" in that order, "f" holding the event's cleaned fields in the caller's order (left out
// when there are none). The text is UTF-8 and stays valid UTF-8 whatever is cut from it.
//
// Lengths here are counted in characters (code points), never in bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

#include "services/diagnostics/log_fields.h"

namespace tovrin::app {

// A text field longer than this is cut to this many characters followed by "...".
inline constexpr qsizetype kLogFieldMaxCharacters = 400;
// A line longer than this is cut to kLogLineCutCharacters followed by kLogLineCutEnding.
inline constexpr qsizetype kLogLineMaxCharacters = 3500;
inline constexpr qsizetype kLogLineCutCharacters = 3480;
inline constexpr char kLogLineCutEnding[] = R"(...","_t":1})";

// The text form of a value that a log line does not keep as it is: text as itself, lists as
// "[a, b]", maps as "{k: v}", nulls as "null", numbers and booleans as JSON writes them.
QString logTextForm(const QVariant& value);

// The fields with the same keys in the same order: null (an invalid QVariant or nullptr),
// numbers and booleans stay; anything else becomes its text form, cut past
// kLogFieldMaxCharacters characters to those characters and "...".
LogFields cleanLogFields(const LogFields& fields);

// What identifies a line besides its time and fields.
struct LogLineHead {
  QString level;
  QString sessionId;
  QString event;
};

// The finished line, without its "\n": "ts" is `timestamp()`, "f" the cleaned `fields` unless
// they are empty, and a line over kLogLineMaxCharacters characters is cut (the cut text is
// not encoded again, so a cut line is no longer JSON). A field holding a number JSON cannot
// express (NaN, an infinity) gives the line {"ts", "lvl", "sid", "ev", "f":
// {"_encodeFailed": true}} instead, with `timestamp()` called again. Never throws; empty only
// when even that line cannot be built (out of memory).
QByteArray formatLogLine(const std::function<QString()>& timestamp, const LogLineHead& head, const LogFields& fields);

}  // namespace tovrin::app
