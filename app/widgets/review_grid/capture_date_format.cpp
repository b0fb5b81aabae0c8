/*
 * Turns Unix seconds into a date text for the application's language. CaptureDateFormatter holds
 * the time zone, while the ICU formats live in a cache shared by all formatters, so each call sets
 * its own zone on the shared format before using it.
 */
#include "widgets/review_grid/capture_date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <utility>

#include "l10n/locale.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

icu::UnicodeString bestPattern(icu::DateTimePatternGenerator& generator, const char* skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString pattern = generator.getBestPattern(icu::UnicodeString(skeleton), status);
  // If ICU finds no pattern, the skeleton itself serves as one, giving fields in a fixed order
  // without separators.
  return U_SUCCESS(status) ? pattern : icu::UnicodeString(skeleton);
}

// The format of one locale and variant, made once: a pattern generator costs milliseconds.
icu::SimpleDateFormat* formatFor(const std::string& name, bool withTime) {
  static std::map<std::pair<std::string, bool>, std::unique_ptr<icu::SimpleDateFormat>> made;
  // Creates an empty slot on first use. A failure below leaves it empty, so the next call tries
  // again instead of caching the failure.
  auto& slot = made[{name, withTime}];
  if (slot) return slot.get();
  const icu::Locale locale(name.c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return nullptr;
  icu::UnicodeString pattern = bestPattern(*generator, "yMMMd");
  if (withTime) pattern += icu::UnicodeString(" ") + bestPattern(*generator, "Hm");
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) return nullptr;
  slot = std::move(format);
  return slot.get();
}

}  // namespace

CaptureDateFormatter::CaptureDateFormatter() : zone_(icu::TimeZone::detectHostTimeZone()) {}

CaptureDateFormatter::~CaptureDateFormatter() = default;

QString CaptureDateFormatter::format(std::int64_t unixSeconds, bool withTime) const {
  icu::SimpleDateFormat* format = formatFor(l10n::localeName(currentLocalizations().locale()), withTime);
  if (format == nullptr || !zone_) return {};
  format->setTimeZone(*zone_);
  icu::UnicodeString text;
  // UDate counts milliseconds, so 1 second becomes 1000.0.
  format->format(static_cast<UDate>(unixSeconds) * 1000.0, text);
  // The length is passed because ICU's buffer need not end in a null; both sides hold UTF-16, so
  // the cast needs no conversion.
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString formatCaptureDate(std::int64_t unixSeconds, bool withTime) {
  return CaptureDateFormatter().format(unixSeconds, withTime);
}

}  // namespace tovrin::app
