// A row with a title (and an optional subtitle) that opens to show more below it: a click on
// the row, or Space or Enter while it has the focus, opens or closes the body with a 200 ms
// size transition, and the chevron at the end points the way it will go.
#pragma once

#include <QWidget>

namespace tovrin::app {

class SizeTransition;
class TextLabel;

class ExpandableTile final : public QWidget {
  Q_OBJECT

 public:
  // `body` is reparented into the tile; the tile starts closed.
  ExpandableTile(const QString& title, QWidget* body, QWidget* parent = nullptr);

  bool isExpanded() const;
  void setExpanded(bool expanded);
  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);  // empty hides the line
  // The clickable header row, for an accessibility identifier.
  QWidget* header() const { return header_; }
  // Sets how far the header's texts and chevron stay from its sides (kRowSideInset unless set).
  void setSideInset(int inset);
  SizeTransition* bodyHolder() const { return holder_; }

 signals:
  void expandedChanged(bool expanded);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showChevron();

  QWidget* header_;
  TextLabel* title_;
  TextLabel* subtitle_;
  QWidget* chevron_;
  SizeTransition* holder_;
};

}  // namespace tovrin::app
