/*
 * Converts the recorder's state to JSON text and back. Encoding writes each field under a fixed
 * key, with null for an empty optional. Decoding runs through small typed readers that treat an
 * absent or null key as "no value" but throw on a wrong type. One such throw abandons the whole
 * half-read state, and a second, non-throwing pass then rescues just the user's choice and the
 * notice flag. A new field therefore needs a line in both the encoder and the reader, under the
 * same key.
 */
#include "services/usage/usage_state.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tovrin::app::usage {

namespace {

// A value of the wrong type somewhere in the stored state.
struct UnreadableState : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Absent and null look the same to callers, which lets the nulls written for empty optionals read
// back as empty. The pointer leads into the given object and is valid only as long as that object
// is.
const Json* field(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

int64_t wholeNumber(const Json& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    return number > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                  : int64_t(number);
  }
  if (!value.is_number_float()) throw UnreadableState("not a number");
  // Truncates toward zero: 3.9 becomes 3 and -3.9 becomes -3.
  const double truncated = std::trunc(value.get<double>());
  // The bounds lie just inside the int64 range (about 9.22e18), because casting a double outside
  // it is undefined. A stored 1e19 becomes the maximum.
  if (truncated >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (truncated <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(truncated);
}

// Throws on a wrong type instead of returning nullopt, so that damage is not mistaken for a key
// that was never written. The text, number and object readers below keep the same rule.
std::optional<bool> optionalBool(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) throw UnreadableState(key);
  return value->get<bool>();
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw UnreadableState(key);
  return value->get<std::string>();
}

std::optional<int64_t> optionalNumber(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  return wholeNumber(*value);
}

const Json* optionalObject(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (value && !value->is_object()) throw UnreadableState(key);
  return value;
}

// An absent key gives an empty map, but a single value that is not a number fails the whole state,
// not just its own entry.
std::map<std::string, int64_t> numberMap(const Json& object, const char* key) {
  std::map<std::string, int64_t> numbers;
  if (const Json* map = optionalObject(object, key)) {
    for (const auto& [name, value] : map->items()) numbers[name] = wholeNumber(value);
  }
  return numbers;
}

UsageDayState readDay(const Json& object) {
  if (!object.is_object()) throw UnreadableState("day");
  return {numberMap(object, "c"), numberMap(object, "b"), optionalText(object, "v").value_or(""),
          optionalText(object, "l").value_or("")};
}

// Keeps the stored order and length; neither sorting nor the limit of 14 is enforced here.
std::vector<std::string> readActiveDays(const Json& object) {
  std::vector<std::string> days;
  const Json* list = field(object, "activeDays");
  if (!list) return days;
  if (!list->is_array()) throw UnreadableState("activeDays");
  for (const Json& day : *list) {
    if (!day.is_string()) throw UnreadableState("activeDays");
    days.push_back(day.get<std::string>());
  }
  return days;
}

// Fills the state field by field and may throw midway; the caller then discards what was filled so
// far. Fields that are not optional get their default here when the key is absent, such as 100 for
// the sample percent.
UsageRecorderState readState(const Json& object) {
  UsageRecorderState state;
  state.enabled = optionalBool(object, "enabled");
  state.defaultOn = optionalBool(object, "defaultOn");
  state.noticeShown = optionalBool(object, "noticeShown").value_or(false);
  state.installWeek = optionalText(object, "installWeek");
  state.sampleRoll = optionalNumber(object, "sampleRoll");
  state.activeDays = readActiveDays(object);
  if (const Json* days = optionalObject(object, "days")) {
    for (const auto& [day, value] : days->items()) state.days[day] = readDay(value);
  }
  state.dailySwitch = optionalBool(object, "dailySwitch").value_or(false);
  state.envSwitch = optionalBool(object, "envSwitch").value_or(false);
  state.samplePercent = optionalNumber(object, "samplePercent").value_or(100);
  state.switchFetchedDay = optionalText(object, "switchFetchedDay");
  state.lastDailyAt = optionalNumber(object, "lastDailyAt");
  state.lastEnvAt = optionalNumber(object, "lastEnvAt");
  state.lastDailyAttemptDay = optionalText(object, "lastDailyAttemptDay");
  state.envSentWeek = optionalText(object, "envSentWeek");
  // Copied as raw JSON; only its being an object is checked, not what it contains.
  if (const Json* pending = optionalObject(object, "pendingEnv")) state.pendingEnv = *pending;
  return state;
}

// The fresh state, keeping whatever of the user's choice still reads as a boolean.
UsageRecorderState freshKeepingChoice(const Json& object) {
  UsageRecorderState state;
  if (!object.is_object()) return state;
  // Tests the type by hand because the optional reader would throw on a wrong one. For an object
  // with "enabled" false and "days" 3, the days fail the full read, and this pass still returns
  // false for the choice.
  if (const Json* enabled = field(object, "enabled"); enabled && enabled->is_boolean()) {
    state.enabled = enabled->get<bool>();
  }
  if (const Json* shown = field(object, "noticeShown"); shown && shown->is_boolean()) {
    state.noticeShown = shown->get<bool>();
  }
  return state;
}

template <typename T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json numberObject(const std::map<std::string, int64_t>& numbers) {
  // Starts as an explicit object so that an empty map is written as {} and not as null, the value
  // of a default-constructed Json.
  Json object = Json::object();
  for (const auto& [name, number] : numbers) object[name] = number;
  return object;
}

}  // namespace

std::string encodeUsageState(const UsageRecorderState& state) {
  Json days = Json::object();
  for (const auto& [day, record] : state.days) {
    days[day] = Json{{"c", numberObject(record.counts)},
                     {"b", numberObject(record.buckets)},
                     {"v", record.version},
                     {"l", record.locale}};
  }
  // The ordered JSON type keeps the keys in the order listed here, so moving a line changes the
  // stored text.
  const Json object{
      {"schema", 1},
      {"enabled", orNull(state.enabled)},
      {"defaultOn", orNull(state.defaultOn)},
      {"noticeShown", state.noticeShown},
      {"installWeek", orNull(state.installWeek)},
      {"sampleRoll", orNull(state.sampleRoll)},
      {"activeDays", state.activeDays},
      {"days", days},
      {"dailySwitch", state.dailySwitch},
      {"envSwitch", state.envSwitch},
      {"samplePercent", state.samplePercent},
      {"switchFetchedDay", orNull(state.switchFetchedDay)},
      {"lastDailyAt", orNull(state.lastDailyAt)},
      {"lastEnvAt", orNull(state.lastEnvAt)},
      {"lastDailyAttemptDay", orNull(state.lastDailyAttemptDay)},
      {"envSentWeek", orNull(state.envSentWeek)},
      {"pendingEnv", state.pendingEnv ? *state.pendingEnv : Json(nullptr)},
  };
  // Without an indent argument the output is compact. A string that is not valid UTF-8 makes this
  // throw.
  return object.dump();
}

UsageRecorderState decodeUsageState(std::string_view text) {
  // With exceptions off, malformed or empty text yields a discarded value, which is not an object,
  // so the next check covers both broken text and valid JSON of another type.
  const Json object = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) return {};
  try {
    return readState(object);
  } catch (const std::exception&) {
    return freshKeepingChoice(object);
  }
}

}  // namespace tovrin::app::usage
