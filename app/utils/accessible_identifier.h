// The identifier by which assistive tools and tests find a control ("photoCard.keep",
// "review.tab.exact"): a widget's objectName, or, for a control a view paints itself (an
// accessible interface without an object of its own), the text of kind
// kAccessibleIdentifierText its interface answers.
//
// UI thread only (accessible interfaces are).
#pragma once

#include <QAccessible>
#include <QString>

namespace tovrin::app {

// The text kind a painted control's interface answers its identifier for.
inline constexpr QAccessible::Text kAccessibleIdentifierText = QAccessible::UserText;

// The identifier of `node`; empty when it has none.
QString accessibleIdentifier(QAccessibleInterface& node);

}  // namespace tovrin::app
