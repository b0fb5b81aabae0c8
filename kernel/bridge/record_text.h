// The text forms of the bridge's two enumerations and of the scan event, as
// logs and diagnostics show them. No other record has a text form.
#pragma once

#include <string>

#include "bridge/records.h"

namespace tovrin::bridge {

// "RawJpgPreferenceDto." and the value's name, e.g. "RawJpgPreferenceDto.preferRaw".
std::string to_string(RawJpgPreferenceDto preference);

// "TrashRestoreOutcome." and the value's name, e.g. "TrashRestoreOutcome.gone".
std::string to_string(TrashRestoreOutcome outcome);

// "ScanEventDto.progress(phase: analyzing, current: 3, total: 10)", or for the
// last event "ScanEventDto.done(summary: Instance of 'ScanSummaryDto')": the
// summary shows only its type.
std::string to_string(const ScanEventDto& event);

}  // namespace tovrin::bridge
