// A layout that places its items in a row and wraps them onto the next row when the width
// runs out, each row at the start or centred; its height follows the width (heightForWidth),
// and the widget it lays out asks for that height as its minimum.
//
//   auto* chips = new WrapLayout(holder, 8, 8);
//   chips->setCentred(true);
//   chips->addWidget(new Chip(label));
#pragma once

#include <QLayout>
#include <QList>

namespace tovrin::app {

class WrapLayout final : public QLayout {
 public:
  explicit WrapLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
  ~WrapLayout() override;

  // Rows centred in the width instead of starting at the left.
  void setCentred(bool centred);
  bool isCentred() const { return centred_; }

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in `rect` (moving them only when `apply`) and answers the height used.
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int horizontal_;
  int vertical_;
  bool centred_ = false;
};

}  // namespace tovrin::app
