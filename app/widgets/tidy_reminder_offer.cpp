/*
 * Decides whether to offer a monthly reminder, asks, and carries out a yes, all in one coroutine
 * over two small preference batches. The size check comes first because it needs no reading; then
 * settings and counters are read, the offer is counted and the dialog shown. Two guards split the
 * work: up to the dialog the screen must still exist, after a yes only the services must.
 */
#include "widgets/tidy_reminder_offer.h"

#include "packages/ui_kit/kit_button.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/prompt_policies.h"

namespace tovrin::app {

namespace {

const QString kOffersKey = QStringLiteral("tidy_reminder_offers");
const QString kLastOfferedKey = QStringLiteral("tidy_reminder_last_offered_ms");

struct OfferCounters {
  int64_t offers = 0;
  std::optional<int64_t> lastOfferedMs;
};

QCoro::Task<OfferCounters> readOffers() {
  return Preferences::batch([](PreferencesStore& store) {
    OfferCounters counters;
    counters.offers = store.value(kOffersKey).toLongLong();
    if (store.contains(kLastOfferedKey)) counters.lastOfferedMs = store.value(kLastOfferedKey).toLongLong();
    return counters;
  });
}

QCoro::Task<> storeOffers(int64_t offers, std::optional<int64_t> nowMs) {
  return Preferences::batch([offers, nowMs](PreferencesStore& store) {
    store.setValue(kOffersKey, QVariant::fromValue<qint64>(offers));
    // Without a time the stored one stays as it was; the accepting path uses this to change only
    // the count.
    if (nowMs) store.setValue(kLastOfferedKey, QVariant::fromValue<qint64>(*nowMs));
  });
}

QWidget* offerContent() {
  const auto texts = currentLocalizations().catalogue();
  auto* content = new AlertDialogContent(
      catalogueText(texts->tidyReminderOfferTitle()), catalogueText(texts->tidyReminderOfferBody("Tovrin")),
      {DialogAction{catalogueText(texts->tidyReminderOfferNotNow()), false, ButtonKind::text,
                    QStringLiteral("tidyReminderOffer.notNow")},
       DialogAction{catalogueText(texts->tidyReminderOfferAccept()), true, ButtonKind::filled,
                    QStringLiteral("tidyReminderOffer.accept")}});
  return content;
}

// The accept button takes the first focus, once the dialog has given it to its first control.
void focusAccept(QWidget* content) {
  // With `content` as the context object, the queued call is dropped if the dialog's content is
  // destroyed before the event loop reaches it.
  QMetaObject::invokeMethod(
      content,
      [content] {
        if (auto* accept = content->findChild<QWidget*>(QStringLiteral("tidyReminderOffer.accept"))) accept->setFocus();
      },
      Qt::QueuedConnection);
}

}  // namespace

QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(QWidget* screen, AppServices& services,
                                                                       int64_t bytes, int64_t count,
                                                                       DiagnosticsLog& log) {
  if (!TidyReminderOfferPolicy::qualifies(bytes, count)) co_return std::nullopt;
  // Both guards are made before the first co_await, so they cover a destruction during any of the
  // waits below.
  const MountedGuard mounted(screen);
  const ServicesAlive alive(services);
  auto loading = services.settings().load();
  const AppSettings settings = co_await loading;
  auto reading = readOffers();
  const OfferCounters counters = co_await reading;
  if (!mounted) co_return std::nullopt;
  const int64_t nowMs = services.clock().now().toMSecsSinceEpoch();
  if (!TidyReminderOfferPolicy::shouldOffer(settings.tidyReminder, counters.lastOfferedMs, nowMs, counters.offers)) {
    co_return std::nullopt;
  }
  // With one earlier offer stored, this is number 2; the same number is stored and later logged.
  const int64_t offer = counters.offers + 1;
  auto counting = storeOffers(offer, nowMs);
  // Awaited before the dialog opens, so an offer that is never answered still uses up one of the
  // attempts.
  co_await counting;
  if (!mounted) co_return std::nullopt;

  QWidget* content = offerContent();
  focusAccept(content);
  auto asking = showDialog<bool>(screen, content, {.objectName = QStringLiteral("tidyReminderOffer.dialog")});
  const std::optional<bool> answer = co_await asking;
  // An empty answer, from a dialog closed without a choice, counts as a no.
  const bool accepted = answer.value_or(false);
  log.event(QStringLiteral("tidy_reminder_offer"),
            {{QStringLiteral("accepted"), accepted}, {QStringLiteral("offer"), QVariant::fromValue<qint64>(offer)}});
  if (!accepted) co_return std::nullopt;

  auto ending = storeOffers(TidyReminderOfferPolicy::kOffersWhenAccepted, std::nullopt);
  co_await ending;
  // `services` is held by reference, so `alive` is tested after each wait that is followed by
  // another use of it.
  if (!alive) co_return std::nullopt;
  auto permitting = services.notices().requestPermission();
  co_await permitting;
  if (!alive) co_return std::nullopt;
  // Loaded afresh, because the settings may have changed while the dialog was open; saving the
  // copy read at the start would undo those changes.
  auto reloading = services.settings().load();
  AppSettings stored = co_await reloading;
  if (!alive) co_return std::nullopt;
  stored.tidyReminder = TidyReminderCadence::monthly;
  auto saving = services.settings().save(stored);
  co_await saving;
  if (!alive) co_return std::nullopt;
  auto arming = services.notices().scheduleTidyReminder(TidyReminderCadence::monthly);
  co_await arming;
  co_return TidyReminderCadence::monthly;
}

}  // namespace tovrin::app
