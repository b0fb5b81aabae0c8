/*
 * Shows the start page of the scan screen and keeps it in step with a state value. The fixed
 * controls are built once, and places with changing content are slots whose widgets are replaced
 * only when their part of the state differs from the state shown last. Ticks, marks and the open
 * state of the recent list are then updated on the existing widgets with signals blocked, so they
 * do not come back as user actions. User input goes out through IdleViewActions; the view changes
 * no selection itself.
 */
#include "screens/scan_screen/scan_idle_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/card.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/row_inset.h"
#include "packages/ui_kit/text_label.h"
#include "screens/scan_screen/recent_folder_row.h"
#include "screens/scan_screen/tips_reveal.h"
#include "services/photos/cloud_path_hints.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/elided_text.h"
#include "widgets/scan_tips_carousel.h"

namespace tovrin::app {
namespace {

constexpr std::string_view kProduct = "Tovrin";
constexpr int kControlCap = 360;
constexpr int kTipsBadgeSize = 24;

// The text wraps and is centred unless told otherwise; the cards pass left alignment.
TextLabel* label(const QString& text, TextStyle style, ColorRole role = ColorRole::onSurface,
                 Qt::Alignment alignment = Qt::AlignHCenter) {
  auto* result = new TextLabel(text, style, role);
  result->setWordWrap(true);
  result->setAlignment(alignment);
  return result;
}

KitButton* button(ButtonKind kind, const QString& text, const QString& objectName, const char* icon = nullptr) {
  auto* result = new KitButton(kind, text);
  result->setObjectName(objectName);
  if (icon) result->setIconName(QString::fromLatin1(icon));
  return result;
}

// The colour is taken from the theme at the moment of the call and fixed in the pixmap.
QLabel* icon(const char* name, int size, ColorRole role) {
  auto* result = new QLabel;
  result->setPixmap(
      iconPixmap(QString::fromLatin1(name), size, Theme::instance().color(role), result->devicePixelRatioF()));
  result->setFixedSize(size, size);
  return result;
}

// Centres `child` and lets it grow to at most 360 wide.
QWidget* capWidth(QWidget* child) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  child->setMaximumWidth(kControlCap);
  child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
  layout->addStretch(1);
  // The large stretch gives the child nearly all the width until it reaches its maximum, and the
  // side stretches share the rest. In a row 600 wide the child gets 360 with 120 on each side; in
  // one 300 wide it fills almost the whole row.
  layout->addWidget(child, 1000);
  layout->addStretch(1);
  return row;
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette colours = line->palette();
  colours.setColor(QPalette::Window, Theme::instance().color(ColorRole::outlineVariant));
  line->setPalette(colours);
  return line;
}

// The tips toggle: an icon button showing the lightbulb badge.
QToolButton* tipsToggle(const QString& tooltip) {
  auto* toggle = new QToolButton;
  toggle->setObjectName(QStringLiteral("home.tipsToggle"));
  toggle->setToolTip(tooltip);
  toggle->setAutoRaise(true);
  toggle->setFixedSize(40, 40);
  auto* badge = new TipLightbulbBadge(kTipsBadgeSize, toggle);
  // The badge lies on top of the button, so without this it would take the clicks meant for the
  // button.
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Centres the badge: (40 - 24) / 2 puts it 8 from the left and the top.
  badge->move((40 - kTipsBadgeSize) / 2, (40 - kTipsBadgeSize) / 2);
  return toggle;
}

// A place in the view whose content is built again only when what it shows changed.
class IdleSlot {
 public:
  // The holder joins the column once and stays there, so later content appears in the same place
  // whatever else has changed. It starts hidden, because an empty visible holder would still add
  // the column's spacing.
  explicit IdleSlot(QVBoxLayout* column, Qt::Alignment alignment = {}) : holder_(new QWidget) {
    auto* layout = new QVBoxLayout(holder_);
    layout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder_, 0, alignment);
    holder_->hide();
  }
  QWidget* content() const { return content_; }
  // Shows `content` in place of the one before (none: the slot takes no room).
  void replace(QWidget* content) {
    if (content_) {
      // Deletion waits for the event loop, so the old content must be hidden now or it would show
      // beside the new one for a moment.
      content_->hide();
      content_->deleteLater();  // a control of it may be inside its own signal
    }
    content_ = content;
    if (content_) holder_->layout()->addWidget(content_);
    holder_->setVisible(content_ != nullptr);
  }

