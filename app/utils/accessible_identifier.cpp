/*
 * Asks the interface for its own identifier first and falls back to the object's name, or to an
 * empty string without an object.
 */
#include "utils/accessible_identifier.h"

#include <QObject>

namespace tovrin::app {

QString accessibleIdentifier(QAccessibleInterface& node) {
  const QString painted = node.text(kAccessibleIdentifierText);
  if (!painted.isEmpty()) return painted;
  const QObject* object = node.object();
  return object ? object->objectName() : QString();
}

}  // namespace tovrin::app
