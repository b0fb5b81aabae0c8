// The share prompt's banner: a heart, the title and text, and the buttons "Don’t ask again",
// "Later" and "Share Tovrin", standing across the top of the screen it is put on until it is
// hidden. Its parts are "sharePrompt.banner" (the text), "sharePrompt.never",
// "sharePrompt.later" and "sharePrompt.share".
#pragma once

#include <QWidget>
#include <cstdint>

namespace tovrin::app {

class KitButton;

class SharePromptBanner final : public QWidget {
  Q_OBJECT

 public:
  // Stands over the top of `screen` (its parent), following its width.
  SharePromptBanner(int64_t count, QWidget* screen);

  KitButton* shareButton() const { return share_; }

 signals:
  void neverPressed();
  void laterPressed();
  void sharePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  KitButton* share_ = nullptr;
};

}  // namespace tovrin::app
