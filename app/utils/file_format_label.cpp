/*
 * Cuts the path to its last component, then takes what follows that component's last point.
 */
#include "utils/file_format_label.h"

namespace tovrin::app {

namespace {

// "a/b.jpg//" is first cut to "a/b.jpg", then to "b.jpg"; "//" ends up empty.
QStringView lastNonEmptyComponent(QStringView path) {
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.sliced(slash + 1);
}

}  // namespace

std::optional<QString> fileFormatLabel(QStringView path) {
  const QStringView name = lastNonEmptyComponent(path);
  // The last point of ".." is at index 1, which the test below would let through as an empty
  // label.
  if (name == QLatin1String("..")) return std::nullopt;
  const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
  if (point <= 0) return std::nullopt;
  return name.sliced(point + 1).toString().toUpper();
}

}  // namespace tovrin::app
