// The callout of a coach mark: a raised card in the theme's inverse-surface colour with the
// tip's title (small, semi-bold), its message (small) and, on the right, the filled "Got it"
// button ("coachMark.gotIt"). Its height follows its width (the texts wrap).
// UI thread only.
#pragma once

#include <QWidget>

#include "services/onboarding/coach_mark_copy.h"

namespace tovrin::app {

class Card;
class KitButton;
class TextLabel;

class CoachMarkCallout final : public QWidget {
  Q_OBJECT

 public:
  explicit CoachMarkCallout(const CoachMarkCopy& copy, QWidget* parent = nullptr);

  KitButton* gotItButton() const { return gotIt_; }
  QString title() const;
  QString message() const;

 signals:
  void gotItClicked();

 private:
  TextLabel* title_;
  TextLabel* message_;
  KitButton* gotIt_;
};

}  // namespace tovrin::app
