#include "screens/scan_screen/scan_idle_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/card.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "packages/ui_kit/toggle_row.h"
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
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  badge->move((40 - kTipsBadgeSize) / 2, (40 - kTipsBadgeSize) / 2);
  return toggle;
}

class IdleViewBuilder {
 public:
  IdleViewBuilder(const IdleViewState& state, IdleViewActions& actions) : state_(state), actions_(actions) {}

  QWidget* build() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("home.idleView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    addPicker(layout);
    addTips(layout);
    layout->addStretch(1);
    return view;
  }

 private:
  const AppLocalizations& t() const { return *texts_; }

  void addPicker(QVBoxLayout* layout) {
    if (state_.welcomeAnchor) {
      layout->addWidget(state_.welcomeAnchor);
      state_.welcomeAnchor->show();  // taken from the view before, which hid it
    }
    layout->addWidget(label(catalogueText(t().scanScreenSelectLibrariesTitle()), TextStyle::headlineSmall));
    layout->addWidget(
        label(catalogueText(t().scanScreenMacBody(kProduct)), TextStyle::bodyMedium, ColorRole::onSurfaceVariant));
    KitButton* photos =
        button(photoLibraryButtonKind(state_), catalogueText(t().scanScreenScanPhotosLibraryButtonMac()),
               QStringLiteral("scan.photoLibrary"), "photo_library");
    QObject::connect(photos, &KitButton::clicked, [a = &actions_] { a->photoLibraryPressed(); });
    layout->addWidget(capWidth(photos));
    if (!state_.photoAccessBlocked() && state_.datesControl) {
      QWidget* dates = state_.datesControl(state_.dates, [a = &actions_](ScanDates d) { a->datesChanged(d); });
      if (dates) layout->addWidget(capWidth(dates));
    }
    if (state_.photosLimited) {
      TextLabel* note = label(catalogueText(t().scanScreenApplePhotosLimited(kProduct)), TextStyle::bodySmall,
                              ColorRole::onSurfaceVariant);
      note->setObjectName(QStringLiteral("home.photosLimitedNote"));
      layout->addWidget(note);
    }
    addErrorBlock(layout);
    addFoldersLink(layout);
    if (state_.showFolders) addFoldersCard(layout);
    if (!state_.recentLibraries.isEmpty()) addRecentSection(layout);
  }

  void addErrorBlock(QVBoxLayout* layout) {
    if (!state_.error) return;
    if (state_.photoAccessBlocked()) {
      layout->addWidget(capWidth(permissionCard()));
      return;
    }
    TextLabel* error = label(*state_.error, TextStyle::bodyMedium, ColorRole::error);
    error->setObjectName(QStringLiteral("home.error"));
    layout->addWidget(error);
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

  void addFoldersLink(QVBoxLayout* layout) {
    KitButton* link = button(ButtonKind::text, catalogueText(t().scanScreenOrScanFoldersLink()),
                             QStringLiteral("home.scanFoldersLink"), "expand_more");
    QObject::connect(link, &KitButton::clicked, [a = &actions_] { a->foldersLinkPressed(); });
    if (AnimatedValue* turn = state_.foldersChevronTurn) {
      link->setIconTurn(turn->value().toDouble());
      QObject::connect(turn, &AnimatedValue::valueChanged, link,
                       [link, turn] { link->setIconTurn(turn->value().toDouble()); });
    } else {
      link->setIconTurn(state_.showFolders ? 0.5 : 0.0);
    }
    layout->addWidget(link, 0, Qt::AlignHCenter);
  }

  void addFoldersCard(QVBoxLayout* layout) {
    auto* card = new Card(ColorRole::surface);
    card->setObjectName(QStringLiteral("home.foldersCard"));
    card->setBorderRole(ColorRole::outline);
    card->setRadius(12);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 12, 16, 16);
    cardLayout->setSpacing(8);
    cardLayout->addWidget(label(catalogueText(t().scanScreenFoldersCardTitle()), TextStyle::titleMedium,
                                ColorRole::onSurface, Qt::AlignLeft));
    addFolderPickerBody(cardLayout);
    layout->addWidget(card);
  }

