/*
 * Maps each session phase to the fixed text used in the record and the log.
 */
#include "services/diagnostics/session_phase.h"

namespace tovrin::app {

QString sessionPhaseName(SessionPhase phase) {
  switch (phase) {
    case SessionPhase::starting:
      return QStringLiteral("starting");
    case SessionPhase::idle:
      return QStringLiteral("idle");
    case SessionPhase::scanning:
      return QStringLiteral("scanning");
    case SessionPhase::reviewing:
      return QStringLiteral("reviewing");
    case SessionPhase::committing:
      return QStringLiteral("committing");
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn
  // about an unnamed phase.
  return QStringLiteral("unknown");
}

}  // namespace tovrin::app
