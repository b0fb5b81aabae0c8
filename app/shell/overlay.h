// A dialog or bottom sheet drawn inside the window: a scrim over the whole navigator with the
// content on a card, centred (dialog) or at the bottom (sheet). It is an entry of the
// navigator's stack (see showDialog and showSheet in dialogs.h), so the page below is not
// current while it stands, and it answers its opener like a page.
//
// While it stands: clicks anywhere outside the card land on the scrim, never on the page
// below; Tab and Backtab move between the card's controls only, round and round. Escape (when
// no control inside took it) and a click on the scrim close it with none, unless it was made
// non-dismissible. Destroying the content closes it with none too.
//
// Owned by the navigator once opened; owns its content. UI thread only.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

namespace tovrin::app {

struct OverlayOptions {
  // False: Escape and the scrim do nothing; only an answer closes it.
  bool dismissible = true;
  // The objectName of the card, for tests and assistive tools ("commit.confirmDialog").
  QString objectName;
  // A narrower card than the dialogs' usual 560 pixels at most; 0 keeps that.
  int maxWidth = 0;
};

// The look every dialog shares, also for a dialog that stands outside a navigator (the update
// prompt over a whole window): the scrim's colour and where a centred card of at most
// `maxWidth` pixels goes in `area`.
QColor overlayScrimColor();
QRect centredCardGeometry(const QWidget& card, const QRect& area, int maxWidth = 0);

// The card of a dialog (every corner rounded) or a sheet (the top corners), in the theme's high
// surface container colour. Painted rather than styled by a style sheet, so that the native
// controls on it keep the application's style (theme/app_style.h).
class DialogCard final : public QFrame {
  Q_OBJECT

 public:
  explicit DialogCard(bool centred, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool centred_;
};

class Overlay final : public QWidget {
  Q_OBJECT

 public:
  enum class Placement { centred, bottom };

  // Takes `content` (owned from now on) onto the card.
  Overlay(QWidget* content, Placement placement, OverlayOptions options);
  ~Overlay() override;

  QWidget* content() const { return content_; }
  QFrame* card() const { return card_; }
  bool isDismissible() const { return options_.dismissible; }

  // Puts the keyboard focus on the card's first control (or the card).
  void takeFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void dismiss();
  void placeCard();
  QList<QWidget*> tabStops() const;

  QPointer<QWidget> content_;
  QFrame* card_;
  Placement placement_;
  OverlayOptions options_;
  QMetaObject::Connection contentGone_;
};

}  // namespace tovrin::app
