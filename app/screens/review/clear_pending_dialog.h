// The dialog that clears every pending delete of the review: "Clear pending deletes?", a body
// with their number, Cancel and the tonal "Clear all" ("review.clearPendingDialog", its buttons
// ".cancel" and ".confirm"). The commit hand-over's Clear asks it before clearing.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <cstdint>

namespace tovrin::app {

// The dialog's content; Cancel answers false, Clear all true.
QWidget* makeClearPendingDeletesDialog(std::int64_t count);

// Opens the dialog over the entry `opener` stands in; true only for Clear all (Cancel,
// Escape and a click outside answer false). Throws NoNavigatorError outside a navigator.
QCoro::Task<bool> confirmClearPendingDeletes(QWidget* opener, std::int64_t count);

}  // namespace tovrin::app
