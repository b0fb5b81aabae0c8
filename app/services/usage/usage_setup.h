// The application's start of the usage statistics: whether they may be kept at all (the
// store build's gate), whether counting is on by default in the user's region and time
// zone, which locale tag the days carry, and the configuration `Usage::start` is given.
#pragma once

#include <qcoro/qcorotask.h>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

#include "l10n/locale.h"
#include "platform/environment.h"
#include "platform/method_channel_registry.h"

namespace tovrin::app {

// Starts the statistics once at start-up: builds the configuration (version, gate, default,
// locale tag asked afresh, endpoint, a secure roll), starts `Usage`, then counts
// "previousSessionUnclean" when `previousRunUnclean`. Never throws; after a failure the
// statistics stay off for the process. UI thread.
QCoro::Task<> startUsageCounts(bool previousRunUnclean);

// Whether statistics may be kept: in the store build (APP_SANDBOX_CONTAINER_ID set) only
// when the receipt channel's "environment" answers "production"; any other answer or an
// error closes it. Other builds: open. Never throws.
QCoro::Task<bool> usageGatePasses(const platform::Environment& environment, platform::MethodChannelRegistry& channels);

// Counting starts off here: without any two-letter region code, with a European one, or
// (offset 0 to +3 hours) in a European time zone named by `zoneName`.
bool usageStartsOffHere(qint64 offsetSeconds, const QStringList& regions, const QString& zoneName);

// The region codes of the user's languages in order (none for a language without one),
// then the region of the process's locale name (LC_ALL, else LC_MESSAGES, else LANG).
QStringList usageRegions(const QStringList& uiLanguages, const platform::Environment& environment);
// The region of a locale name such as "en_US.UTF-8": the first [_-] followed by two
// letters and then ".", "_", "@" or the end; none without.
std::optional<QString> regionOfLocaleName(const QString& name);

// The tag the day records carry: the chosen language's tag when there is one; else the
// system locale's full tag, its language and script, or its language, whichever is a tag of
// the statistics; else "en".
QString usageLocaleTag(const std::optional<l10n::Locale>& chosen, const QLocale& system);

// The endpoint of the build, unless TOVRIN_USAGE_ENDPOINT names another.
QString usageEndpoint(const platform::Environment& environment);

}  // namespace tovrin::app
