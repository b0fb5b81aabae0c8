#include "screens/scan_screen/scan_idle_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/cloud_path_hints.h"
#include "services/current_localizations.h"
#include "utils/catalogue_text.h"

namespace tovrin::app {
namespace {

constexpr std::string_view kProduct = "Tovrin";
constexpr int kControlCap = 360;

QLabel* label(const QString& text, const char* role, Qt::Alignment alignment = Qt::AlignHCenter) {
  auto* result = new QLabel(text);
  result->setWordWrap(true);
  result->setAlignment(alignment);
  result->setProperty("textRole", QString::fromLatin1(role));
  return result;
}

QPushButton* button(const QString& text, const char* kind, const QString& objectName) {
  auto* result = new QPushButton(text);
  result->setProperty("buttonKind", QString::fromLatin1(kind));
  result->setObjectName(objectName);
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

class IdleViewBuilder {
 public:
  IdleViewBuilder(const IdleViewState& state, IdleViewActions& actions) : state_(state), actions_(actions) {}

  QWidget* build() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("home.idleView"));
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(12);
    addPicker(layout);
    addTips(layout);
    layout->addStretch(1);
    return view;
  }

 private:
  const AppLocalizations& t() const { return *texts_; }

  void addPicker(QVBoxLayout* layout) {
    layout->addWidget(label(catalogueText(t().scanScreenSelectLibrariesTitle()), "title"));
    layout->addWidget(label(catalogueText(t().scanScreenMacBody(kProduct)), "body"));
    auto* photos = button(catalogueText(t().scanScreenScanPhotosLibraryButtonMac()),
                          photoLibraryButtonKind(state_).toLatin1().constData(), QStringLiteral("scan.photoLibrary"));
    photos->setIcon(photos->style()->standardIcon(QStyle::SP_DirHomeIcon));
    QObject::connect(photos, &QPushButton::clicked, [a = &actions_] { a->photoLibraryPressed(); });
    layout->addWidget(capWidth(photos));
    if (!state_.photoAccessBlocked() && state_.datesControl) {
      QWidget* dates = state_.datesControl(state_.dates, [a = &actions_](ScanDates d) { a->datesChanged(d); });
      if (dates) layout->addWidget(capWidth(dates));
    }
    if (state_.photosLimited) {
      QLabel* note = label(catalogueText(t().scanScreenApplePhotosLimited(kProduct)), "small");
      note->setObjectName(QStringLiteral("home.photosLimitedNote"));
      layout->addWidget(note);
    }
    addErrorBlock(layout, Qt::AlignHCenter);
    addFoldersLink(layout);
    if (state_.showFolders) addFoldersCard(layout);
    if (!state_.recentLibraries.isEmpty()) addRecentSection(layout);
  }

  void addErrorBlock(QVBoxLayout* layout, Qt::Alignment alignment) {
    if (!state_.error) return;
    if (state_.photoAccessBlocked()) {
      layout->addWidget(capWidth(permissionCard()));
      return;
    }
    QLabel* error = label(*state_.error, "error", alignment);
    error->setObjectName(QStringLiteral("home.error"));
    layout->addWidget(error);
  }

  QWidget* permissionCard() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("home.permissionCard"));
    card->setProperty("surface", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(label(catalogueText(t().permissionCardTitle(kProduct)), "titleSmall", Qt::AlignLeft));
    layout->addWidget(label(catalogueText(t().permissionCardPrivacy()), "body", Qt::AlignLeft));
    const QString steps[] = {catalogueText(t().permissionCardStepOpenClick()),
                             catalogueText(t().permissionCardStepMacFind(kProduct)),
                             catalogueText(t().permissionCardStepMacTurnOn())};
    for (int i = 0; i < 3; ++i) {
      auto* row = new QHBoxLayout;
      QLabel* number = label(QStringLiteral("%1.").arg(i + 1), "body", Qt::AlignLeft);
      number->setFixedWidth(22);
      row->addWidget(number, 0, Qt::AlignTop);
      row->addWidget(label(steps[i], "body", Qt::AlignLeft), 1);
      layout->addLayout(row);
    }
    QPushButton* open = button(catalogueText(t().commonOpenSettings()), "filled", QStringLiteral("permission.openSettings"));
    QObject::connect(open, &QPushButton::clicked, [a = &actions_] { a->openPermissionSettings(); });
    layout->addWidget(open);
    layout->addWidget(label(catalogueText(t().permissionCardAutoResume()), "smallMuted"));
    return card;
  }