 private:
  QWidget* holder_;
  // Guarded, so it reads as null if the content is destroyed by something other than this slot.
  QPointer<QWidget> content_;
};

}  // namespace

// The widgets behind the view and the state they show. The constructor builds the parts that stay,
// and apply fills in the rest, so apply must run once before the view is complete.
class ScanIdleView::Parts {
 public:
  // The stretches at both ends keep the content vertically centred when the view is taller than it
  // needs. The actions are held by reference and must outlive the controls.
  Parts(ScanIdleView* view, IdleViewActions& actions) : actions_(actions) {
    view->setObjectName(QStringLiteral("home.idleView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    addPicker(layout);
    addTips(layout);
    layout->addStretch(1);
  }

  // Compares the new state with the last one shown and rebuilds only what differs. Keeping
  // unchanged widgets also preserves what they hold themselves, such as keyboard focus.
  void apply(const IdleViewState& state) {
    // Null on the first call, which makes each comparison below count as a change and builds
    // everything.
    const IdleViewState* before = shown_ ? &*shown_ : nullptr;
    place(anchorColumn_, anchor_, state.welcomeAnchor);
    photos_->setKind(photoLibraryButtonKind(state));
    // The control depends on the dates and also on blocked access, which removes it altogether.
    if (!before || before->dates != state.dates || before->photoAccessBlocked() != state.photoAccessBlocked()) {
      dates_->replace(datesControl(state));
    }
    limitedNote_->setVisible(state.photosLimited);
    if (!before || before->error != state.error || before->accessDenied != state.accessDenied) {
      error_->replace(errorBlock(state));
    }
    if (!before || before->foldersChevronTurn != state.foldersChevronTurn) followChevronTurn(state.foldersChevronTurn);
    // Without a running turn the chevron jumps to its end position: half a turn while the folders
    // are shown, none while they are hidden.
    if (!state.foldersChevronTurn) foldersLink_->setIconTurn(state.showFolders ? 0.5 : 0.0);
    // Only the list of folders is compared, not their marks. Toggling a chip therefore leaves the
    // card standing, and the marks are brought up to date by showLowerPriorityMarks just after.
    if (!before || before->showFolders != state.showFolders || before->folders.roots() != state.folders.roots()) {
      foldersCard_->replace(state.showFolders ? foldersCard(state) : nullptr);
    }
    showLowerPriorityMarks(state.folders);
    if (!before || before->recentLibraries != state.recentLibraries) {
      recent_->replace(state.recentLibraries.isEmpty() ? nullptr : recentSection(state));
    }
    // Must follow the possible rebuild above, since new rows start unticked and take their state
    // from here.
    showRecentState(state);
    const QString tipsAction =
        catalogueText(state.showTips ? t().scanScreenHideTipsTooltip() : t().scanScreenShowTipsTooltip());
    tipsToggle_->setToolTip(tipsAction);
    tipsToggle_->setAccessibleName(tipsAction);
    // Visibility is set only when the tips are first laid in, because placing them shows them.
    // Later calls with the same widget leave its visibility alone.
    if (place(tipsColumn_, tips_, state.tips)) tips_->setVisible(state.tips->carousel() != nullptr);
    // Stored last, because `before` points into this value and is read by the comparisons above.
    shown_ = state;
  }

 private:
  const AppLocalizations& t() const { return *texts_; }

  // Adds the controls in the order they appear on the page. Slots are created between them, so
  // that their content later lands in the right place.
  void addPicker(QVBoxLayout* layout) {
    anchorColumn_ = new QVBoxLayout;
    anchorColumn_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(anchorColumn_);
    layout->addWidget(label(catalogueText(t().scanScreenSelectLibrariesTitle()), TextStyle::headlineSmall));
    layout->addWidget(
        label(catalogueText(t().scanScreenMacBody(kProduct)), TextStyle::bodyMedium, ColorRole::onSurfaceVariant));
    photos_ = button(ButtonKind::filled, catalogueText(t().scanScreenScanPhotosLibraryButtonMac()),
                     QStringLiteral("scan.photoLibrary"), "photo_library");
    // Captures the address of the actions object rather than `this`, so the handler does not
    // depend on Parts itself.
    QObject::connect(photos_, &KitButton::clicked, [a = &actions_] { a->photoLibraryPressed(); });
    layout->addWidget(capWidth(photos_));
    // Creates the slot's holder at this point of the column; it stays hidden until apply gives it
    // content.
    dates_.emplace(layout);
    limitedNote_ = label(catalogueText(t().scanScreenApplePhotosLimited(kProduct)), TextStyle::bodySmall,
                         ColorRole::onSurfaceVariant);
    limitedNote_->setObjectName(QStringLiteral("home.photosLimitedNote"));
    limitedNote_->hide();
    layout->addWidget(limitedNote_);
    error_.emplace(layout);
    foldersLink_ = button(ButtonKind::text, catalogueText(t().scanScreenOrScanFoldersLink()),
                          QStringLiteral("home.scanFoldersLink"), "expand_more");
    QObject::connect(foldersLink_, &KitButton::clicked, [a = &actions_] { a->foldersLinkPressed(); });
    layout->addWidget(foldersLink_, 0, Qt::AlignHCenter);
    foldersCard_.emplace(layout);
    recent_.emplace(layout);
  }

  // Lays `widget` into `column` in place of `current`: a part the screen owns and keeps across
  // views (the welcome scene's anchor, the tips), taken over from a view before, which hid it.
  // True when it was laid in now.
  static bool place(QVBoxLayout* column, QPointer<QWidget>& current, QWidget* widget) {
    // Also covers the case where both are null. Laying in the same widget again would show it even
    // if it had been hidden since.
    if (widget == current) return false;
    // Only takes the old widget out of the layout; it is not deleted, because the screen owns it.
    if (current) column->removeWidget(current);
    current = widget;
    if (!current) return false;
    column->addWidget(current);
    // Needed because the view that held the widget before may have left it hidden.
    current->show();
    return true;
  }

  // The link's chevron follows the screen's turn (null: it points by showFolders at once).
  void followChevronTurn(AnimatedValue* turn) {
    // The previous turn is disconnected first, otherwise two animations could both move the
    // chevron.
    QObject::disconnect(chevronTurn_);
    if (!turn) return;
    // The signal comes only with the next change, so the present value is applied at once. A view
    // built in the middle of a turn then starts at the right angle.
    foldersLink_->setIconTurn(turn->value().toDouble());
    // With the link as context, the connection ends when the link is destroyed, even if the
    // animation lives on.
    chevronTurn_ = QObject::connect(turn, &AnimatedValue::valueChanged, foldersLink_,
                                    [link = foldersLink_, turn] { link->setIconTurn(turn->value().toDouble()); });
  }

  QWidget* datesControl(const IdleViewState& state) {
    // Gives no control while access is blocked or when the state carries no way to build one; the
    // slot then takes no room.
    if (state.photoAccessBlocked() || !state.datesControl) return nullptr;
    QWidget* dates = state.datesControl(state.dates, [a = &actions_](ScanDates d) { a->datesChanged(d); });
    return dates ? capWidth(dates) : nullptr;
  }

  // Without an error there is no block at all, even when access is blocked. With one, blocked
  // access shows the card with instructions in place of the message.
  QWidget* errorBlock(const IdleViewState& state) {
    if (!state.error) return nullptr;
    if (state.photoAccessBlocked()) return capWidth(permissionCard());
    TextLabel* error = label(*state.error, TextStyle::bodyMedium, ColorRole::error);
    error->setObjectName(QStringLiteral("home.error"));
    return error;
  }
  QWidget* permissionCard() {
    auto* card = new Card(ColorRole::surfaceContainerLow);
    card->setObjectName(QStringLiteral("home.permissionCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    const auto left = Qt::AlignLeft;
    layout->addWidget(
        label(catalogueText(t().permissionCardTitle(kProduct)), TextStyle::titleMedium, ColorRole::onSurface, left));
    layout->addWidget(
        label(catalogueText(t().permissionCardPrivacy()), TextStyle::bodyMedium, ColorRole::onSurfaceVariant, left));
    const QString steps[] = {catalogueText(t().permissionCardStepOpenClick()),
                             catalogueText(t().permissionCardStepMacFind(kProduct)),
                             catalogueText(t().permissionCardStepMacTurnOn())};
    for (int i = 0; i < 3; ++i) {
      auto* row = new QHBoxLayout;
      TextLabel* number = label(QStringLiteral("%1.").arg(i + 1), TextStyle::bodyMedium, ColorRole::onSurface, left);
      // The same width for each number keeps the step texts in one column, also where they wrap.
      number->setFixedWidth(22);
      row->addWidget(number, 0, Qt::AlignTop);
      row->addWidget(label(steps[i], TextStyle::bodyMedium, ColorRole::onSurface, left), 1);
      layout->addLayout(row);
    }
    KitButton* open = button(ButtonKind::filled, catalogueText(t().commonOpenSettings()),
                             QStringLiteral("permission.openSettings"), "settings");
    QObject::connect(open, &KitButton::clicked, [a = &actions_] { a->openPermissionSettings(); });
    layout->addWidget(open);
    layout->addWidget(
        label(catalogueText(t().permissionCardAutoResume()), TextStyle::bodySmall, ColorRole::onSurfaceVariant));
    return card;
  }

  QWidget* foldersCard(const IdleViewState& state) {
    auto* card = new Card(ColorRole::surface);
    card->setObjectName(QStringLiteral("home.foldersCard"));
    card->setBorderRole(ColorRole::outline);
    card->setRadius(12);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 12, 16, 16);
    cardLayout->setSpacing(8);
    cardLayout->addWidget(label(catalogueText(t().scanScreenFoldersCardTitle()), TextStyle::titleMedium,
                                ColorRole::onSurface, Qt::AlignLeft));
    addFolderPickerBody(state.folders, cardLayout);
    return card;
  }

  // The folder list inside the card; on this platform its error and recent list stand in the
  // picker around it, not in the card.
  void addFolderPickerBody(const FolderSelection& folders, QVBoxLayout* layout) {
    // An empty selection offers only the button to add a folder; the hint, the rows and the scan
    // button need at least one folder.
    if (folders.isEmpty()) {
      KitButton* add = button(ButtonKind::outlined, catalogueText(t().scanScreenAddFolderButton()),
                              QStringLiteral("home.addFolder"), "add");
      connectBrowse(add);
      layout->addWidget(capWidth(add));
      return;
    }
    if (folders.showsLowerPriorityChips()) {
      layout->addWidget(label(catalogueText(t().scanScreenMultiFolderDuplicateHint(kProduct)), TextStyle::bodySmall,
                              ColorRole::onSurfaceVariant, Qt::AlignLeft));
    }
    for (qsizetype i = 0; i < folders.size(); ++i) {
      // A divider goes before each row but the first, so three folders get two dividers.
      if (i > 0) layout->addWidget(divider());
      layout->addWidget(folderRow(folders, folders.roots()[i]));
    }
    KitButton* another = button(ButtonKind::text, catalogueText(t().scanScreenAddAnotherFolderButton()),
                                QStringLiteral("home.addAnotherFolder"), "add");
    connectBrowse(another);
    layout->addWidget(another, 0, Qt::AlignLeft);
    // The number of folders is fixed in the button's text. It stays right because the card is
    // rebuilt whenever the list of folders changes.
    KitButton* scan = button(ButtonKind::filled, catalogueText(t().scanScreenScanLibraryButton(folders.size())),
                             QStringLiteral("home.scanFolders"));
    QObject::connect(scan, &KitButton::clicked, [a = &actions_] { a->scanFoldersPressed(); });
    layout->addWidget(capWidth(scan));
  }

  void connectBrowse(KitButton* control) {
    QObject::connect(control, &KitButton::clicked, [a = &actions_] { a->browsePressed(); });
  }

  // Builds one folder's row. The handlers copy the path, because the selection passed in belongs
  // to the state of this call and the row can outlive it.
  QWidget* folderRow(const FolderSelection& folders, const QString& path) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("home.folderRow"));
    row->setProperty("path", path);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(icon("folder", 20, ColorRole::onSurfaceVariant));
    if (looksLikeCloudSyncedPath(path)) {
      QLabel* cloud = icon("cloud", 16, ColorRole::onSurfaceVariant);
      cloud->setObjectName(QStringLiteral("home.cloudSynced"));
      cloud->setToolTip(catalogueText(t().scanScreenCloudSyncedFolderTooltip()));
      layout->addWidget(cloud);
    }
    auto* name = new ElidedText(path, TextStyle::bodyMedium);
    name->setObjectName(QStringLiteral("home.folderPath"));
    layout->addWidget(name, 1);
    if (folders.showsLowerPriorityChips()) {
      auto* chip = new Chip(catalogueText(t().scanScreenLowerPriorityChipLabel()));
      chip->setObjectName(QStringLiteral("home.lowerPriority"));
      // The chip carries its path so that showLowerPriorityMarks can find the matching mark later
      // without rebuilding the row.
      chip->setProperty("path", path);
      chip->setToolTip(catalogueText(t().scanScreenLowerPriorityChipTooltip(kProduct)));
      chip->setSelectable(true);
      // Set before the handler is connected, so the initial mark is not reported as a user's
      // change.
      chip->setChecked(folders.isLowerPriority(path));
      QObject::connect(chip, &Chip::toggled,
                       [a = &actions_, path](bool selected) { a->setLowerPriority(path, selected); });
      layout->addWidget(chip);
    }
    auto* remove = new IconButton(QStringLiteral("close"), catalogueText(t().scanScreenRemoveFolderTooltip()));
    remove->setObjectName(QStringLiteral("home.removeFolder"));
    // The resulting change of the list can replace the card while this click is still being
    // handled; the slot's deferred deletion allows for that.
    QObject::connect(remove, &IconButton::clicked, [a = &actions_, path] { a->removeRoot(path); });
    layout->addWidget(remove);
    return row;
  }

  // Builds the list once for a given set of recent folders. Which rows are ticked and whether the
  // list is open is left to showRecentState, so a change of either needs no rebuild.
  QWidget* recentSection(const IdleViewState& state) {
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    TextLabel* hint = label(catalogueText(t().scanScreenRecentHint()), TextStyle::bodySmall,
                            ColorRole::onSurfaceVariant, Qt::AlignLeft);
    hint->setObjectName(QStringLiteral("home.recentHint"));
    hint->setContentsMargins(kRowSideInset, 0, kRowSideInset, 0);  // in line with the header and the rows
    bodyLayout->addWidget(hint);
    for (qsizetype i = 0; i < state.recentLibraries.size(); ++i) {
      if (i > 0) bodyLayout->addWidget(divider());
      bodyLayout->addWidget(recentRow(state.recentLibraries[i]));
    }
    auto* tile = new ExpandableTile(catalogueText(t().scanScreenRecentTitle(state.recentLibraries.size())), body);
    tile->setObjectName(QStringLiteral("home.recentSection"));
    tile->header()->setObjectName(QStringLiteral("home.recentToggle"));
    QObject::connect(tile, &ExpandableTile::expandedChanged,
                     [a = &actions_](bool open) { a->setRecentExpanded(open); });
    return tile;
  }

  QWidget* recentRow(const QString& path) {
    auto* row = new RecentFolderRow(path);
    // The signal's checked value is dropped and only the path is passed on. The tick shown
    // afterwards follows the selection in the next state.
    QObject::connect(row, &RecentFolderRow::toggled, [a = &actions_, path] { a->toggleRecent(path); });
    return row;
  }

  // The lower-priority chips of the listed folders show the marks as they stand.
  void showLowerPriorityMarks(const FolderSelection& folders) {
    // The slot is empty while the folders are hidden, so there are no chips to update.
    if (!foldersCard_->content()) return;
    for (Chip* chip : foldersCard_->content()->findChildren<Chip*>(QStringLiteral("home.lowerPriority"))) {
      // Without the blocker, setting the chip would call setLowerPriority as if the user had
      // pressed it.
      const QSignalBlocker quiet(chip);
      chip->setChecked(folders.isLowerPriority(chip->property("path").toString()));
    }
  }

  // The recent rows are ticked while their folder is chosen; the list opens as told.
  void showRecentState(const IdleViewState& state) {
    auto* tile = qobject_cast<ExpandableTile*>(recent_->content());
    // Null when there are no recent folders, since the slot then has no content to cast.
    if (!tile) return;
    for (RecentFolderRow* row : tile->findChildren<RecentFolderRow*>())
      row->showChecked(state.folders.contains(row->path()));
    // Keeps setExpanded from reporting the open state back through setRecentExpanded.
    const QSignalBlocker quiet(tile);
    tile->setExpanded(state.recentExpanded);
  }

  void addTips(QVBoxLayout* layout) {
    // Built with an empty tooltip; apply sets the real one, since it depends on whether the tips
    // are shown.
    tipsToggle_ = tipsToggle(QString());
    QObject::connect(tipsToggle_, &QToolButton::clicked, [a = &actions_] { a->tipsTogglePressed(); });
    layout->addWidget(tipsToggle_, 0, Qt::AlignHCenter);
    tipsColumn_ = new QVBoxLayout;
    tipsColumn_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tipsColumn_);
  }

