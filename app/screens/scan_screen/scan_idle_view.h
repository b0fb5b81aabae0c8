// The home screen's idle view, centred in the height it is given: the picker (the welcome
// anchor, title, the photo-library button, dates control, limited-access note, error or
// permission card, the folders link and card) with the recent folders, and under it the tips
// toggle and carousel. Its controls report to IdleViewActions; the screen shows each new
// IdleViewState with apply(), which changes the view in place: a part is built again only
// when what it shows changed, so the keyboard focus stays on a control that stays (a recent
// folder's checkbox, the tips toggle, the folders link). UI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "packages/ui_kit/button_colors.h"
#include "screens/scan_screen/folder_selection.h"
#include "services/photos/scan_dates.h"

namespace tovrin::app {

class AnimatedValue;
class TipsReveal;

// What the controls of the idle view do; the screen implements it.
class IdleViewActions {
 public:
  virtual ~IdleViewActions() = default;
  virtual void photoLibraryPressed() = 0;
  virtual void foldersLinkPressed() = 0;
  virtual void browsePressed() = 0;
  virtual void removeRoot(const QString& path) = 0;
  virtual void setLowerPriority(const QString& path, bool lowerPriority) = 0;
  virtual void toggleRecent(const QString& path) = 0;
  virtual void setRecentExpanded(bool expanded) = 0;
  virtual void scanFoldersPressed() = 0;
  virtual void tipsTogglePressed() = 0;
  virtual void openPermissionSettings() = 0;
  virtual void datesChanged(ScanDates dates) = 0;
};

struct IdleViewState {
  FolderSelection folders;
  QStringList recentLibraries;  // stored order, newest first
  ScanDates dates;
  std::optional<QString> error;
  bool accessDenied = false;  // with an error: the permission card replaces it
  bool photosLimited = false;
  bool showFolders = false;
  bool recentExpanded = false;
  bool showTips = false;
  // Optional parts other pieces provide: the dates control.
  std::function<QWidget*(const ScanDates&, std::function<void(ScanDates)>)> datesControl;
  // The tips under their toggle, which open and close themselves (the view takes them over
  // from the view before, as the anchor below). May be null.
  TipsReveal* tips = nullptr;
  // The folders link's chevron: turns of a full turn, half a turn while the card is open.
  // May be null (the chevron then points by showFolders at once).
  AnimatedValue* foldersChevronTurn = nullptr;
  // The welcome scene's anchor, laid in as the picker's first item (the view takes it over
  // from the view before; the screen keeps it for the scene). May be null.
  QWidget* welcomeAnchor = nullptr;

  bool photoAccessBlocked() const { return error.has_value() && accessDenied; }
};

// The weight of the photo-library button: text while access is blocked, outlined while the
// open folders card lists folders (the folder scan is then the main action), else filled.
ButtonKind photoLibraryButtonKind(const IdleViewState& state);

class ScanIdleView final : public QWidget {
  Q_OBJECT

 public:
  // Shows `state`; `actions` must outlive the view.
  ScanIdleView(const IdleViewState& state, IdleViewActions& actions, QWidget* parent = nullptr);
  ~ScanIdleView() override;

  // Shows `state`, changing only what differs from the state shown.
  void apply(const IdleViewState& state);

 private:
  class Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace tovrin::app
