// The badge that tells of a newer release: an icon button carrying a small dot while the
// checker's status is updateAvailable; hidden, and taking no space in a layout, otherwise.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "services/updates/update_checker.h"

class QToolButton;

namespace tovrin::app {

class UpdateBadge final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDotSize = 8;

  // Follows `checker`, which must outlive the badge or be destroyed with its parent; the
  // button (objectName "updateBadgeButton") runs `action` and shows `tooltip`.
  UpdateBadge(UpdateChecker& checker, std::function<void()> action, const QString& tooltip, QWidget* parent = nullptr);

  // The system-update arrow with the dot at its top right, drawn in `colour`.
  static QIcon badgeIcon(const QColor& colour);

 private:
  void follow();

  QPointer<UpdateChecker> checker_;
  QToolButton* button_ = nullptr;
};

}  // namespace tovrin::app
