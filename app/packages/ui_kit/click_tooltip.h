// A tooltip that a click shows, for small marks whose explanation matters more than a hover
// can promise (a cloud icon beside a folder, a badge): clicking the widget, or pressing
// Space or Enter on it, shows its text below it at once. The hover tooltip still works.
//
//   ClickTooltip::attach(cloudIcon, tr("This folder appears to be synced..."));
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tovrin::app {

class ClickTooltip final : public QObject {
  Q_OBJECT

 public:
  // Gives `widget` the tooltip `text`, shown also on a click; the helper is owned by the widget.
  static ClickTooltip* attach(QWidget* widget, const QString& text);

  void setText(const QString& text);
  QString text() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ClickTooltip(QWidget* widget, const QString& text);
  void show() const;

  QWidget* widget_;
  QString text_;
};

}  // namespace tovrin::app
