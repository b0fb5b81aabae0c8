// The consent chains for deleting photos on other drives permanently, shown over `context`
// (a widget of a screen in a navigator):
//  - no room at home: "Not enough room to keep copies" -> "Delete permanently?" -> the final
//    dialog (final_confirm_dialog.h);
//  - the commit screen's skip-copy button: "Delete without a copy?" -> the final dialog.
// Each step shows only when the one before was confirmed and `context` is still mounted. A
// consent names every photo of the plan; any cancel, Escape or a screen gone answers none.
// In the two-button steps Cancel takes the focus first and Enter never confirms. UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <optional>

#include "services/deletion/committed_delete.h"
#include "services/deletion/off_drive_space.h"

namespace tovrin::app {

QCoro::Task<std::optional<PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(QWidget* context,
                                                                                  OffDriveSpacePlan plan);
QCoro::Task<std::optional<PermanentDeleteConsent>> confirmSkipCopyOffDrive(QWidget* context, OffDriveSpacePlan plan);

}  // namespace tovrin::app