  // The folder list inside the card; on this platform its error and recent list stand in the
  // picker around it, not in the card.
  void addFolderPickerBody(QVBoxLayout* layout) {
    const FolderSelection& folders = state_.folders;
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
      if (i > 0) layout->addWidget(divider());
      layout->addWidget(folderRow(folders.roots()[i]));
    }
    KitButton* another = button(ButtonKind::text, catalogueText(t().scanScreenAddAnotherFolderButton()),
                                QStringLiteral("home.addAnotherFolder"), "add");
    connectBrowse(another);
    layout->addWidget(another, 0, Qt::AlignLeft);
    KitButton* scan = button(ButtonKind::filled, catalogueText(t().scanScreenScanLibraryButton(folders.size())),
                             QStringLiteral("home.scanFolders"));
    QObject::connect(scan, &KitButton::clicked, [a = &actions_] { a->scanFoldersPressed(); });
    layout->addWidget(capWidth(scan));
  }

  void connectBrowse(KitButton* control) {
    QObject::connect(control, &KitButton::clicked, [a = &actions_] { a->browsePressed(); });
  }

  QWidget* folderRow(const QString& path) {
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
    if (state_.folders.showsLowerPriorityChips()) {
      auto* chip = new Chip(catalogueText(t().scanScreenLowerPriorityChipLabel()));
      chip->setObjectName(QStringLiteral("home.lowerPriority"));
      chip->setToolTip(catalogueText(t().scanScreenLowerPriorityChipTooltip(kProduct)));
      chip->setSelectable(true);
      chip->setChecked(state_.folders.isLowerPriority(path));
      QObject::connect(chip, &Chip::toggled,
                       [a = &actions_, path](bool selected) { a->setLowerPriority(path, selected); });
      layout->addWidget(chip);
    }
    auto* remove = new IconButton(QStringLiteral("close"), catalogueText(t().scanScreenRemoveFolderTooltip()));
    remove->setObjectName(QStringLiteral("home.removeFolder"));
    QObject::connect(remove, &IconButton::clicked, [a = &actions_, path] { a->removeRoot(path); });
    layout->addWidget(remove);
    return row;
  }

  void addRecentSection(QVBoxLayout* layout) {
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(label(catalogueText(t().scanScreenRecentHint()), TextStyle::bodySmall,
                                ColorRole::onSurfaceVariant, Qt::AlignLeft));
    for (qsizetype i = 0; i < state_.recentLibraries.size(); ++i) {
      if (i > 0) bodyLayout->addWidget(divider());
      bodyLayout->addWidget(recentRow(state_.recentLibraries[i]));
    }
    auto* tile = new ExpandableTile(catalogueText(t().scanScreenRecentTitle(state_.recentLibraries.size())), body);
    tile->setObjectName(QStringLiteral("home.recentSection"));
    tile->header()->setObjectName(QStringLiteral("home.recentToggle"));
    tile->setExpanded(state_.recentExpanded);
    QObject::connect(tile, &ExpandableTile::expandedChanged,
                     [a = &actions_](bool open) { a->setRecentExpanded(open); });
    layout->addWidget(tile);
  }

  QWidget* recentRow(const QString& path) {
    auto* row = new ToggleRow(ToggleRow::Control::checkbox, path);
    row->setObjectName(QStringLiteral("home.recentRow"));
    row->setProperty("path", path);
    row->setToolTip(path);
    row->setChecked(state_.folders.contains(path));
    QObject::connect(row, &ToggleRow::toggled, [a = &actions_, path] { a->toggleRecent(path); });
    return row;
  }

  void addTips(QVBoxLayout* layout) {
    QToolButton* toggle =
        tipsToggle(catalogueText(state_.showTips ? t().scanScreenHideTipsTooltip() : t().scanScreenShowTipsTooltip()));
    QObject::connect(toggle, &QToolButton::clicked, [a = &actions_] { a->tipsTogglePressed(); });
    layout->addWidget(toggle, 0, Qt::AlignHCenter);
    if (state_.tips) {
      layout->addWidget(state_.tips);
      state_.tips->setVisible(state_.tips->carousel() != nullptr);  // taken from the view before, which hid it
    }
  }

  const IdleViewState& state_;
  IdleViewActions& actions_;
  const std::shared_ptr<const AppLocalizations> texts_ = currentLocalizations().catalogue();
};

}  // namespace

ButtonKind photoLibraryButtonKind(const IdleViewState& state) {
  if (state.photoAccessBlocked()) return ButtonKind::text;
  if (state.showFolders && !state.folders.isEmpty()) return ButtonKind::outlined;
  return ButtonKind::filled;
}

QWidget* buildIdleView(const IdleViewState& state, IdleViewActions& actions) {
  return IdleViewBuilder(state, actions).build();
}

}  // namespace tovrin::app
