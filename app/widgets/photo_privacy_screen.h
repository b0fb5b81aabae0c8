// The privacy page shown once, right before the system is first asked for photo-library
// access: the photos are checked on this computer and nothing is uploaded, and what the
// question that follows asks. Continue ("permission.privacyContinue", right below the scrolling
// column "permission.privacyScreen" and outside it, so always in view; the two stand together
// in the page's middle) answers true; there is no decline:
// the back arrow ("nav.back"), Escape, the window closing or the page removed answer none.
//
// PhotoPrivacyIntro keeps the preference "photo_privacy_intro_shown" (through
// Preferences::batch): set once the user continued, never before. UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

namespace tovrin::app {

class PhotoPrivacyScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoPrivacyScreen(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class PhotoPrivacyIntro {
 public:
  static const QString kShownKey;  // "photo_privacy_intro_shown"

  // True unless the preference is true. A store that cannot be read answers false, so the
  // page is skipped rather than shown on every attempt.
  static QCoro::Task<bool> notYetShown();
  // Pushes the page on the navigator of `context` and awaits it; a Continue stores the
  // preference (awaited) and answers true; any other way out stores nothing and answers false.
  static QCoro::Task<bool> show(QWidget* context);
  // Stores the preference; a failing store is ignored.
  static QCoro::Task<> markShown();

  PhotoPrivacyIntro() = delete;
};

}  // namespace tovrin::app
