#include "screens/scan_screen/tips_reveal.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

#include "packages/ui_kit/size_transition.h"

namespace tovrin::app {

TipsReveal::TipsReveal(std::function<QWidget*()> makeCarousel, QWidget* parent)
    : QWidget(parent), makeCarousel_(std::move(makeCarousel)), holder_(new QWidget) {
  setObjectName(QStringLiteral("home.tipsReveal"));
  auto* holderLayout = new QVBoxLayout(holder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  // Empty at first, so it starts closed without a run.
  transition_ = new SizeTransition(holder_);
  transition_->setOpen(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(transition_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(transition_->animation(), &QVariantAnimation::finished, this, &TipsReveal::dropCarouselWhenClosed);
  hide();
}

bool TipsReveal::isOpen() const { return transition_->isOpen(); }

void TipsReveal::setOpen(bool open) {
  if (open == isOpen()) return;
  if (open && !carousel_) {
    carousel_ = makeCarousel_();
    holder_->layout()->addWidget(carousel_);
    show();
    // Laid out in its place now, so that the growth heads for the tips' height at its width.
    if (QWidget* parent = parentWidget(); parent && parent->layout()) parent->layout()->activate();
    layout()->activate();
  }
  transition_->setOpen(open);
  if (transition_->animation()->state() != QAbstractAnimation::Running) dropCarouselWhenClosed();
}

void TipsReveal::dropCarouselWhenClosed() {
  if (isOpen() || !carousel_) return;
  carousel_->hide();
  carousel_->deleteLater();
  carousel_ = nullptr;
  hide();  // no room, not even the layout's spacing, while closed
}

}  // namespace tovrin::app
