// The diagnostics log's line: key order, the cleaning of fields and its 400-character cut, the
// 3,500-character line cap, numbers JSON cannot express, error fields and condensed stacks.
// Lengths are characters (code points); the cuts never split one, so lines stay UTF-8.
#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QStringList>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/diagnostics/error_fields.h"
#include "services/diagnostics/log_line.h"
#include "support/log_home.h"
#include "utils/code_points.h"
#include "utils/utc_timestamp.h"

namespace tovrin::app {
namespace {

using testing::Json;
using testing::keysOf;

// A fixed text in place of the clock, so that whole lines can be compared byte for byte.
const QString kTimestamp = QStringLiteral("2026-03-01T08:05:09.042Z");
const LogLineHead kHead{QStringLiteral("info"), QStringLiteral("0123abcd"), QStringLiteral("something_happened")};
const QString kGrinning = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, 4 bytes in UTF-8
const QString kEAcute = QString::fromUtf8("\xC3\xA9");            // U+00E9, 2 bytes in UTF-8

// The clock goes in as a function because formatLogLine asks for the time itself, and may ask more
// than once. With time and head fixed, two lines from here differ by their fields alone.
QByteArray lineOf(const LogFields& fields) {
  return formatLogLine([] { return kTimestamp; }, kHead, fields);
}

Json parsed(const QByteArray& line) { return Json::parse(line.toStdString()); }

QString repeated(const QString& text, qsizetype times) { return text.repeated(times); }

TEST(LogLineTest, KeysInOrderAndFieldsInTheCallersOrder) {
  // "zeta" stands before "alpha" on purpose: a writer that sorted the field names would put
  // "alpha" first and fail. Json has to keep the order of the text as well, or keysOf would give
  // "ev" before "ts".
  const QByteArray line = lineOf({{"zeta", 1}, {"alpha", "two"}, {"mid", true}});
  const Json json = parsed(line);
  EXPECT_EQ(keysOf(json), (std::vector<std::string>{"ts", "lvl", "sid", "ev", "f"}));
  EXPECT_EQ(json["ts"], kTimestamp.toStdString());
  EXPECT_EQ(json["lvl"], "info");
  EXPECT_EQ(json["sid"], "0123abcd");
  EXPECT_EQ(json["ev"], "something_happened");
  EXPECT_EQ(keysOf(json["f"]), (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(LogLineTest, NoFieldsMeansNoFieldsKey) {
  // Compared as raw text, not parsed, so that it also fixes the compact form without spaces and
  // the absence of an empty "f" object.
  EXPECT_EQ(lineOf({}), QByteArray(R"({"ts":"2026-03-01T08:05:09.042Z","lvl":"info","sid":"0123abcd",)"
                                   R"("ev":"something_happened"})"));
}

TEST(LogLineTest, CleaningKeepsNullNumbersAndBooleansAndWritesTheRestAsText) {
  // Null, booleans and numbers keep their JSON type; lists, maps and bytes become one string. The
  // largest uint64, 18446744073709551615, fits neither a signed integer nor a double exactly, so
  // it shows that unsigned values keep a path of their own. Text inside a list is written without
  // quotes, and the map comes out as a before b because QVariantMap sorts its keys.
  const struct {
    const char* name;
    QVariant value;
    Json expected;
  } cases[] = {
      {"invalid is null", QVariant(), nullptr},
      {"nullptr is null", QVariant::fromValue(nullptr), nullptr},
      {"boolean", true, true},
      {"int", -7, -7},
      {"largest int64", std::numeric_limits<qint64>::max(), std::numeric_limits<int64_t>::max()},
      {"largest uint64", std::numeric_limits<quint64>::max(), std::numeric_limits<uint64_t>::max()},
      {"double", 0.25, 0.25},
      {"text", QStringLiteral("plain \"quoted\"\n"), "plain \"quoted\"\n"},
      {"list", QVariantList{1, QStringLiteral("two"), QVariant(), 2.5}, "[1, two, null, 2.5]"},
      {"string list", QStringList{"a", "b"}, "[a, b]"},
      {"map", QVariantMap{{"b", 2}, {"a", QVariantList{true}}}, "{a: [true], b: 2}"},
      {"bytes", QByteArray("raw"), "raw"},
  };
  for (const auto& testCase : cases) {
    const Json json = parsed(lineOf({{"value", testCase.value}}));
    EXPECT_EQ(json["f"]["value"], testCase.expected) << testCase.name;
  }
}

TEST(LogLineTest, TextFieldsAreCutPast400CharactersWithoutSplittingOne) {
  // One short of the cap, so that the character appended next is the 400th, the last one kept.
  const QString a399 = repeated(QStringLiteral("a"), 399);
  const struct {
    const char* name;
    QString value;
    QString expected;
  } cases[] = {
      {"400 characters are kept", a399 + "b", a399 + "b"},
      {"401 characters are cut to 400 and ...", a399 + "bc", a399 + "b..."},
      // 401 characters but 402 UTF-16 units: counting units would cut the pair in two.
      {"a 4-byte 400th character stays whole", a399 + kGrinning + "c", a399 + kGrinning + "..."},
  };
  for (const auto& testCase : cases) {
    const QByteArray line = lineOf({{"text", testCase.value}});
    // Checked on the raw bytes before parsing, since a character cut in two would show here first.
    EXPECT_TRUE(QByteArrayView(line).isValidUtf8()) << testCase.name;
    EXPECT_EQ(QString::fromStdString(parsed(line)["f"]["text"].get<std::string>()), testCase.expected) << testCase.name;
  }
  // As text the list has 2 brackets, 300 times 2 letters and 299 separators of 2, so 1,200
  // characters. Cut to 400 plus "..." it has 403, and size() may count them because the text is
  // plain ASCII.
  const LogFields cleaned = cleanLogFields({{"list", QVariantList(300, QStringLiteral("ab"))}});
  EXPECT_EQ(cleaned.first().second.toString().size(), 403);
  EXPECT_TRUE(cleaned.first().second.toString().endsWith("...")) << "lists are cut as their text";
}

// Fields that make a line of exactly `characters` characters, in 2-byte characters so that
// counting bytes would go wrong.
LogFields fieldsForLineOf(qsizetype characters) {
  LogFields fields;
  // Each round adds an empty field and measures the line, so that the key, quotes and comma are
  // already counted, then fills the field with what is still missing. For 3,500 the line with an
  // empty k0 has 103 characters, so 3,397 are missing; each further round lowers that by 408, 400
  // of text and 8 of `,"k1":""`. At k8 133 are missing, and that field ends the line.
  for (int index = 0;; ++index) {
    fields.append({QStringLiteral("k%1").arg(index), QString()});
    const qsizetype missing = characters - codePointCount(lineOf(fields));
    // A field is filled up to the cap and no further: a longer one would itself be cut and gain
    // "...", which would spoil the count.
    fields.last().second = repeated(kEAcute, std::min(missing, kLogFieldMaxCharacters));
    // This tests the amount missing before the fill, so exactly 400 also ends here, with a full
    // last field.
    if (missing <= kLogFieldMaxCharacters) return fields;
  }
}

TEST(LogLineTest, LinesOver3500CharactersAreCutTo3480AndAClosingMark) {
  const QByteArray whole = lineOf(fieldsForLineOf(3500));
  ASSERT_EQ(codePointCount(whole), 3500);
  EXPECT_NO_THROW(parsed(whole)) << "a line of 3,500 characters is written whole";

  const LogFields over = fieldsForLineOf(3501);
  const QByteArray cut = lineOf(over);
  // 3,480 characters kept plus the 12 of the closing mark. The cut falls inside the last field,
  // whose text begins after character 3,364, so it lands among the 2-byte characters.
  EXPECT_EQ(codePointCount(cut), 3492);
  EXPECT_TRUE(cut.endsWith(R"(...","_t":1})"));
  EXPECT_TRUE(QByteArrayView(cut).isValidUtf8()) << "the cut falls between 2-byte characters";
  // The two lines differ only in their last characters, so the kept beginning is the same.
  EXPECT_EQ(cut.left(cut.size() - 12), leftCodePoints(whole, 3480));
}

TEST(LogLineTest, NumbersJsonCannotExpressGiveTheEncodeFailedLineWithTheTimeTakenAgain) {
  const struct {
    const char* name;
    QVariant value;
  } cases[] = {
      {"NaN", std::nan("")},
      {"infinity", std::numeric_limits<double>::infinity()},
      {"minus infinity", -std::numeric_limits<double>::infinity()},
      {"float NaN", QVariant::fromValue(std::numeric_limits<float>::quiet_NaN())},
  };
  for (const auto& testCase : cases) {
    // Counts how often the clock is asked. The first answer, "time 1", goes with the line that
    // could not be encoded; "time 2" in the result shows that the replacement line took the time
    // afresh.
    int calls = 0;
    const QByteArray line = formatLogLine([&calls] { return QStringLiteral("time %1").arg(++calls); }, kHead,
                                          {{"ok", 1}, {"bad", testCase.value}});
    const Json json = parsed(line);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"ts", "lvl", "sid", "ev", "f"})) << testCase.name;
    EXPECT_EQ(json["ts"], "time 2") << testCase.name;
    EXPECT_EQ(json["ev"], "something_happened") << testCase.name;
    // The whole field object is replaced, so the valid "ok" field is gone too, while the event
    // name stays to tell which line failed.
    EXPECT_EQ(json["f"], Json({{"_encodeFailed", true}})) << testCase.name;
  }
  // Inside a list a NaN is only text.
  EXPECT_EQ(parsed(lineOf({{"list", QVariantList{std::nan("")}}}))["f"]["list"], "[NaN]");
}

TEST(LogLineTest, InvalidTextStaysValidUtf8) {
  // A high surrogate without its partner has no UTF-8 form, and the bytes FF and FE occur nowhere
  // in UTF-8. The two fields reach the line by different routes, one as QString and one as
  // QByteArray, and neither may make it unreadable.
  const QString loneSurrogate = QString(QChar(0xD800)) + "x";
  const QByteArray line = lineOf({{"text", loneSurrogate}, {"bytes", QByteArray("\xFF\xFE", 2)}});
  EXPECT_TRUE(QByteArrayView(line).isValidUtf8());
  EXPECT_NO_THROW(parsed(line));
}

// A class of its own, so that errorType has to name the derived type with its namespaces and not
// the std::runtime_error whose text it inherits.
struct TestFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ErrorFieldsTest, TypeTextStackThenTheCallersFieldsReplacingInPlace) {
  const TestFailure failure("disk full");
  const LogFields withStack = errorFields(failure, QStringLiteral("one\ntwo"), {{"where", "save"}});
  ASSERT_EQ(withStack.size(), 4);
  EXPECT_EQ(withStack[0],
            (std::pair<QString, QVariant>{"errorType", "tovrin::app::(anonymous namespace)::TestFailure"}));
  EXPECT_EQ(withStack[1], (std::pair<QString, QVariant>{"error", "disk full"}));
  EXPECT_EQ(withStack[2], (std::pair<QString, QVariant>{"stack", "one | two"}));
  EXPECT_EQ(withStack[3], (std::pair<QString, QVariant>{"where", "save"}));

