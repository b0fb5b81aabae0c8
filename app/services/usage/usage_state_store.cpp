/*
 * Keeps the encoded state as one string preference, each read and write running as a single batch
 * on the preferences store.
 */
#include "services/usage/usage_state_store.h"

#include "services/settings/preferences.h"

namespace tovrin::app::usage {

QCoro::Task<std::optional<std::string>> PreferencesUsageStateStore::read() {
  QCoro::Task<std::optional<std::string>> reading =
      Preferences::batch([](PreferencesStore& store) -> std::optional<std::string> {
        const QVariant stored = store.value(QString::fromLatin1(kKey));
        // A value of any other type counts as nothing stored, instead of being converted to text.
        if (stored.typeId() != QMetaType::QString) return std::nullopt;
        return stored.toString().toStdString();
      });
  co_return co_await reading;
}

QCoro::Task<> PreferencesUsageStateStore::write(std::string text) {
  // The closure owns its converted copy of the text.
  QCoro::Task<> writing = Preferences::batch([text = QString::fromStdString(text)](PreferencesStore& store) {
    store.setValue(QString::fromLatin1(kKey), text);
  });
  co_await writing;
}

}  // namespace tovrin::app::usage
