// What a page shows in place of its content when it has nothing to show or could not load
// it: a large icon, a one-line title, an optional sentence under it and an optional action
// button, centred in the height and width the page leaves it (it takes all the height it
// can). The page sets the texts (and sets them again when the language changes); the icon
// follows the theme.
//
// objectNames: the view's own is the page's choice; its parts are "<name>.title",
// "<name>.detail" and "<name>.action", set by setObjectNames. UI thread only.
#pragma once

#include <QWidget>

#include "theme/color_role.h"

class QLabel;

namespace tovrin::app {

class KitButton;
class TextLabel;

class EmptyStateView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kIconSize = 64;
  static constexpr int kMaximumTextWidth = 440;  // a sentence stays a short paragraph on wide pages

  // `icon`: a name of the icon font, drawn in `iconRole`.
  EmptyStateView(const QString& icon, ColorRole iconRole, QWidget* parent = nullptr);

  // Names the view "name" and its parts "name.title", "name.detail" and "name.action".
  void setObjectNames(const QString& name);
  void setTitle(const QString& title);
  // An empty detail hides the sentence.
  void setDetail(const QString& detail);
  // An empty label hides the button.
  void setActionText(const QString& label);

  QString title() const;
  QString detail() const;
  KitButton* action() const { return action_; }

 signals:
  void actionClicked();

 private:
  void paintIcon();

  QString iconName_;
  ColorRole iconRole_;
  QLabel* icon_ = nullptr;
  TextLabel* title_ = nullptr;
  TextLabel* detail_ = nullptr;
  KitButton* action_ = nullptr;
};

}  // namespace tovrin::app
