// The catalogue of the language the user interface shows, held for the whole process.
//
// The locale is `resolveLocale(appLocale, the system's UI languages)`; when `appLocale`
// changes, the catalogue is replaced and `changed` is emitted once, so that open views read
// their texts again. Services that show text (error texts, notifications) read the catalogue
// at call time:
//
//   const auto texts = currentLocalizations().catalogue();
//   return catalogueText(texts->commonErrorGeneric());  // utils/catalogue_text.h
#pragma once

#include <QMutex>
#include <QObject>
#include <memory>
#include <vector>

#include "l10n/app_localizations.h"
#include "l10n/locale.h"

namespace tovrin::app {

class CurrentLocalizations final : public QObject {
  Q_OBJECT

 public:
  // The current catalogue. A holder of the pointer keeps that catalogue alive after a
  // change; read it again after `changed` for the new one. Never null. Thread-safe.
  std::shared_ptr<const AppLocalizations> catalogue() const;
  // The locale the current catalogue was made for. Thread-safe.
  l10n::Locale locale() const;

 signals:
  // The catalogue was replaced; emitted on the UI thread, once per change of `appLocale`.
  void changed();

 private:
  friend CurrentLocalizations& currentLocalizations();
  CurrentLocalizations();
  void reload();

  mutable QMutex mutex_;
  l10n::Locale locale_;
  std::shared_ptr<const AppLocalizations> catalogue_;
};

// The process's current catalogue; made on first use (on the UI thread) from the values
// `appLocale` and the system's languages have then.
CurrentLocalizations& currentLocalizations();

// The system's UI languages, most preferred first, as catalogue locales.
std::vector<l10n::Locale> systemLanguages();

}  // namespace tovrin::app
