#include "services/diagnostics/friendly_error.h"

#include <array>

#include "services/usage/usage.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

bool speaksOfTheNetwork(const QString& text) {
  static const std::array<QString, 6> words = {
      QStringLiteral("timeout"), QStringLiteral("timed out"), QStringLiteral("connection"),
      QStringLiteral("network"), QStringLiteral("socket"),    QStringLiteral("host"),
  };
  const QString lower = text.toLower();
  for (const QString& word : words) {
    if (lower.contains(word)) return true;
  }
  return false;
}

}  // namespace

QString friendlyError(const QString& where, const std::exception& error, DiagnosticsLog& log) {
  log.error(QStringLiteral("ui_error"), error, {{QStringLiteral("where"), where}});
  usage::Usage::count(usage::UsageCounter::uiError);
  const auto texts = currentLocalizations().catalogue();
  const QString text = QString::fromUtf8(error.what());
  return catalogueText(speaksOfTheNetwork(text) ? texts->commonErrorNetwork() : texts->commonErrorGeneric());
}

}  // namespace tovrin::app
