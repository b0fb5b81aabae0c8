/*
 * Parses version texts with one anchored pattern and orders the results. The comparison walks from
 * the most to the least significant part and stops at the first difference: the three numbers,
 * then the pre-release list, then the build list. Both lists share the same identifier rules and
 * differ only in where a missing list sorts.
 */
#include "services/updates/release_version.h"

#include <QRegularExpression>

namespace tovrin::app {
namespace {

const QRegularExpression& versionForm() {
  // \A and \z demand the whole text; "$" would also accept a trailing line break. "1.2.3-rc.1+7"
  // captures 1, 2, 3, "rc.1" and "7".
  static const QRegularExpression form(QStringLiteral(
      R"(\A([0-9]+)\.([0-9]+)\.([0-9]+)(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?(?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?\z)"));
  return form;
}

// Checks ASCII digits only, since QChar::isDigit accepts those of other scripts too.
bool isAllDigits(const QString& identifier) {
  for (const QChar c : identifier) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

// Digit runs compared by value without a size limit: leading zeros dropped, then the
// longer run is the larger number.
int compareDigitRuns(QStringView a, QStringView b) {
  while (a.size() > 1 && a.front() == QLatin1Char('0')) a = a.mid(1);
  while (b.size() > 1 && b.front() == QLatin1Char('0')) b = b.mid(1);
  // Works on text because identifiers, unlike the three numbers, may exceed 64 bits. "007" against
  // "12" becomes "7" against "12", and the shorter run is smaller.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

int compareIdentifiers(const QString& a, const QString& b) {
  const bool aNumeric = isAllDigits(a);
  const bool bNumeric = isAllDigits(b);
  if (aNumeric && bNumeric) return compareDigitRuns(a, b);
  // Exactly one is numeric here, and it sorts first: "1" before "rc".
  if (aNumeric != bNumeric) return aNumeric ? -1 : 1;
  return a.compare(b);
}

int compareIdentifierLists(const QStringList& a, const QStringList& b) {
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (const int order = compareIdentifiers(a[i], b[i]); order != 0) return order;
  }
  // All shared identifiers agree, so "rc" sorts before "rc.1".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Order of two optional parts where `absentFirst` tells whether a version lacking the part
// orders before one that has it.
int compareOptionalParts(const QStringList& a, const QStringList& b, bool absentFirst) {
  if (a.isEmpty() && b.isEmpty()) return 0;
  // For 1.0.0-rc against 1.0.0 with absentFirst false, `a` has the part, so the result is -1 and
  // the pre-release sorts first.
  if (a.isEmpty() != b.isEmpty()) return (a.isEmpty() == absentFirst) ? -1 : 1;
  return compareIdentifierLists(a, b);
}

// Compares rather than subtracts, because an unsigned difference would wrap.
int sign(quint64 a, quint64 b) { return a == b ? 0 : (a < b ? -1 : 1); }

}  // namespace

std::optional<ReleaseVersion> ReleaseVersion::parse(const QString& text) {
  const QRegularExpressionMatch match = versionForm().match(text);
  if (!match.hasMatch()) return std::nullopt;
  ReleaseVersion version;
  bool ok[3] = {false, false, false};
  version.major = match.captured(1).toULongLong(&ok[0]);
  version.minor = match.captured(2).toULongLong(&ok[1]);
  version.patch = match.captured(3).toULongLong(&ok[2]);
  if (!ok[0] || !ok[1] || !ok[2]) return std::nullopt;  // a number beyond 64 bits
  if (match.hasCaptured(4)) version.preRelease = match.captured(4).split(QLatin1Char('.'));
  if (match.hasCaptured(5)) version.build = match.captured(5).split(QLatin1Char('.'));
  return version;
}

int compareReleaseVersions(const ReleaseVersion& a, const ReleaseVersion& b) {
  if (const int order = sign(a.major, b.major); order != 0) return order;
  if (const int order = sign(a.minor, b.minor); order != 0) return order;
  if (const int order = sign(a.patch, b.patch); order != 0) return order;
  if (const int order = compareOptionalParts(a.preRelease, b.preRelease, /*absentFirst=*/false); order != 0)
    return order;
  return compareOptionalParts(a.build, b.build, /*absentFirst=*/true);
}

}  // namespace tovrin::app
