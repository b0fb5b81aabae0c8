// A choice among several values shown as an outlined field with the current value and an
// arrow; a click opens the list (a QComboBox underneath, so keys, wheel and the list work as
// usual).
//
//   auto* language = new DropDown(this);
//   language->addItem(tr("System"), QString());
//   language->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
#pragma once

#include <QComboBox>

namespace tovrin::app {

class DropDown final : public QComboBox {
  Q_OBJECT

 public:
  static constexpr int kHeight = 40;

  explicit DropDown(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tovrin::app
