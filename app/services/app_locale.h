// The language the user chose for the user interface: a process-wide value with a change
// signal. None means "follow the system's languages". Start-up sets it from the settings,
// later only the settings screen changes it; current_localizations.h follows it.
#pragma once

#include <QObject>
#include <optional>

#include "l10n/locale.h"

namespace tovrin::app {

class AppLocaleNotifier final : public QObject {
  Q_OBJECT

 public:
  const std::optional<l10n::Locale>& value() const { return value_; }
  // Stores `locale`; emits `changed` only when it differs from the value held.
  void setValue(const std::optional<l10n::Locale>& locale);

 signals:
  void changed();

 private:
  friend AppLocaleNotifier& appLocale();
  AppLocaleNotifier() = default;

  std::optional<l10n::Locale> value_;
};

// The process's chosen language, none until start-up sets it. UI thread only.
AppLocaleNotifier& appLocale();

}  // namespace tovrin::app
