/*
 * Presents painted items, which are no widgets, to Qt's accessibility framework as a tree of
 * interfaces. The factory gives a grid view its GridViewAccessible, which makes the interface of
 * an item or part at the first question and keeps its id in a map, so that later questions get the
 * same object. A painted control takes its geometry and state from the view anew for each answer
 * and turns invalid while its item is out of sight. Actions run the other way, through the view's
 * pressItem(), and focus moves are reported by announceGridFocus().
 */
#include "screens/review/review_grid_accessible.h"

#include <QAccessibleWidget>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <tuple>

#include "screens/review/review_grid_view.h"
#include "screens/review/review_state.h"
#include "utils/accessible_identifier.h"

namespace tovrin::app {

namespace {

// A painted control: an item of the view, or a part of a card or copy row.
struct PaintedControl {
  // A copy from the time the interface was made: its place fields still identify the control
  // later, while its rect may be out of date.
  GridItem item;
  PhotoCardPart part = PhotoCardPart::none;  // none: the item itself
};

using ControlKey = std::tuple<int, std::int64_t, int, int>;  // kind, photo, group, part

// Leaves out the rect and the index, so an item that a relayout moves keeps its key and with it
// its interface. The card of photo 7 in group 2 has the key {card, 7, 2, none} wherever it stands.
ControlKey keyOf(const PaintedControl& control) {
  return {int(control.item.kind), control.item.photoId, control.item.groupIndex, int(control.part)};
}

QString itemIdentifier(GridHit::Kind kind) {
  switch (kind) {
    case GridHit::Kind::card:
      return QStringLiteral("photoCard.card");
    case GridHit::Kind::exactRow:
      return QStringLiteral("review.exactRow");
    case GridHit::Kind::exactPreview:
      return QStringLiteral("review.exactPreview");
    case GridHit::Kind::acceptSuggestion:
      return QStringLiteral("review.acceptSuggestedKeeper");
    case GridHit::Kind::none:
      break;
  }
  return {};
}

// The parts a card or copy row may show, in reading order.
std::vector<PhotoCardPart> possibleParts(GridHit::Kind kind) {
  // Candidates only: parts() drops those that the layout gives an empty rect.
  if (kind == GridHit::Kind::card) {
    return {PhotoCardPart::open, PhotoCardPart::checkbox, PhotoCardPart::keep, PhotoCardPart::delete_,
            PhotoCardPart::keepOnly};
  }
  if (kind == GridHit::Kind::exactRow) return {PhotoCardPart::keep, PhotoCardPart::delete_, PhotoCardPart::keepOnly};
  return {};
}

// Declared ahead because a painted control reaches its parent and its parts through
// GridViewAccessible, which is defined after it.
QAccessibleInterface* interfaceOf(ReviewGridView* view, const PaintedControl& control);

// Serves two levels: with part none it is an item whose children are its parts, with another part
// it is a leaf. Relatives are fetched through interfaceOf() and not constructed here, so each key
// has one object and pointers can be compared.
class PaintedControlAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PaintedControlAccessible(ReviewGridView* view, PaintedControl control) : view_(view), control_(std::move(control)) {}

  // Follows the item's visibility: the same object turns invalid when its item scrolls away and
  // valid again when it comes back.
  bool isValid() const override { return current().has_value(); }
  // No QObject stands behind a painted control, so Qt cannot find the interface by object; it is
  // registered under an id instead.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }

  QAccessibleInterface* parent() const override {
    if (!view_) return nullptr;
    if (control_.part == PhotoCardPart::none) return QAccessible::queryAccessibleInterface(view_.data());
    return interfaceOf(view_, {control_.item, PhotoCardPart::none});
  }
  int childCount() const override { return int(parts().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<PhotoCardPart> shown = parts();
    if (index < 0 || index >= int(shown.size())) return nullptr;
    // A non-empty list means that current() has just found the item, so the dereference has a
    // value.
    return interfaceOf(view_, {*current(), shown[std::size_t(index)]});
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      // Comparing pointers is enough, since the owner returns the registered interface of a key
      // and makes no second one.
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* part = child(i);
      if (part->rect().contains(x, y)) return part;
    }
    return nullptr;
  }

  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;

