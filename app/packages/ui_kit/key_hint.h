// A keyboard key as a hint beside the control it triggers ("Esc", "←", "K"): the key's text
// at 11 px, weight 600, in the on-surface-variant colour, on the highest surface-container
// colour inside an outline-variant border with corners of 4, 6 by 2 of inner margin. It
// takes no input and follows the theme.
//
//   row->addWidget(new KeyHint(QStringLiteral("Esc")));
#pragma once

#include <QWidget>

namespace tovrin::app {

class KeyHint final : public QWidget {
  Q_OBJECT

 public:
  explicit KeyHint(const QString& key, QWidget* parent = nullptr);

  QString key() const { return key_; }
  void setKey(const QString& key);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString key_;
};

}  // namespace tovrin::app
