// The title and message of every coach mark in the language of a catalogue.
#pragma once

#include <QString>
#include <map>

#include "l10n/app_localizations.h"
#include "services/onboarding/coach_mark_id.h"

namespace tovrin::app {

struct CoachMarkCopy {
  QString title;
  QString message;

  bool operator==(const CoachMarkCopy&) const = default;
};

// A new map from every mark to its texts in `localizations`' language, built afresh on each
// call (nothing is cached, so a change of language shows at once); iterating it gives the
// marks in tour order. The trash-badge message names the application "Tovrin"; the
// photo-details title is the common "Photo details" text. Thread-safe.
std::map<CoachMarkId, CoachMarkCopy> coachMarkCopyFor(const AppLocalizations& localizations);

}  // namespace tovrin::app
