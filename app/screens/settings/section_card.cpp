/*
 * Builds a rounded card around a column that callers fill with rows later. Both kinds make the
 * same inner widget and column; they differ in what holds it, an expandable tile or the card's own
 * layout under a static header. The margins are split differently between the outer and inner
 * columns, and the choice is made once in the constructor. Callers add rows the same way for
 * either kind.
 */
#include "screens/settings/section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

constexpr int kRadius = 16;
constexpr int kSectionIconSize = 24;
constexpr int kPadding = 16;
constexpr int kIconGap = 12;  // between a header's icon and its title

// The icon in the theme's primary colour, following theme changes.
QLabel* headerIcon(const QString& name) {
  auto* icon = new QLabel;
  icon->setFixedSize(kSectionIconSize, kSectionIconSize);
  // Captures the label and the name by value, because the function has returned by the time the
  // theme calls this again.
  auto paint = [icon, name] {
    icon->setPixmap(
        iconPixmap(name, kSectionIconSize, Theme::instance().color(ColorRole::primary), icon->devicePixelRatioF()));
  };
  paint();
  // The icon is the context object, so the connection goes with it and the captured pointer is not
  // used after its deletion.
  QObject::connect(&Theme::instance(), &Theme::changed, icon, paint);
  return icon;
}

}  // namespace

SectionCard::SectionCard(Kind kind, const QString& iconName, const QString& title, QWidget* parent) : QWidget(parent) {
  setAccessibleName(title);
  auto* card = new Card(ColorRole::surfaceContainerLow);
  card->setRadius(kRadius);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);

  auto* column = new QVBoxLayout(card);
  auto* rows = new QWidget;
  body_ = new QVBoxLayout(rows);
  body_->setSpacing(12);

  if (kind == Kind::collapsible) {
    column->setContentsMargins(0, 4, 0, 4);
    // The side padding sits on the rows here and not on the card's column, so the tile's header
    // can span the full width.
    body_->setContentsMargins(kPadding, 0, kPadding, kPadding);
    tile_ = new ExpandableTile(title, rows);
    // The icon is put into the tile's own header layout. If that is not a horizontal box the cast
    // gives null, and the card works without an icon.
    auto* headerRow = qobject_cast<QHBoxLayout*>(tile_->header()->layout());
    if (headerRow != nullptr && !iconName.isEmpty()) {
      headerRow->insertWidget(0, headerIcon(iconName));
      headerRow->setSpacing(kIconGap);  // the title stands where a static card's does
    }
    column->addWidget(tile_);
    // The tile already holds the rows, so they must not be added to the column as well.
    return;
  }

  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(12);
  body_->setContentsMargins(0, 0, 0, 0);
  // The icon belongs to the header: without a title, a plain card shows no icon even when a name
  // is given.
  if (!title.isEmpty()) {
    auto* header = new QHBoxLayout;
    header->setSpacing(kIconGap);
    if (!iconName.isEmpty()) header->addWidget(headerIcon(iconName));
    auto* heading = new TextLabel(title, TextStyle::titleMedium);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    heading->setWordWrap(true);
    header->addWidget(heading, 1);
    column->addLayout(header);
  }
  column->addWidget(rows);
}

}  // namespace tovrin::app
