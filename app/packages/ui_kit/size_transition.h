// A holder whose height follows its content's over 200 ms: opening grows it from nothing to
// the content's height, closing shrinks it away, and a content that changes its height
// resizes smoothly too. While animations are off every change lands at once. The content
// keeps its full height inside and is clipped while the holder is smaller.
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tovrin::app {

class SizeTransition final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDurationMs = 200;

  // Holds `content` (reparented), open at first.
  explicit SizeTransition(QWidget* content, QWidget* parent = nullptr);

  bool isOpen() const { return open_; }
  void setOpen(bool open);
  QWidget* content() const { return content_; }
  // The height it is heading for: the content's at this width when open, else 0.
  int targetHeight() const;
  // The running change of height; stopped when at rest.
  QVariantAnimation* animation() const { return animation_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The content's height at this width, within its minimum and maximum.
  int contentHeight() const;
  void retarget();
  void setShownHeight(int height);

  QWidget* content_;
  QVariantAnimation* animation_;
  bool open_ = true;
  int shownHeight_ = 0;
};

}  // namespace tovrin::app
