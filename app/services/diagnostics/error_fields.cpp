/*
 * Turns an exception into log fields: its type and message come first, then a stack squeezed onto
 * one line, then the caller's fields laid over them.
 */
#include "services/diagnostics/error_fields.h"

#include <cxxabi.h>
#include <QStringList>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tovrin::app {

QString condenseStack(const QString& stack) {
  QStringList lines;
  for (const QString& line : stack.split(QLatin1Char('\n'))) {
    if (!line.trimmed().isEmpty()) lines.append(line);
  }
  // With 30 lines left this is 6: the first 24 are joined and " | ...+6 more" follows. Exactly 24
  // gives 0 and no suffix.
  const qsizetype leftOut = lines.size() - kStackMaxLines;
  if (leftOut <= 0) return lines.join(QStringLiteral(" | "));
  return lines.first(kStackMaxLines).join(QStringLiteral(" | ")) + QStringLiteral(" | ...+%1 more").arg(leftOut);
}

QString errorTypeName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free. If demangling
  // fails, the raw name is used.
  const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                              &std::free);
  return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

LogFields errorFields(const std::exception& error, const std::optional<QString>& stack, const LogFields& fields) {
  LogFields all{{QStringLiteral("errorType"), errorTypeName(error)},
                {QStringLiteral("error"), QString::fromUtf8(error.what())}};
  if (stack) all.append({QStringLiteral("stack"), condenseStack(*stack)});
  // Applied last, so that a caller's value wins.
  for (const auto& [key, value] : fields) setField(all, key, value);
  return all;
}

}  // namespace tovrin::app
