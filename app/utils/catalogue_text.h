// Catalogue messages (UTF-8 std::string_view or std::string) as Qt text.
#pragma once

#include <QString>
#include <string_view>

namespace tovrin::app {

inline QString catalogueText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tovrin::app
