/*
 * Lower-cases names either byte by byte for ASCII or by full Unicode rules, the latter handing
 * pure ASCII input to the former.
 */
#include "core/text_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tovrin {

std::string ascii_lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

std::string unicode_lower(const std::string& utf8) {
  // Plain ASCII, the usual case, needs no Unicode machinery.
  if (std::all_of(utf8.begin(), utf8.end(), [](unsigned char c) { return c < 0x80; })) return ascii_lower(utf8);
  std::string out;
  // The root locale keeps the result independent of the user's language; Turkish rules would turn
  // "I" into a dotless i.
  icu::UnicodeString::fromUTF8(utf8).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

}  // namespace tovrin
