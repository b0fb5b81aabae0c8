/*
 * Shares the application through a dialog and opens its store page, both as coroutines that the
 * caller awaits until the dialog closes or an address has opened.
 */
#include "services/recommending/share_and_rate.h"

#include "services/about/maker_info.h"
#include "services/system/share_dialog.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

const QString kApplicationName = QStringLiteral("Tovrin");

}  // namespace

QString downloadPageAddress() { return MakerInfo::downloadPage(); }

QCoro::Task<> rateApp(std::shared_ptr<const AppLocalizations> texts, RateStore store, UrlOpener opener,
                      std::function<void(const QString&)> showMessage) {
  // The list lives in the coroutine's frame, so `address` stays valid while an opener is awaited.
  const QList<QUrl> addresses = rateStoreUris(store);
  for (const QUrl& address : addresses) {
    bool opened = false;
    try {
      auto opening = opener(address);
      opened = co_await opening;
    } catch (...) {
      // An address the desktop fails on is as good as one it has no program for: try the next.
    }
    // Reached with false both when the opener declined and when it threw, because `opened` is set
    // only by a completed await.
    if (opened) co_return;
  }
  // `last()` needs a non-empty list: rateStoreUris has to give at least one address for every
  // store.
  showMessage(catalogueText(texts->commonCouldNotOpenLink(addresses.last().toString().toStdString())));
}

QCoro::Task<> shareApp(QWidget* control) {
  const auto texts = currentLocalizations().catalogue();
  const std::string name = kApplicationName.toStdString();
  const QString message = catalogueText(texts->shareAppMessage(name, downloadPageAddress().toStdString()));
  const QString subject = catalogueText(texts->shareAppSubject(name));
  bool anchored = false;
  const QRect origin = ShareDialog::originOf(control, &anchored);
  auto* dialog =
      new ShareDialog(message, subject, std::nullopt, origin, anchored, control ? control->window() : nullptr);
  auto closing = ShareDialog::openUntilClosed(dialog);
  co_await closing;
}

}  // namespace tovrin::app
