/*
 * Builds the column shown during work once, then fills it from the values passed to each show
 * call. The labels and the cancel button start empty, so nothing readable stands here until the
 * first show. begin and end bracket one scan and handle only the carousel; show may run any number
 * of times between them. A cancel click is passed on as a signal and changes nothing in the view
 * itself.
 */
#include "screens/scan_screen/scanning_view.h"

#include <QVBoxLayout>
#include <algorithm>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/text_label.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_elapsed.h"

namespace tovrin::app {
namespace {

TextLabel* centredLabel(const char* objectName, TextStyle style, ColorRole role) {
  auto* label = new TextLabel({}, style, role);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

ScanningView::ScanningView(std::function<QWidget*()> makeCarousel, QWidget* parent)
    : QWidget(parent), makeCarousel_(std::move(makeCarousel)) {
  setObjectName(QStringLiteral("home.scanningView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 40, 16, 24);
  layout->setSpacing(12);
  layout->addStretch(1);  // the block stands in the middle, as the idle home does
  bar_ = new ProgressBar;
  bar_->setObjectName(QStringLiteral("scan.progressBar"));
  bar_->setFixedSize(240, ProgressBar::kHeight);
  spinner_ = new Spinner;
  spinner_->setObjectName(QStringLiteral("scan.spinner"));
  // The spinner and the bar take turns in one slot of the spinner's height, so the texts under
  // them stay where they are when the phase changes.
  auto* indicator = new QWidget;
  indicator->setObjectName(QStringLiteral("scan.indicator"));
  auto* slot = new QVBoxLayout(indicator);
  slot->setContentsMargins(0, 0, 0, 0);
  slot->setSpacing(0);
  slot->addWidget(bar_, 0, Qt::AlignCenter);
  slot->addWidget(spinner_, 0, Qt::AlignCenter);
  // The taller of the two sets the height: a 40 px spinner beside the 8 px bar would give 40.
  indicator->setFixedHeight(std::max(spinner_->sizeHint().height(), ProgressBar::kHeight));
  layout->addWidget(indicator);
  layout->addSpacing(8);
  header_ = centredLabel("scan.header", TextStyle::headlineSmall, ColorRole::onSurface);
  status_ = centredLabel("scan.status", TextStyle::titleSmall, ColorRole::onSurface);
  elapsed_ = centredLabel("scan.elapsed", TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  layout->addWidget(header_);
  layout->addWidget(status_);
  layout->addWidget(elapsed_);
  // An empty place held between the elapsed time and the cancel button, so that a carousel made
  // later lands there.
  carouselSlot_ = new QVBoxLayout;
  layout->addLayout(carouselSlot_);
  cancel_ = new KitButton(ButtonKind::outlined, {});
  cancel_->setObjectName(QStringLiteral("scan.cancel"));
  connect(cancel_, &KitButton::clicked, this, &ScanningView::cancelPressed);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}

void ScanningView::begin() {
  // Drops a carousel left from an earlier scan, so two begins in a row never show two.
  end();
  // Without a factory, or when it returns null, carousel_ stays null and the scan runs without
  // tips.
  if (makeCarousel_) carousel_ = makeCarousel_();
  if (carousel_) carouselSlot_->addWidget(carousel_);
}

void ScanningView::end() {
  // Deleting the widget also takes it out of its layout, and deleting null does nothing, so end
  // may be called repeatedly.
  delete carousel_;
  carousel_ = nullptr;
}

// This overload hides QWidget::show() for callers holding a ScanningView; they make the view
// visible with setVisible. All texts are read from the catalogue again on each call, so a new
// language appears with the next progress.
void ScanningView::show(const ScanProgress& progress, const ScanSubject& subject, std::chrono::milliseconds elapsed) {
  const auto texts = currentLocalizations().catalogue();
  ++showCount_;
  const bool bar = progress.showsBar();
  bar_->setVisible(bar);
  spinner_->setVisible(!bar);
  // The fraction is used only while the bar shows; behind the spinner the bar keeps its last
  // value.
  if (bar) bar_->setValue(progress.fraction());
  header_->setText(scanningHeader(*texts, subject, progress));
  status_->setText(scanStatusText(*texts, progress, subject.preparingFolder));
  elapsed_->setText(catalogueText(texts->scanScreenElapsedTime(formatElapsed(elapsed).toStdString())));
  cancel_->setText(catalogueText(texts->scanScreenCancelScanButton()));
}

}  // namespace tovrin::app