  // The cast has to happen before the conversion to void*: the action interface is the second base
  // class and does not lie at the object's own address.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The item as laid out now; none once it left the view's sight or the view is gone.
  std::optional<GridItem> current() const {
    if (!view_) return std::nullopt;
    for (const GridItem& item : view_->visibleItems()) {
      // Matches by place but returns the view's own copy, whose rect belongs to the present
      // layout.
      if (item.samePlace(control_.item)) return item;
    }
    return std::nullopt;
  }
  std::vector<PhotoCardPart> parts() const {
    std::vector<PhotoCardPart> shown;
    if (control_.part != PhotoCardPart::none) return shown;
    const std::optional<GridItem> item = current();
    if (!item) return shown;
    for (PhotoCardPart part : possibleParts(item->kind)) {
      // The layout decides what is shown: an empty rect means that this card or row has no such
      // part at the moment.
      if (!view_->itemPartRect(*item, part).isEmpty()) shown.push_back(part);
    }
    return shown;
  }
  QString photoName() const {
    const bridge::PhotoDto* photo = view_ ? view_->itemPhoto(control_.item) : nullptr;
    return photo ? QFileInfo(QString::fromStdString(photo->path)).fileName() : QString();
  }
  QString photoPath() const {
    const bridge::PhotoDto* photo = view_ ? view_->itemPhoto(control_.item) : nullptr;
    return photo ? QString::fromStdString(photo->path) : QString();
  }
  bool isFocused() const {
    // The keyboard focus belongs to whole items, so a part reports none, and neither does an item
    // while the view itself lacks the focus.
    if (!view_ || !view_->hasFocus() || control_.part != PhotoCardPart::none) return false;
    const std::optional<GridItem> focused = view_->focusedItem();
    return focused && focused->samePlace(control_.item);
  }

