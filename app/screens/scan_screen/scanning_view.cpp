#include "screens/scan_screen/scanning_view.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "services/current_localizations.h"
#include "utils/catalogue_text.h"
#include "utils/format_elapsed.h"

namespace tovrin::app {
namespace {

// The bar's resolution: a thousand steps is finer than its 240 pixels.
constexpr int kBarSteps = 1000;

QLabel* centredLabel(const char* objectName, const char* role) {
  auto* label = new QLabel;
  label->setObjectName(QString::fromLatin1(objectName));
  label->setProperty("textRole", QString::fromLatin1(role));
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  return label;
}

QProgressBar* progressBar(const char* objectName) {
  auto* bar = new QProgressBar;
  bar->setObjectName(QString::fromLatin1(objectName));
  bar->setTextVisible(false);
  return bar;
}

}  // namespace

ScanningView::ScanningView(std::function<QWidget*()> makeCarousel, QWidget* parent)
    : QWidget(parent), makeCarousel_(std::move(makeCarousel)) {
  setObjectName(QStringLiteral("home.scanningView"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  bar_ = progressBar("scan.progressBar");
  bar_->setRange(0, kBarSteps);
  bar_->setFixedSize(240, 8);
  spinner_ = progressBar("scan.spinner");
  spinner_->setRange(0, 0);  // indeterminate
  spinner_->setFixedSize(48, 8);
  layout->addWidget(bar_, 0, Qt::AlignHCenter);
  layout->addWidget(spinner_, 0, Qt::AlignHCenter);
  header_ = centredLabel("scan.header", "title");
  status_ = centredLabel("scan.status", "titleSmall");
  elapsed_ = centredLabel("scan.elapsed", "small");
  layout->addWidget(header_);
  layout->addWidget(status_);
  layout->addWidget(elapsed_);
  carouselSlot_ = new QVBoxLayout;
  layout->addLayout(carouselSlot_);
  cancel_ = new QPushButton;
  cancel_->setObjectName(QStringLiteral("scan.cancel"));
  cancel_->setProperty("buttonKind", QStringLiteral("outlined"));
  connect(cancel_, &QPushButton::clicked, this, &ScanningView::cancelPressed);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}

void ScanningView::begin() {
  end();
  if (makeCarousel_) carousel_ = makeCarousel_();
  if (carousel_) carouselSlot_->addWidget(carousel_);
}

void ScanningView::end() {
  delete carousel_;
  carousel_ = nullptr;
}

void ScanningView::show(const ScanProgress& progress, const ScanSubject& subject, std::chrono::milliseconds elapsed) {
  const auto texts = currentLocalizations().catalogue();
  ++showCount_;
  const bool bar = progress.showsBar();
  bar_->setVisible(bar);
  spinner_->setVisible(!bar);
  if (bar) bar_->setValue(static_cast<int>(std::lround(std::clamp(progress.fraction(), 0.0, 1.0) * kBarSteps)));
  header_->setText(scanningHeader(*texts, subject, progress));
  status_->setText(scanStatusText(*texts, progress, subject.preparingFolder));
  elapsed_->setText(catalogueText(texts->scanScreenElapsedTime(formatElapsed(elapsed).toStdString())));
  cancel_->setText(catalogueText(texts->scanScreenCancelScanButton()));
}

}  // namespace tovrin::app
