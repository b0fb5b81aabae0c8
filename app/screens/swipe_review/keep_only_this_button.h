// The swipe review's "Keep only this" for a grouped photo: a tonal button with the done-all
// icon and its label when the whole label fits, the icon alone otherwise (a label is never
// cut short); both carry the tooltip.
// It stands in the decision row with the room the row leaves it. The coach mark of keeping
// only one photo points at it.
//
// UI thread only.
#pragma once

#include <QWidget>

namespace tovrin::app {

class IconButton;
class KitButton;

class KeepOnlyThisButton final : public QWidget {
  Q_OBJECT

 public:
  explicit KeepOnlyThisButton(QWidget* parent = nullptr);

  void setTexts(const QString& label, const QString& tooltip);
  bool showsLabel() const;
  QWidget* button() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void pressed();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  KitButton* labelled_;
  IconButton* iconOnly_;
};

}  // namespace tovrin::app
