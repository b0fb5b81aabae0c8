/*
 * Turns a caught exception into the one string a screen shows, once the failure has been logged
 * and counted. Two library exception types supply their own text; for others, keywords in the
 * message choose between two catalogue texts.
 */
#include "services/diagnostics/friendly_error.h"

#include <array>

#include "bridge_client/kernel_errors.h"
#include "services/usage/usage.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

bool speaksOfTheNetwork(const QString& text) {
  // The words must be lower case, because the search lowers only the message: "Connection refused"
  // becomes "connection refused" and matches "connection".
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

std::optional<QString> declaredErrorText(const std::exception& error) {
  if (const auto* declared = dynamic_cast<const KernelLibDeclaredError*>(&error)) {
    return QString::fromUtf8(declared->what());
  }
  if (const auto* streamEnd = dynamic_cast<const KernelLibException*>(&error)) {
    return QString::fromStdString(streamEnd->text());
  }
  return std::nullopt;
}

QString friendlyError(const QString& where, const std::exception& error, DiagnosticsLog& log) {
  log.error(QStringLiteral("ui_error"), error, {{QStringLiteral("where"), where}});
  usage::Usage::count(usage::UsageCounter::uiError);
  // Asked before the keyword test, so a declared text that mentions a host or a timeout still
  // reaches the user unchanged.
  if (std::optional<QString> declared = declaredErrorText(error)) return *std::move(declared);
  const auto texts = currentLocalizations().catalogue();
  const QString text = QString::fromUtf8(error.what());
  return catalogueText(speaksOfTheNetwork(text) ? texts->commonErrorNetwork() : texts->commonErrorGeneric());
}

}  // namespace tovrin::app
