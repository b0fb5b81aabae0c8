// The texts of the library scan's dates and access: the label of a date scope and the message
// for a photo-library permission that does not allow a scan. Pure.
#pragma once

#include <QString>
#include <optional>

#include "l10n/app_localizations.h"
#include "services/photos/apple_photo_library.h"
#include "services/photos/scan_dates.h"

namespace tovrin::app {

// "Last 30 days", "This year", "Last year", the year in digits, or "Everything".
QString scanDatesLabel(const AppLocalizations& texts, const ScanDates& dates);

// The error text for `status`: none when it allows a scan (authorized, limited).
std::optional<QString> photosAccessError(const AppLocalizations& texts, PhotoAccessStatus status);

}  // namespace tovrin::app
