/*
 * Writes whole numbers either in a locale's decimal format through ICU or as bare digits. The
 * localized path takes its formatter from a process-wide cache keyed by locale name, and formats
 * after the cache's lock is released.
 */
#include "l10n/number_format.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace tovrin::l10n {

namespace {

// A localized formatter is immutable and thread-safe once built; building one loads locale
// data, so each locale's is built once.
const icu::number::LocalizedNumberFormatter& formatterFor(std::string_view localeName) {
  static std::mutex mutex;
  static std::map<std::string, icu::number::LocalizedNumberFormatter, std::less<>> cache;
  // Covers lookup and insertion together, so two threads asking for a new locale cannot both build
  // it.
  std::lock_guard lock(mutex);
  if (auto found = cache.find(localeName); found != cache.end()) return found->second;
  std::string name(localeName);
  auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(name.c_str()));
  // Inserting into a map moves no other entry and nothing is erased, so the reference stays valid
  // after the lock.
  return cache.emplace(std::move(name), std::move(formatter)).first->second;
}

}  // namespace

std::string formatDecimal(std::string_view localeName, std::int64_t value) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = formatterFor(localeName).formatInt(value, status).toString(status);
  // ICU reports errors through the status, so one check after both calls covers both.
  if (U_FAILURE(status)) throw std::runtime_error(std::string("number format failed: ") + u_errorName(status));
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string plainDigits(std::int64_t value) { return std::to_string(value); }

}  // namespace tovrin::l10n
