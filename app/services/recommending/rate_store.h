// The stores the application can be rated in, and the addresses of its page in each.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "l10n/app_localizations.h"
#include "services/system/distribution_channel.h"

namespace tovrin::app {

enum class RateStore { appStore, macAppStore, googlePlay, microsoftStore };

// The addresses that open the application's page for rating in `store`, in the order they are
// tried: the store's own scheme first where it has one, then its web page.
QList<QUrl> rateStoreUris(RateStore store);

// The store of a build distributed through `channel`: none for the direct download (and for
// any other channel without a store).
std::optional<RateStore> rateStoreFor(DistributionChannel channel);
// The store of the running build (`resolveDistributionChannel`).
std::optional<RateStore> currentRateStore();

// The text under the rate row for `store`; none for none.
std::optional<QString> rateStoreSubtitle(const AppLocalizations& texts, std::optional<RateStore> store);

}  // namespace tovrin::app
