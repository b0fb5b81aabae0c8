// Release version texts of the form major.minor.patch[-pre.release][+build.part] and their
// order, used to tell whether a published release is newer than the running one.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tovrin::app {

struct ReleaseVersion {
  quint64 major = 0;
  quint64 minor = 0;
  quint64 patch = 0;
  QStringList preRelease;  // identifiers after "-"; empty when there is none
  QStringList build;       // identifiers after "+"; empty when there is none

  // The version `text` stands for, or none unless the whole text has the form: three
  // dot-separated runs of decimal digits, then optionally "-" and dot-separated identifiers,
  // then optionally "+" and dot-separated identifiers; an identifier is one or more of 0-9,
  // A-Z, a-z and "-". No leading "v", no blanks, no two-part versions.
  static std::optional<ReleaseVersion> parse(const QString& text);
};

// Negative, zero or positive as `a` orders before, with or after `b`: numbers first; then a
// version with a pre-release part before one without; pre-release identifiers pair by pair
// (all-digit identifiers by value and before any other, others by their characters; fewer
// identifiers first when all pairs agree); then a version without a build part before one
// with, build identifiers compared like pre-release ones.
int compareReleaseVersions(const ReleaseVersion& a, const ReleaseVersion& b);

}  // namespace tovrin::app
