// The message after a batch delete of the multi-selection.
#pragma once

#include <QString>
#include <cstdint>

#include "l10n/app_localizations.h"

namespace tovrin::app {

// "Marked {marked} photos for deletion.", followed, when some were skipped because they
// are marked keep, by a space and "Skipped {skippedKept} photos marked Keep.".
QString batchMarkSummary(const AppLocalizations& texts, std::int64_t marked, std::int64_t skippedKept);

}  // namespace tovrin::app