  IdleViewActions& actions_;
  // Held for the life of the view, because slots are rebuilt long after construction and still
  // need the texts.
  const std::shared_ptr<const AppLocalizations> texts_ = currentLocalizations().catalogue();
  // The state now on the page; empty until the first apply.
  std::optional<IdleViewState> shown_;
  QVBoxLayout* anchorColumn_ = nullptr;
  // Guarded because the screen owns this widget and may destroy it before the view goes.
  QPointer<QWidget> anchor_;
  KitButton* photos_ = nullptr;
  TextLabel* limitedNote_ = nullptr;
  KitButton* foldersLink_ = nullptr;
  QToolButton* tipsToggle_ = nullptr;
  // The link's connection to the current turn, kept so that a new turn can replace it.
  QMetaObject::Connection chevronTurn_;
  QVBoxLayout* tipsColumn_ = nullptr;
  QPointer<QWidget> tips_;
  // Optional so that each slot can be created at its own place in the column while addPicker runs.
  std::optional<IdleSlot> dates_, error_, foldersCard_, recent_;
};

// Chooses how strongly the library button stands out. Blocked access comes first and gives plain
// text. Two chosen folders in an open card give an outline, because the card's own scan button is
// then the filled one; the same folders with the card closed leave this button filled.
ButtonKind photoLibraryButtonKind(const IdleViewState& state) {
  if (state.photoAccessBlocked()) return ButtonKind::text;
  if (state.showFolders && !state.folders.isEmpty()) return ButtonKind::outlined;
  return ButtonKind::filled;
}

ScanIdleView::ScanIdleView(const IdleViewState& state, IdleViewActions& actions, QWidget* parent)
    : QWidget(parent), parts_(std::make_unique<Parts>(this, actions)) {
  // Applied during construction, so the view is complete before it is first shown.
  parts_->apply(state);
}

// Defined here because the unique pointer needs the full definition of Parts to delete it.
ScanIdleView::~ScanIdleView() = default;

void ScanIdleView::apply(const IdleViewState& state) { parts_->apply(state); }

}  // namespace tovrin::app
