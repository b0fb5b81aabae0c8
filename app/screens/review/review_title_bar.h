// The review's title row and tab bar, which stand fixed at the top of the screen or, in a
// short window, form the header that scrolls away with the content: the back arrow, the
// title ("review.title"), the accept-all action, the trash button when there is one, the
// settings button ("nav.settings"), and below them the tab strip.
#pragma once

#include <QWidget>

namespace tovrin::app {

class AcceptAllAction;
class ElidedText;
class IconButton;
class ReviewTabBar;
class ReviewTabStrip;

class ReviewTitleBar final : public QWidget {
  Q_OBJECT

 public:
  // `trashButton` may be null; the bar owns it.
  explicit ReviewTitleBar(QWidget* trashButton, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  // Reads the texts of its own controls again from the current catalogue.
  void retranslate();
  QString title() const;
  AcceptAllAction* acceptAll() const { return acceptAll_; }
  ReviewTabBar* tabBar() const;
  ReviewTabStrip* tabStrip() const { return tabStrip_; }
  // The title row and the tab bar together.
  int headerHeight() const;

 signals:
  void settingsPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedText* title_;
  AcceptAllAction* acceptAll_;
  IconButton* settings_;
  ReviewTabStrip* tabStrip_;
};

}  // namespace tovrin::app
