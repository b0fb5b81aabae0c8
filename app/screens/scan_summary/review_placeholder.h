// The page "Review Photos" opens while the application has no review screen to give the
// summary: a placeholder with a back arrow.
#pragma once

#include <QWidget>

namespace tovrin::app {

// A new page; the caller takes ownership.
QWidget* makeReviewPlaceholder();

}  // namespace tovrin::app
