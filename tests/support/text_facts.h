// Relations between a finished catalogue text and what a test expects of it, for the tests
// that check the facts each locale entry's texts must keep.
#pragma once

#include <cstddef>
#include <regex>
#include <string>

namespace tovrin::testing {

enum class TextRelation { equals, differs, contains, lacks, occursOnce, matches };

// How often `part` (not empty) stands in `text`, counting non-overlapping places.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// True when `text` stands in `relation` to `expected`: another text, a part of it, or for
// `matches` an ECMAScript regular expression searched anywhere in it (byte-wise, so a
// negated class must hold single-byte characters only).
inline bool textHolds(const std::string& text, TextRelation relation, const std::string& expected) {
  switch (relation) {
    case TextRelation::equals:
      return text == expected;
    case TextRelation::differs:
      return text != expected;
    case TextRelation::contains:
      return text.find(expected) != std::string::npos;
    case TextRelation::lacks:
      return text.find(expected) == std::string::npos;
    case TextRelation::occursOnce:
      return occurrences(text, expected) == 1;
    case TextRelation::matches:
      return std::regex_search(text, std::regex(expected));
  }
  return false;
}

// The relation's name, for failure messages.
inline const char* relationName(TextRelation relation) {
  switch (relation) {
    case TextRelation::equals:
      return "equals";
    case TextRelation::differs:
      return "differs from";
    case TextRelation::contains:
      return "contains";
    case TextRelation::lacks:
      return "lacks";
    case TextRelation::occursOnce:
      return "holds exactly once";
    case TextRelation::matches:
      return "matches";
  }
  return "?";
}

}  // namespace tovrin::testing