  void addFoldersLink(QVBoxLayout* layout) {
    QPushButton* link = button(catalogueText(t().scanScreenOrScanFoldersLink()), "text", QStringLiteral("home.scanFoldersLink"));
    link->setIcon(link->style()->standardIcon(state_.showFolders ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    link->setLayoutDirection(Qt::RightToLeft);  // the chevron after the text
    link->setCheckable(true);
    link->setChecked(state_.showFolders);
    QObject::connect(link, &QPushButton::clicked, [a = &actions_] { a->foldersLinkPressed(); });
    layout->addWidget(link, 0, Qt::AlignHCenter);
  }

  void addFoldersCard(QVBoxLayout* layout) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("home.foldersCard"));
    card->setProperty("surface", QStringLiteral("outlined"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(label(catalogueText(t().scanScreenFoldersCardTitle()), "titleSmall", Qt::AlignLeft));
    addFolderPickerBody(cardLayout);
    layout->addWidget(card);
  }

  // The folder picker of the card: never its own error block or recent section (those stand
  // in the picker itself on this platform).
  void addFolderPickerBody(QVBoxLayout* layout) {
    const FolderSelection& folders = state_.folders;
    if (folders.isEmpty()) {
      QPushButton* add = button(catalogueText(t().scanScreenAddFolderButton()), "outlined", QStringLiteral("home.addFolder"));
      connectBrowse(add);
      layout->addWidget(capWidth(add));
      return;
    }
    if (folders.showsLowerPriorityChips()) {
      layout->addWidget(label(catalogueText(t().scanScreenMultiFolderDuplicateHint(kProduct)), "small", Qt::AlignLeft));
    }
    for (qsizetype i = 0; i < folders.size(); ++i) {
      if (i > 0) layout->addWidget(divider());
      layout->addWidget(folderRow(folders.roots()[i]));
    }
    QPushButton* another =
        button(catalogueText(t().scanScreenAddAnotherFolderButton()), "text", QStringLiteral("home.addAnotherFolder"));
    connectBrowse(another);
    layout->addWidget(another, 0, Qt::AlignLeft);
    QPushButton* scan = button(catalogueText(t().scanScreenScanLibraryButton(folders.size())), "filled",
                               QStringLiteral("home.scanFolders"));
    QObject::connect(scan, &QPushButton::clicked, [a = &actions_] { a->scanFoldersPressed(); });
    layout->addWidget(capWidth(scan));
  }

  void connectBrowse(QPushButton* control) {
    QObject::connect(control, &QPushButton::clicked, [a = &actions_] { a->browsePressed(); });
  }

  static QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", true);
    return line;
  }

  QWidget* folderRow(const QString& path) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("home.folderRow"));
    row->setProperty("path", path);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setPixmap(row->style()->standardIcon(QStyle::SP_DirIcon).pixmap(20, 20));
    layout->addWidget(icon);
    if (looksLikeCloudSyncedPath(path)) {
      auto* cloud = new QLabel(QStringLiteral("☁"));
      cloud->setObjectName(QStringLiteral("home.cloudSynced"));
      cloud->setProperty("textRole", QStringLiteral("smallMuted"));
      cloud->setToolTip(catalogueText(t().scanScreenCloudSyncedFolderTooltip()));
      layout->addWidget(cloud);
    }
    auto* name = new QLabel;
    name->setObjectName(QStringLiteral("home.folderPath"));
    name->setText(path);
    name->setToolTip(path);
    name->setMinimumWidth(40);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name, 1);
    if (state_.folders.showsLowerPriorityChips()) {
      auto* chip = new QToolButton;
      chip->setObjectName(QStringLiteral("home.lowerPriority"));
      chip->setProperty("chip", true);
      chip->setText(catalogueText(t().scanScreenLowerPriorityChipLabel()));
      chip->setToolTip(catalogueText(t().scanScreenLowerPriorityChipTooltip(kProduct)));
      chip->setCheckable(true);
      chip->setChecked(state_.folders.isLowerPriority(path));
      QObject::connect(chip, &QToolButton::toggled,
                       [a = &actions_, path](bool selected) { a->setLowerPriority(path, selected); });
      layout->addWidget(chip);
    }
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("home.removeFolder"));
    remove->setIcon(remove->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    remove->setToolTip(catalogueText(t().scanScreenRemoveFolderTooltip()));
    QObject::connect(remove, &QToolButton::clicked, [a = &actions_, path] { a->removeRoot(path); });
    layout->addWidget(remove);
    return row;
  }

  void addRecentSection(QVBoxLayout* layout) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("home.recentSection"));
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QToolButton;
    header->setObjectName(QStringLiteral("home.recentToggle"));
    header->setText(catalogueText(t().scanScreenRecentTitle(state_.recentLibraries.size())));
    header->setCheckable(true);
    header->setChecked(state_.recentExpanded);
    header->setArrowType(state_.recentExpanded ? Qt::DownArrow : Qt::RightArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(header, &QToolButton::toggled, [a = &actions_](bool open) { a->setRecentExpanded(open); });
    sectionLayout->addWidget(header, 0, Qt::AlignLeft);
    if (state_.recentExpanded) {
      sectionLayout->addWidget(label(catalogueText(t().scanScreenRecentHint()), "small", Qt::AlignLeft));
      for (qsizetype i = 0; i < state_.recentLibraries.size(); ++i) {
        if (i > 0) sectionLayout->addWidget(divider());
        sectionLayout->addWidget(recentRow(state_.recentLibraries[i]));
      }
    }
    layout->addWidget(section);
  }

  QWidget* recentRow(const QString& path) {
    auto* row = new QCheckBox(path);
    row->setObjectName(QStringLiteral("home.recentRow"));
    row->setProperty("path", path);
    row->setToolTip(path);
    row->setIcon(row->style()->standardIcon(QStyle::SP_DirIcon));
    row->setChecked(state_.folders.contains(path));
    QObject::connect(row, &QCheckBox::clicked, [a = &actions_, path] { a->toggleRecent(path); });
    return row;
  }

  void addTips(QVBoxLayout* layout) {
    auto* toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("home.tipsToggle"));
    toggle->setText(QStringLiteral("💡"));
    toggle->setToolTip(catalogueText(state_.showTips ? t().scanScreenHideTipsTooltip() : t().scanScreenShowTipsTooltip()));
    QObject::connect(toggle, &QToolButton::clicked, [a = &actions_] { a->tipsTogglePressed(); });
    layout->addWidget(toggle, 0, Qt::AlignHCenter);
    if (state_.showTips && state_.tipsCarousel) layout->addWidget(state_.tipsCarousel());
  }

  const IdleViewState& state_;
  IdleViewActions& actions_;
  const std::shared_ptr<const AppLocalizations> texts_ = currentLocalizations().catalogue();
};

}  // namespace

QString photoLibraryButtonKind(const IdleViewState& state) {
  if (state.photoAccessBlocked()) return QStringLiteral("text");
  if (state.showFolders && !state.folders.isEmpty()) return QStringLiteral("outlined");
  return QStringLiteral("filled");
}

QWidget* buildIdleView(const IdleViewState& state, IdleViewActions& actions) {
  return IdleViewBuilder(state, actions).build();
}

}  // namespace tovrin::app
