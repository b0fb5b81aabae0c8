// One decision button of the swipe review over its two key hints (an arrow and a letter):
// with icon and label, or, compact, the icon alone with the label as its tooltip; filled on
// its colour or outlined in it. Disabled, a click on it can still run an action of its own
// (the Delete of a kept photo explains why it is off). The button carries the identifier.
//
// UI thread only.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace tovrin::app {

class IconButton;
class KitButton;

class SwipeActionColumn final : public QWidget {
  Q_OBJECT

 public:
  struct Spec {
    QString iconName;
    QColor colour;
    bool filled = false;
    QString arrowKey;
    QString letterKey;
    QString objectName;
  };

  explicit SwipeActionColumn(const Spec& spec, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setCompact(bool compact);
  bool isCompact() const { return compact_; }
  // Disabled: the button is off and a click on it emits disabledTapped instead.
  void setActionEnabled(bool enabled);
  bool isActionEnabled() const { return enabled_; }
  // The button shown now (the labelled or the icon-only one).
  QWidget* button() const;
  // A click on the disabled button reaches this layer over it (a disabled widget takes none).
  QWidget* disabledLayer() const { return disabledLayer_; }

 signals:
  void pressed();
  void disabledTapped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeDisabledLayer();

  KitButton* labelled_;
  IconButton* iconOnly_;
  QWidget* disabledLayer_;
  bool compact_ = false;
  bool enabled_ = true;
};

}  // namespace tovrin::app
