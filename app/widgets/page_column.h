// The one content column of every page. In a wide window a page's content stops at
// kPageContentWidth and stands centred; in a narrower one it fills the page less kPageSideInset
// on either side. What sits inside a page's cards starts kPageCardInset from the card's edge.
// UI thread.
#pragma once

class QWidget;

namespace tovrin::app {

inline constexpr int kPageContentWidth = 720;
inline constexpr int kPageSideInset = 16;
inline constexpr int kPageCardInset = 16;
// The widest a page's main action in its bottom bar grows ("Review Photos", "Commit …").
inline constexpr int kPageActionWidth = 400;

// The column's left edge in a page `pageWidth` wide: kPageSideInset, or once the page is wider
// than the column and its insets, half of what the column leaves.
int pageColumnLeft(int pageWidth);

// Who keeps the column's side insets: the column, or content that draws its own (rows painted
// as cards kPageSideInset in from their edges), which then spans the insets too.
enum class ColumnInsets { column, ownedByContent };

// A new widget that holds `content` in the page's column: centred, at most kPageContentWidth
// wide, at least kPageSideInset from either side. It takes `content` over.
QWidget* pageColumn(QWidget* content, ColumnInsets insets = ColumnInsets::column);

}  // namespace tovrin::app
