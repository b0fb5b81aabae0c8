// How far the kit's rows (toggle rows, expandable tiles) keep their texts and controls from
// their own left and right edges, and the call that sets it for a row that stands inside a
// padded card, where the card's padding already keeps them in. Header only; UI thread.
#pragma once

#include <QLayout>
#include <QMargins>

namespace tovrin::app {

inline constexpr int kRowSideInset = 16;

// Sets the left and right margins of `row` to `inset`, keeping its top and bottom ones.
inline void setRowSideInset(QLayout* row, int inset) {
  QMargins margins = row->contentsMargins();
  margins.setLeft(inset);
  margins.setRight(inset);
  row->setContentsMargins(margins);
}

}  // namespace tovrin::app
