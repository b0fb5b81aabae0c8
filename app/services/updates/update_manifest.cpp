/*
 * Turns the manifest's JSON text into typed values and throws InvalidUpdateManifest for a wrong
 * shape. Text goes through parse to UpdateManifest::fromJson, which hands each platform entry that
 * is not null to UpdateRelease::fromJson. Both read their keys through the same helpers, for which
 * an absent key and a null are the same. A manifest is returned only once all of it has passed, so
 * one bad record refuses every platform.
 */
#include "services/updates/update_manifest.h"

#include <array>
#include <string_view>

namespace tovrin::app {
namespace {

using Json = nlohmann::json;

enum class Kind { text, wholeNumber, boolean };

// A whole number is written without fraction or exponent, which the parser keeps apart
// from floating-point numbers.
bool hasKind(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::text:
      return value.is_string();
    case Kind::wholeNumber:
      // Holds for signed and unsigned integers alike, and only the type is tested: -1 passes, 3.0
      // does not.
      return value.is_number_integer();
    case Kind::boolean:
      return value.is_boolean();
  }
  return false;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::text:
      return "a text";
    case Kind::wholeNumber:
      return "a whole number";
    case Kind::boolean:
      return "a boolean";
  }
  return "?";
}

[[noreturn]] void reject(const std::string& what) { throw InvalidUpdateManifest(what); }

// The value under `key`, or null when absent.
const Json& member(const Json& object, std::string_view key) {
  // Static, so that the returned reference stays valid for an absent key; for a present key it
  // points into `object`, which must outlive it.
  static const Json absent;
  const auto found = object.find(key);
  return found == object.end() ? absent : *found;
}

const Json& required(const Json& object, std::string_view key, Kind kind) {
  const Json& value = member(object, key);
  // An absent key arrives here as null, which is none of the kinds, so a missing and a mistyped
  // key end in the same error.
  if (!hasKind(value, kind)) reject("\"" + std::string(key) + "\" must be " + kindName(kind));
  return value;
}

std::optional<QString> optionalText(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) reject("\"" + std::string(key) + "\" must be a text");
  return QString::fromStdString(value.get<std::string>());
}

void checkOptional(const Json& object, std::string_view key, Kind kind) {
  const Json& value = member(object, key);
  if (!value.is_null() && !hasKind(value, kind)) reject("\"" + std::string(key) + "\" must be " + kindName(kind));
}

struct CheckedKey {
  std::string_view key;
  Kind kind;
};
// Keys of a release record that are checked and then dropped.
constexpr std::array<CheckedKey, 10> kCheckedReleaseKeys{{
    {"build", Kind::wholeNumber},
    {"minSupported", Kind::text},
    {"minOsVersion", Kind::text},
    {"mandatory", Kind::boolean},
    {"rolloutPercentage", Kind::wholeNumber},
    {"releasedAt", Kind::text},
    {"fileSize", Kind::wholeNumber},
    {"sha256", Kind::text},
    {"signature", Kind::text},
    {"notesUrl", Kind::text},
}};

bool isManifestKey(const std::string& key) { return key == "schemaVersion" || key == "id" || key == "productName"; }

}  // namespace

UpdateRelease UpdateRelease::fromJson(const Json& record) {
  if (!record.is_object()) reject("a release record must be an object");
  UpdateRelease release;
  release.latest = QString::fromStdString(required(record, "latest", Kind::text).get<std::string>());
  release.url = optionalText(record, "url");
  release.notes = optionalText(record, "notes");
  // These values are not kept, but a wrong type still refuses the record: "mandatory" given as the
  // text "yes" throws.
  for (const CheckedKey& checked : kCheckedReleaseKeys) checkOptional(record, checked.key, checked.kind);
  return release;
}

UpdateManifest UpdateManifest::fromJson(const Json& manifest) {
  if (!manifest.is_object()) reject("the manifest must be an object");
  UpdateManifest parsed;
  for (const auto& [key, value] : manifest.items()) {
    // Any other key counts as a platform, so a further top-level text would be rejected as a
    // release record that is no object.
    if (isManifestKey(key) || value.is_null()) continue;
    parsed.releases_.insert(QString::fromStdString(key), UpdateRelease::fromJson(value));
  }
  // Tested after the loop, so a manifest with a bad record and a bad "id" reports the record.
  required(manifest, "schemaVersion", Kind::wholeNumber);
  required(manifest, "id", Kind::text);
  parsed.productName_ = QString::fromStdString(required(manifest, "productName", Kind::text).get<std::string>());
  return parsed;
}

UpdateManifest UpdateManifest::parse(const QString& text) {
  // With exceptions off, a syntax error gives a discarded value instead of the library's own
  // exception, and callers have one exception type to catch for malformed text.
  const Json manifest = Json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (manifest.is_discarded()) reject("the manifest is no JSON");
  return fromJson(manifest);
}

std::optional<UpdateRelease> UpdateManifest::operator[](const QString& platformKey) const {
  const auto found = releases_.constFind(platformKey);
  if (found == releases_.constEnd()) return std::nullopt;
  // Returns a copy, so the release may outlive the manifest.
  return *found;
}

}  // namespace tovrin::app
