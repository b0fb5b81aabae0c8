/*
 * Keeps the catalogue and its locale together under one mutex. The constructor loads them once;
 * after that each change of the app locale resolves the locale anew, looks its catalogue up and
 * swaps both in before `changed` goes out, so a slot that reads back gets the new texts.
 */
#include "utils/current_localizations.h"

#include <QLocale>
#include <QMutexLocker>

#include "l10n/lookup.h"
#include "utils/app_locale.h"

namespace tovrin::app {

CurrentLocalizations::CurrentLocalizations() {
  reload();
  connect(&appLocale(), &ValueNotifierSignals::changed, this, [this] {
    reload();
    emit changed();
  });
}

void CurrentLocalizations::reload() {
  const std::vector<l10n::Locale> preferred = systemLanguages();
  const l10n::Locale locale = resolveLocale(appLocale().value(), preferred);
  // The resolved locale is always one the catalogue serves, so the lookup does not throw.
  std::shared_ptr<const AppLocalizations> catalogue = lookupAppLocalizations(locale);
  // Taken only after the lookup, so readers on other threads wait for no more than the two
  // assignments.
  QMutexLocker lock(&mutex_);
  locale_ = locale;
  catalogue_ = std::move(catalogue);
}

std::shared_ptr<const AppLocalizations> CurrentLocalizations::catalogue() const {
  QMutexLocker lock(&mutex_);
  return catalogue_;
}

l10n::Locale CurrentLocalizations::locale() const {
  QMutexLocker lock(&mutex_);
  return locale_;
}

CurrentLocalizations& currentLocalizations() {
  static CurrentLocalizations localizations;
  return localizations;
}

std::vector<l10n::Locale> systemLanguages() {
  std::vector<l10n::Locale> languages;
  for (const QString& tag : QLocale::system().uiLanguages()) {
    languages.push_back(l10n::parseLocale(tag.toStdString()));
  }
  return languages;
}

}  // namespace tovrin::app