  // Turns null by itself when the view is destroyed, which the tests of view_ in the methods rely
  // on.
  QPointer<ReviewGridView> view_;
  PaintedControl control_;
};

QString PaintedControlAccessible::text(QAccessible::Text kind) const {
  // Texts do not ask current(), so an item that scrolled out of sight can still be named as long
  // as the view finds its photo.
  if (!view_) return {};
  if (kind == kAccessibleIdentifierText) {
    return control_.part == PhotoCardPart::none ? itemIdentifier(control_.item.kind) : photoCardPartName(control_.part);
  }
  if (kind == QAccessible::Description) return photoPath();
  if (kind != QAccessible::Name) return {};
  switch (control_.part) {
    case PhotoCardPart::keep:
    case PhotoCardPart::delete_:
    case PhotoCardPart::keepOnly:
      // The name of a mark button is its tooltip, worked out from the card's state, so it may
      // change when the photo is marked.
      return photoCardTooltip(control_.part, view_->itemState(control_.item));
    default:
      break;
  }
  if (control_.item.kind == GridHit::Kind::acceptSuggestion) return view_->itemLabel(control_.item);
  return photoName();
}

QRect PaintedControlAccessible::rect() const {
  const std::optional<GridItem> item = current();
  if (!item) return {};
  const QRectF area = control_.part == PhotoCardPart::none ? item->rect : view_->itemPartRect(*item, control_.part);
  // From content to viewport to screen. With a scroll offset of 500, an item at content y 620 is
  // at viewport y 120; if the viewport starts at screen y 80, the answer is 200.
  const QRect local = view_->toViewport(area);
  return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role PaintedControlAccessible::role() const {
  switch (control_.part) {
    case PhotoCardPart::checkbox:
      return QAccessible::CheckBox;
    case PhotoCardPart::none:
      break;
    default:
      return QAccessible::Button;
  }
  const bool listed = control_.item.kind == GridHit::Kind::card || control_.item.kind == GridHit::Kind::exactRow;
  return listed ? QAccessible::ListItem : QAccessible::Button;
}

QAccessible::State PaintedControlAccessible::state() const {
  QAccessible::State state;
  const std::optional<GridItem> item = current();
  if (!item) {
    // Tells a tool that still holds this interface that its item is out of sight, instead of
    // answering with old marks.
    state.invalid = true;
    return state;
  }
  const PhotoCardState card = view_->itemState(*item);
  switch (control_.part) {
    case PhotoCardPart::none:
      // Matches focusStops(), which leaves the previews out of keyboard navigation.
      state.focusable = item->kind != GridHit::Kind::exactPreview;
      state.focused = isFocused();
      state.selectable = item->kind == GridHit::Kind::card;
      state.selected = item->kind == GridHit::Kind::card && card.selected;
      break;
    case PhotoCardPart::checkbox:
      state.checkable = true;
      state.checked = card.selected;
      break;
    case PhotoCardPart::keep:
      state.checkable = true;
      state.checked = card.decision == PhotoAction::keep;
      break;
    case PhotoCardPart::delete_:
      state.checkable = true;
      state.checked = card.decision == PhotoAction::delete_;
      state.disabled = !photoCardPartEnabled(control_.part, card);
      break;
    default:
      break;
  }
  return state;
}

QStringList PaintedControlAccessible::actionNames() const {
  if (control_.part == PhotoCardPart::checkbox) return {toggleAction()};
  if (control_.part != PhotoCardPart::none) return {pressAction()};
  switch (control_.item.kind) {
    case GridHit::Kind::card:
      return {pressAction(), toggleAction(), setFocusAction()};
    case GridHit::Kind::exactRow:
      return {pressAction(), setFocusAction()};
    default:
      return {pressAction()};
  }
}

void PaintedControlAccessible::doAction(const QString& name) {
  // The item is looked up again because pressItem() needs a rect of the present layout; an item
  // out of sight cannot be acted on.
  const std::optional<GridItem> item = current();
  if (!item) return;
  // True for copy rows too, unlike the test of the toggle branch, which takes cards alone.
  const bool card = item->kind == GridHit::Kind::card || item->kind == GridHit::Kind::exactRow;
  if (name == setFocusAction() && card) {
    // The view needs the focus first, since setFocusedItem() announces the item only while the
    // view has it.
    view_->setFocus(Qt::OtherFocusReason);
    view_->setFocusedItem(*item);
  } else if (name == toggleAction() && control_.part == PhotoCardPart::none && item->kind == GridHit::Kind::card) {
    // The same as a Ctrl-click on the image: the selection toggles.
    view_->pressItem(*item, PhotoCardPart::open, Qt::ControlModifier);
  } else if (name == pressAction() || name == toggleAction()) {
    const bool whole = control_.part == PhotoCardPart::none;
    // A whole card or row is pressed at its image. Previews and accept buttons pass none, which
    // makes pressItem() aim at the whole item.
    view_->pressItem(*item, whole && card ? PhotoCardPart::open : control_.part);
  }
}

// The view: its widgets, then the painted controls in sight. It owns its controls'
// interfaces (the cache deletes this one with the view).
class GridViewAccessible final : public QAccessibleWidget {
 public:
  explicit GridViewAccessible(ReviewGridView* view) : QAccessibleWidget(view, QAccessible::List) {}
  // The controls have no QObject whose end would make Qt drop them, so their interfaces are
  // removed here.
  ~GridViewAccessible() override { forgetControls(); }

  int childCount() const override {
    // Controls of photos long scrolled away go now and then (a tool asks again); here, where
    // no control's interface is at work.
    if (ids_.size() > kMaxControls) forgetControls();
    return QAccessibleWidget::childCount() + int(gridView()->visibleItems().size());
  }
  QAccessibleInterface* child(int index) const override {
    // Widgets come first, then painted items: with 2 widgets and 5 items in sight, index 4 is
    // items[2] and index 7 gives null.
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const std::vector<GridItem> items = gridView()->visibleItems();
    if (index - widgets >= int(items.size())) return nullptr;
    return control(items[std::size_t(index - widgets)], PhotoCardPart::none);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int widgets = QAccessibleWidget::childCount();
    const std::vector<GridItem> items = gridView()->visibleItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (control(items[i], PhotoCardPart::none) == child) return widgets + int(i);
    }
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (const GridItem& item : gridView()->visibleItems()) {
      QAccessibleInterface* painted = control(item, PhotoCardPart::none);
      if (painted->rect().contains(x, y)) return painted;
    }
    return QAccessibleWidget::childAt(x, y);
  }
  QAccessibleInterface* focusChild() const override {
    const std::optional<GridItem> focused = gridView()->focusedItem();
    // To Qt the focused widget is the view as a whole; which item inside it has the focus is known
    // only here.
    if (!gridView()->hasFocus() || !focused) return QAccessibleWidget::focusChild();
    return control(*focused, PhotoCardPart::none);
  }

  // The interface of a control, made and registered at the first question.
  QAccessibleInterface* control(const GridItem& item, PhotoCardPart part) const {
    const PaintedControl painted{item, part};
    auto found = ids_.find(keyOf(painted));
    if (found == ids_.end()) {
      auto* made = new PaintedControlAccessible(gridView(), painted);
      // Registering hands the object to Qt's cache. Only the id is kept, and forgetControls()
      // deletes the object through it.
      found = ids_.emplace(keyOf(painted), QAccessible::registerAccessibleInterface(made)).first;
    }
    return QAccessible::accessibleInterface(found->second);
  }

 private:
  // Tested in childCount() alone, so the map may grow past this between two such questions.
  static constexpr std::size_t kMaxControls = 4096;

  // The cast holds because the constructor accepts nothing but a ReviewGridView.
  ReviewGridView* gridView() const { return static_cast<ReviewGridView*>(widget()); }
  void forgetControls() const {
    // The map is emptied before the first deletion, so a call that comes back in meanwhile finds
    // no id about to go.
    for (const auto& [key, id] : std::exchange(ids_, {})) QAccessible::deleteAccessibleInterface(id);
  }

  // Mutable because Qt's questions are const, yet the first one about a control adds it here.
  mutable std::map<ControlKey, QAccessible::Id> ids_;
};

QAccessibleInterface* interfaceOf(ReviewGridView* view, const PaintedControl& control) {
  if (!view) return nullptr;
  // Asks Qt for the view's registered interface instead of making one, so that the same map
  // answers every time. The cast gives null if the view's interface is of another type.
  auto* owner = dynamic_cast<GridViewAccessible*>(QAccessible::queryAccessibleInterface(view));
  return owner ? owner->control(control.item, control.part) : nullptr;
}

QAccessibleInterface* gridAccessibleFactory(const QString&, QObject* object) {
  // For other objects the null below lets Qt go on to its other factories.
  if (auto* view = qobject_cast<ReviewGridView*>(object)) return new GridViewAccessible(view);
  return nullptr;
}

}  // namespace

void installReviewGridAccessibility() {
  // Each view's constructor calls this; the initialiser of the static runs at the first call
  // alone.
  static const bool installed = [] {
    QAccessible::installFactory(gridAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

void announceGridFocus(ReviewGridView& view, const GridItem& item) {
  // With no tool listening, no interface is made just because the focus moves.
  if (!QAccessible::isActive()) return;
  if (QAccessibleInterface* focused = interfaceOf(&view, {item, PhotoCardPart::none})) {
    // The event is built from the interface, as there is no QObject to name as its source.
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace tovrin::app
