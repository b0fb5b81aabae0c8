/*
 * Follows one scan's event stream and turns it into a single answer for the coroutine that awaits
 * the dialog. Progress events and a one-second ticker change the fields and then call refresh(),
 * which redraws from them. The done event only stores its summary; the answer goes out when the
 * stream ends. The end of the stream, an error and a cancel all meet in finish(), which lets only
 * the first through.
 */
#include "screens/scan_screen/scan_progress_dialog.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_elapsed.h"

namespace tovrin::app {
namespace {

constexpr std::chrono::seconds kTick{1};
constexpr int kWidth = 320;

}  // namespace

// The clock is read here, so the elapsed time counts from construction and not from start().
ScanProgressDialog::ScanProgressDialog(const QString& title, std::unique_ptr<ScanEvents> events, UiClock& clock,
                                       QWidget* parent)
    : QWidget(parent), events_(std::move(events)), clock_(clock), startedAt_(clock.now()) {
  setObjectName(QStringLiteral("scanProgress.content"));
  setMinimumWidth(kWidth);
  const auto texts = currentLocalizations().catalogue();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* heading = new TextLabel(title, TextStyle::headlineSmall);
  heading->setObjectName(QStringLiteral("scanProgress.title"));
  heading->setWordWrap(true);
  column->addWidget(heading);
  column->addSpacing(20);
  bar_ = new ProgressBar;
  bar_->setObjectName(QStringLiteral("scanProgress.bar"));
  spinner_ = new Spinner;
  spinner_->setObjectName(QStringLiteral("scanProgress.spinner"));
  column->addWidget(bar_);
  column->addWidget(spinner_, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  status_ = new TextLabel({}, TextStyle::titleSmall);
  status_->setObjectName(QStringLiteral("scanProgress.status"));
  status_->setWordWrap(true);
  column->addWidget(status_);
  column->addSpacing(4);
  elapsedLabel_ = new TextLabel({}, TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  elapsedLabel_->setObjectName(QStringLiteral("scanProgress.elapsed"));
  column->addWidget(elapsedLabel_);
  column->addSpacing(16);
  auto* cancelButton = new KitButton(ButtonKind::text, catalogueText(texts->commonCancel()));
  cancelButton->setObjectName(QStringLiteral("scanProgress.cancel"));
  connect(cancelButton, &KitButton::clicked, this, &ScanProgressDialog::cancel);
  column->addWidget(cancelButton, 0, Qt::AlignRight);
  // Fills the empty labels before the first event: the default phase "scanning" shows the spinner
  // and an elapsed time of zero.
  refresh();
}

void ScanProgressDialog::start() {
  ticker_ = clock_.ticker(kTick, [this] {
    // Measured from the start time instead of adding a second per tick, so a late tick does not
    // make the shown time drift.
    elapsed_ = std::chrono::milliseconds(startedAt_.msecsTo(clock_.now()));
    refresh();
  });
  // The stream may deliver what came before at once, from inside listen.
  events_->listen([this](const bridge::ScanEventDto& event) { onEvent(event); },
                  [this](std::exception_ptr error) { onEnd(error); });
}

ScanProgressDialog::~ScanProgressDialog() = default;

void ScanProgressDialog::onEvent(const bridge::ScanEventDto& event) {
  if (const auto* done = std::get_if<bridge::ScanDoneDto>(&event)) {
    // Held until onEnd(), so an error that follows the done event still decides the outcome.
    summary_ = done->summary;
    return;
  }
  // std::get throws when the event holds another alternative, so a new event type has to be
  // handled above this line.
  const auto& progress = std::get<bridge::ScanProgressDto>(event);
  progress_ = ScanProgress{QString::fromStdString(progress.phase), progress.current, progress.total};
  refresh();
}

void ScanProgressDialog::onEnd(std::exception_ptr error) {
  if (error) {
    finish({std::nullopt, error, false});
    return;
  }
  // A stream that ends with neither an error nor a done event answers with an empty summary and is
  // not marked cancelled.
  finish({summary_, nullptr, false});
}

void ScanProgressDialog::cancel() {
  if (events_) events_->cancel();
  finish({std::nullopt, nullptr, true});
}

void ScanProgressDialog::finish(ScanProgressOutcome outcome) {
  // A cancel can be followed by the stream's own end, or the reverse; the later call stops here.
  // The flag is set before answering so that a nested call also returns.
  if (finished_) return;
  finished_ = true;
  ticker_.reset();
  answerEntry(this, std::move(outcome));
}

void ScanProgressDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Accepting the key keeps it from passing on to the parent widget.
    event->accept();
    cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ScanProgressDialog::refresh() {
  const auto texts = currentLocalizations().catalogue();
  const bool determinate = progress_.phase == QLatin1String("analyzing") && progress_.total > 0;
  bar_->setVisible(determinate);
  spinner_->setVisible(!determinate);
  if (determinate) bar_->setValue(progress_.fraction());
  status_->setText(scanStatusText(*texts, progress_, false));
  elapsedLabel_->setText(catalogueText(texts->scanScreenElapsedTime(formatElapsed(elapsed_).toStdString())));
}

QCoro::Task<ScanProgressOutcome> showScanProgressDialog(QWidget* opener, QString title,
                                                        std::unique_ptr<ScanEvents> events, UiClock& clock) {
  auto* content = new ScanProgressDialog(title, std::move(events), clock);
  OverlayOptions options;
  options.dismissible = false;
  options.objectName = QStringLiteral("scanProgress.dialog");
  auto showing = showDialog<ScanProgressOutcome>(opener, content, options);
  // Listening may deliver the end of the stream at once, so the answer can be given before the
  // co_await below is reached; the dialog must already be shown by then.
  content->start();
  const std::optional<ScanProgressOutcome> outcome = co_await showing;
  // No answer means the dialog closed without finish(); callers get the same cancelled outcome as
  // from the button.
  if (!outcome) co_return ScanProgressOutcome{std::nullopt, nullptr, true};
  const ScanProgressOutcome answered = *outcome;
  co_return answered;
}

}  // namespace tovrin::app