  // The caller gives "extra" before "error", yet "error" keeps its second place, because a key
  // already present is overwritten where it stands and new keys go to the end.
  const LogFields replaced = errorFields(std::logic_error("x"), std::nullopt, {{"extra", 1}, {"error", "mine"}});
  QStringList keys;
  for (const auto& field : replaced) keys.append(field.first);
  EXPECT_EQ(keys, (QStringList{"errorType", "error", "extra"})) << "no stack without one; replaced keys stay in place";
  EXPECT_EQ(fieldValue(replaced, "errorType"), QVariant("std::logic_error"));
  EXPECT_EQ(fieldValue(replaced, "error"), QVariant("mine"));
}

// Builds both the stack given and the text expected, so the two differ by the separator alone.
// Numbering starts at 1, which makes the last number the count of lines.
QString numberedLines(int count, const QString& separator) {
  QStringList lines;
  for (int index = 1; index <= count; ++index) lines.append(QStringLiteral("#%1 frame").arg(index));
  return lines.join(separator);
}

TEST(ErrorFieldsTest, StacksAreCondensedToTheirFirst24NonBlankLines) {
  // Thirty lines give "...+6 more", 30 less 24. The third stack has two blank lines after each
  // frame but the last, 70 lines in all; they have to be dropped before counting, or frames would
  // be lost and a remainder reported.
  const struct {
    const char* name;
    QString stack;
    QString expected;
  } cases[] = {
      {"24 lines are all kept", numberedLines(24, "\n"), numberedLines(24, " | ")},
      {"30 lines keep 24 and count the rest", numberedLines(30, "\n"), numberedLines(24, " | ") + " | ...+6 more"},
      {"blank lines are dropped", numberedLines(24, "\n \t\n\n"), numberedLines(24, " | ")},
      {"only blank lines", "\n  \n", ""},
  };
  for (const auto& testCase : cases) EXPECT_EQ(condenseStack(testCase.stack), testCase.expected) << testCase.name;

  // The condensed stack is a text field like any other: cut at 400 characters in the line.
  const QString longStack =
      QStringLiteral("#0 tovrin::app::SomeScreen::onClicked() at some_screen.cpp:120\n").repeated(30);
  // Condensing alone leaves far more than 400 characters here, 24 frames of 62 and their
  // separators, so the cut comes from cleanLogFields. The count of dropped lines stands at the end
  // and is lost with it.
  const QString condensed = fieldValue(cleanLogFields({{"stack", condenseStack(longStack)}}), "stack").toString();
  EXPECT_EQ(condensed.size(), 403);
}

TEST(UtcTimestampTest, MillisecondsAlwaysAndMicrosecondsOnlyWhenNotZero) {
  using std::chrono::microseconds;
  const UtcTime base{microseconds(1772352309042000)};  // 2026-03-01T08:05:09.042Z
  // The fraction has three digits or six. 5 microseconds give 042005, since without the zeros they
  // would read as another fraction; 958,000 added to 42,000 make a full second, which has to carry
  // into 10.000.
  const struct {
    const char* name;
    qint64 extraMicroseconds;
    const char* expected;
  } cases[] = {
      {"whole milliseconds", 0, "2026-03-01T08:05:09.042Z"},
      {"microseconds", 517, "2026-03-01T08:05:09.042517Z"},
      {"leading zeros of microseconds", 5, "2026-03-01T08:05:09.042005Z"},
      {"next second", 958000, "2026-03-01T08:05:10.000Z"},
  };
  for (const auto& testCase : cases)
    EXPECT_EQ(utcTimestamp(base + microseconds(testCase.extraMicroseconds)), testCase.expected) << testCase.name;
}

}  // namespace
}  // namespace tovrin::app
