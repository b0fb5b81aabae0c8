/*
 * Leads from the channel the app was distributed through to a store, and from the store to its
 * review addresses and its subtitle. A channel without a store gives nullopt, which the subtitle
 * function accepts and passes on, so the results can be chained without a check. The switches have
 * no default label, which lets the compiler warn when an enumerator is not handled.
 */
#include "services/recommending/rate_store.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

namespace {

// Kept without a scheme, because rateStoreUris puts either the web or the store scheme before it.
// These strings are built during static initialisation, so static initialisers elsewhere must not
// call rateStoreUris.
const QString kAppleReviewPage = QStringLiteral("apps.apple.com/app/id6479201583?action=write-review");
const QString kPlayPackage = QStringLiteral("com.quorvelworks.tovrin");
const QString kMicrosoftProductId = QStringLiteral("9NQ7T0VR1N00");

}  // namespace

// Where there are two addresses, the store app's own scheme comes first and the web page second,
// so a caller trying them in order ends with one that a browser can open.
QList<QUrl> rateStoreUris(RateStore store) {
  switch (store) {
    case RateStore::appStore:
      return {QUrl(QStringLiteral("https://") + kAppleReviewPage)};
    case RateStore::macAppStore:
      return {QUrl(QStringLiteral("macappstore://") + kAppleReviewPage),
              QUrl(QStringLiteral("https://") + kAppleReviewPage)};
    case RateStore::googlePlay:
      return {QUrl(QStringLiteral("market://details?id=") + kPlayPackage),
              QUrl(QStringLiteral("https://play.google.com/store/apps/details?id=") + kPlayPackage)};
    case RateStore::microsoftStore:
      return {QUrl(QStringLiteral("ms-windows-store://review/?ProductId=") + kMicrosoftProductId),
              QUrl(QStringLiteral("https://apps.microsoft.com/detail/") + kMicrosoftProductId)};
  }
  return {};
}

std::optional<RateStore> rateStoreFor(DistributionChannel channel) {
  switch (channel) {
    case DistributionChannel::macAppStore:
      return RateStore::macAppStore;
    case DistributionChannel::appStore:
      return RateStore::appStore;
    case DistributionChannel::androidPlayStore:
      return RateStore::googlePlay;
    case DistributionChannel::directDmg:
    case DistributionChannel::other:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<RateStore> currentRateStore() { return rateStoreFor(resolveDistributionChannel()); }

std::optional<QString> rateStoreSubtitle(const AppLocalizations& texts, std::optional<RateStore> store) {
  if (!store) return std::nullopt;
  switch (*store) {
    case RateStore::appStore:
    case RateStore::macAppStore:
      return catalogueText(texts.settingsRateAppSubtitleAppStore());
    case RateStore::googlePlay:
      return catalogueText(texts.settingsRateAppSubtitleGooglePlay());
    case RateStore::microsoftStore:
      return catalogueText(texts.settingsRateAppSubtitleMicrosoftStore());
  }
  return std::nullopt;
}

}  // namespace tovrin::app
