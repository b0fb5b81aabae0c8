// The update manifest the maker publishes: one JSON object with "schemaVersion" (a whole
// number), "id" and "productName" (texts), and under every other key a platform's release
// record or null. Outside data: every record is checked, not only this platform's.
#pragma once

#include <QHash>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tovrin::app {

// Thrown by the `fromJson` functions for a manifest or release record of the wrong shape.
class InvalidUpdateManifest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One platform's newest release. Only the keys the application uses are kept; the other
// known keys are checked for their type and dropped, unknown keys are ignored.
struct UpdateRelease {
  QString latest;
  std::optional<QString> url;
  std::optional<QString> notes;

  // Needs "latest" as text; "build", "rolloutPercentage" and "fileSize" may be whole numbers,
  // "mandatory" a boolean, the other known keys texts; an optional key may be absent or
  // null. Throws InvalidUpdateManifest otherwise.
  static UpdateRelease fromJson(const nlohmann::json& record);
};

class UpdateManifest {
 public:
  // Throws InvalidUpdateManifest unless `manifest` is an object whose required keys have
  // their types and whose every other value is null or a valid release record.
  static UpdateManifest fromJson(const nlohmann::json& manifest);
  // The manifest in `text`, which must be JSON of one object; throws InvalidUpdateManifest.
  static UpdateManifest parse(const QString& text);

  const QString& productName() const { return productName_; }
  // The release under `platformKey`; none when the key is absent or null.
  std::optional<UpdateRelease> operator[](const QString& platformKey) const;

 private:
  QString productName_;
  QHash<QString, UpdateRelease> releases_;
};

}  // namespace tovrin::app
