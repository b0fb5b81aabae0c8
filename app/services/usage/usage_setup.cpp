/*
 * Decides whether and how usage counting starts, then starts it. The start-up coroutine first
 * awaits the store gate, then gathers region codes from the interface languages and the locale
 * variables, and combines them with the UTC offset and zone name into the default for counting.
 * These results go into one configuration together with the version, the endpoint and two
 * callbacks, for the locale tag and the random roll. The helpers take their inputs as parameters,
 * so their rules can be exercised without the real system's settings. A closed gate does not skip
 * the start; it is passed on as a flag in the configuration.
 */
#include "services/usage/usage_setup.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>
#include <array>
#include <memory>

#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "services/about/build_info.h"
#include "services/system/distribution_channel.h"
#include "services/usage/usage.h"
#include "utils/app_locale.h"

#ifndef TOVRIN_USAGE_ENDPOINT
// Used only when the build defines no endpoint of its own; an environment variable can still
// replace either at run time.
#define TOVRIN_USAGE_ENDPOINT "https://usage.quorvelworks.com"
#endif

namespace tovrin::app {

namespace {

// Upper case, as the codes are upper-cased before the lookup. Both "GB" and "UK" are listed, so
// either spelling matches.
constexpr std::array<const char*, 46> kEuropeanRegions{
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "UK",
    "CH", "AX", "GF", "GP", "MQ", "RE", "YT", "MF", "IC", "EA", "GI", "IM", "JE", "GG"};

// Holds both short abbreviations and long Windows names, because the form of a zone's abbreviation
// depends on the platform. The match is exact and case-sensitive. Some abbreviations are
// ambiguous, so the offset is checked first: "IST" at +5:30 (19800 s) is beyond the limit of 10800
// s and never reaches this list.
constexpr std::array<const char*, 33> kEuropeanZones{"GMT",
                                                     "BST",
                                                     "IST",
                                                     "WET",
                                                     "WEST",
                                                     "CET",
                                                     "CEST",
                                                     "MET",
                                                     "MEST",
                                                     "EET",
                                                     "EEST",
                                                     "GMT Standard Time",
                                                     "GMT Summer Time",
                                                     "GMT Daylight Time",
                                                     "W. Europe Standard Time",
                                                     "W. Europe Daylight Time",
                                                     "W. Europe Summer Time",
                                                     "Romance Standard Time",
                                                     "Romance Daylight Time",
                                                     "Romance Summer Time",
                                                     "Central Europe Standard Time",
                                                     "Central Europe Daylight Time",
                                                     "Central Europe Summer Time",
                                                     "Central European Standard Time",
                                                     "Central European Daylight Time",
                                                     "Central European Summer Time",
                                                     "GTB Standard Time",
                                                     "GTB Daylight Time",
                                                     "GTB Summer Time",
                                                     "FLE Standard Time",
                                                     "FLE Daylight Time",
                                                     "FLE Summer Time",
                                                     "Greenwich Standard Time"};

constexpr qint64 kLatestEuropeanOffsetSeconds = 3 * 3600;

template <size_t N>
bool listed(const std::array<const char*, N>& list, const QString& text) {
  for (const char* entry : list) {
    if (text == QLatin1String(entry)) return true;
  }
  return false;
}

// "pt-BR", "zh-Hans": the subtags of a locale joined with "-".
QString bcp47Tag(const l10n::Locale& locale) {
  QString tag = QString::fromStdString(locale.language);
  if (!locale.script.empty()) tag += QLatin1Char('-') + QString::fromStdString(locale.script);
  if (!locale.country.empty()) tag += QLatin1Char('-') + QString::fromStdString(locale.country);
  return tag;
}

// A tag passes only if parsing it and writing it back yields the same text, so one that the
// statistics would shorten or replace is refused.
bool isUsageTag(const QString& tag) {
  const std::string text = tag.toStdString();
  return usage::localeTag(usage::localeFromTag(text)) == text;
}

}  // namespace

// The checks run from strongest to weakest: no usable region, then a listed region, then the zone.
// With "US" as the only region, an offset of 3600 and "CET" give true, while an offset of -18000
// gives false whatever the zone is called.
bool usageStartsOffHere(qint64 offsetSeconds, const QStringList& regions, const QString& zoneName) {
  QStringList codes;
  for (const QString& region : regions) {
    // Numeric area codes such as "419" are dropped, so a user who has nothing else counts as
    // having no region and starts off.
    if (region.size() == 2) codes.append(region.toUpper());
  }
  if (codes.isEmpty()) return true;
  for (const QString& code : codes) {
    if (listed(kEuropeanRegions, code)) return true;
  }
  // Both ends are inclusive: 0 and 10800 still go on to the zone name.
  if (offsetSeconds < 0 || offsetSeconds > kLatestEuropeanOffsetSeconds) return false;
  return listed(kEuropeanZones, zoneName.trimmed());
}

std::optional<QString> regionOfLocaleName(const QString& name) {
  // The lookahead for an end or separator after two letters keeps scripts out: in "zh_Hans_CN" the
  // "_Ha" fails and "_CN" matches. "C.UTF-8" gives none, since a digit follows its hyphen. The
  // letters keep their case.
  static const QRegularExpression pattern(QStringLiteral("[_-]([A-Za-z]{2})(?:[._@]|$)"));
  const QRegularExpressionMatch match = pattern.match(name);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

QStringList usageRegions(const QStringList& uiLanguages, const platform::Environment& environment) {
  QStringList regions;
  for (const QString& language : uiLanguages) {
    const QLocale locale(language);
    // QLocale fills in a likely territory even for a bare language, so "de" alone would yield
    // "DE". Requiring a separator in the name keeps such a guess from counting as the user's
    // region.
    if (locale.territory() != QLocale::AnyTerritory && language.contains(QRegularExpression(QStringLiteral("[_-]")))) {
      regions.append(QLocale::territoryToCode(locale.territory()));
    }
  }
  // The first variable that is not empty decides, even when it names no region: LC_ALL "C" with
  // LANG "de_DE" adds nothing, because the loop stops at LC_ALL. This follows the precedence of
  // the POSIX locale variables.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString name = environment.value(QString::fromLatin1(variable)).value_or(QString());
    if (name.isEmpty()) continue;
    if (const auto region = regionOfLocaleName(name)) regions.append(*region);
    break;
  }
  return regions;
}

QString usageLocaleTag(const std::optional<l10n::Locale>& chosen, const QLocale& system) {
  // A chosen language is returned as it is, without the check that the system's candidates go
  // through.
  if (chosen) return bcp47Tag(*chosen);
  const QString language = QLocale::languageToCode(system.language());
  const QString script = system.script() == QLocale::AnyScript ? QString() : QLocale::scriptToCode(system.script());
  // name() is language and territory ("pt_BR"), without the script QLocale always fills in.
  const QString fullTag = system.name().replace(QLatin1Char('_'), QLatin1Char('-'));
  // From most to least specific: a system locale "pt_BR" is tried as "pt-BR", then as language
  // with script, then as "pt". The first one the statistics can represent wins.
  for (const QString& candidate : {fullTag, language + QLatin1Char('-') + script, language}) {
    if (isUsageTag(candidate)) return candidate;
  }
  return QStringLiteral("en");
}

QString usageEndpoint(const platform::Environment& environment) {
  return environment.value(QStringLiteral("TOVRIN_USAGE_ENDPOINT")).value_or(QStringLiteral(TOVRIN_USAGE_ENDPOINT));
}

QCoro::Task<bool> usageGatePasses(const platform::Environment& environment, platform::MethodChannelRegistry& channels) {
  // Other builds pass at once and never touch the receipt channel.
  if (macOsChannelFor(environment) != DistributionChannel::macAppStore) co_return true;
  try {
    const platform::MethodChannel receipt(QString::fromLatin1(platform::channels::app_store_receipt::kName), channels);
    QCoro::Task<QVariant> asking =
        receipt.invokeMethod(QString::fromLatin1(platform::channels::app_store_receipt::kEnvironment));
    const QVariant answer = co_await asking;
    // The type is tested first because QVariant would convert other types to text; only a real
    // string, spelled exactly "production", opens the gate.
    co_return answer.typeId() == QMetaType::QString&& answer.toString() == QLatin1String("production");
  } catch (const std::exception&) {
    // A failed question closes the gate just as a wrong answer does, so an unknown environment is
    // never counted.
    co_return false;
  }
}

QCoro::Task<> startUsageCounts(bool previousRunUnclean) {
  try {
    const platform::Environment& environment = platform::Environment::system();
    QCoro::Task<bool> gating = usageGatePasses(environment, platform::MethodChannelRegistry::instance());
    const bool allowed = co_await gating;
    const QStringList regions = usageRegions(QLocale::system().uiLanguages(), environment);
    // Read once, so that the offset and the abbreviation below describe the same instant even
    // around a daylight-saving change.
    const QDateTime now = QDateTime::currentDateTime();

    usage::UsageConfig config;
    config.store = std::make_shared<usage::PreferencesUsageStateStore>();
    config.allowed = allowed;
    // Inverted: the region check answers whether counting starts off, while the configuration asks
    // whether it is on.
    config.defaultOn = !usageStartsOffHere(now.offsetFromUtc(), regions, now.timeZoneAbbreviation());
    config.version = BuildInfo::version().toStdString();
    // A callback instead of a fixed tag, so that a language changed while the application runs
    // shows up the next time the tag is asked for.
    config.locale = [] {
      return usage::localeFromTag(usageLocaleTag(appLocale().value(), QLocale::system()).toStdString());
    };
    // The upper bound is exclusive, which gives 0 to 99.
    config.roll = [] { return static_cast<int>(QRandomGenerator::system()->bounded(100)); };
    config.endpoint = QUrl(usageEndpoint(environment));
    QCoro::Task<> starting = usage::Usage::start(std::move(config));
    co_await starting;
    // Must follow the awaited start, since counts made before it have no running statistics to go
    // to.
    if (previousRunUnclean) usage::Usage::count(usage::UsageCounter::previousSessionUnclean);
  } catch (const std::exception&) {
    // The statistics stay off for this process.
  }
}

}  // namespace tovrin::app
