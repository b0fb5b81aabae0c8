// The language the user chose for the user interface: a process-wide value with a change
// signal. None means "follow the system's languages". Start-up sets it from the settings,
// later only the settings screen changes it; current_localizations.h follows it.
#pragma once

#include <optional>

#include "l10n/locale.h"
#include "utils/value_notifier.h"

namespace tovrin::app {

// The process's chosen language, none until start-up sets it. UI thread only.
ValueNotifier<std::optional<l10n::Locale>>& appLocale();

}  // namespace tovrin::app
