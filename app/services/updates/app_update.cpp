/*
 * Ties the update checker to this build: the distribution channel is resolved and turned into its
 * name, which the process's single checker carries. The dialog texts are fetched from the current
 * catalogue on each call, so a later call picks up a changed language.
 */
#include "services/updates/app_update.h"

#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

QString distributionChannelName(DistributionChannel channel) {
  switch (channel) {
    case DistributionChannel::directDmg:
      return QStringLiteral("directDmg");
    case DistributionChannel::macAppStore:
      return QStringLiteral("macAppStore");
    case DistributionChannel::appStore:
      return QStringLiteral("appStore");
    case DistributionChannel::androidPlayStore:
      return QStringLiteral("androidPlayStore");
    case DistributionChannel::other:
      return QStringLiteral("other");
  }
  // Reached only by a value outside the enum; the name is then a null string.
  return {};
}

bool checksForUpdates(DistributionChannel channel) {
  return channel == DistributionChannel::directDmg || channel == DistributionChannel::other;
}

UpdateChecker& appUpdateChecker() {
  static UpdateChecker* const checker = new UpdateChecker(distributionChannelName(resolveDistributionChannel()));
  return *checker;
}

UpdateDialogStrings currentUpdateDialogStrings() {
  const auto texts = currentLocalizations().catalogue();
  UpdateDialogStrings strings;
  strings.title = catalogueText(texts->commonUpdateAvailable());
  // The lambda holds its own copy of `texts`, so a message built later comes from the same
  // catalogue as the other strings.
  strings.message = [texts](const QString& productName, const QString& version) {
    return catalogueText(texts->commonUpdateDialogMessage(productName.toStdString(), version.toStdString()));
  };
  strings.later = catalogueText(texts->commonLater());
  strings.updateNow = catalogueText(texts->commonUpdateNow());
  strings.couldNotOpenLink = catalogueText(texts->commonCouldNotOpenUpdateDownloadLink());
  return strings;
}

}  // namespace tovrin::app
