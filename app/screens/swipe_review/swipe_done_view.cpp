/*
 * Builds a scrollable page whose narrow column holds a check icon, two texts, two count chips and
 * three buttons, two of which can be hidden. The constructor makes the labels, chips and buttons
 * with empty text, and retranslate fills them from the current catalogue, so wording is set in one
 * place. setCounts stores its numbers and runs retranslate because the chip texts contain them; a
 * later language change reuses the stored counts. Button clicks are passed on as signals, and the
 * view changes nothing by itself when one is pressed.
 */
#include "screens/swipe_review/swipe_done_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

constexpr int kMaxWidth = 340;
constexpr int kDoneViewMargin = 24;
constexpr int kIconSize = 52;

// The label wraps, so its height depends on the width it is given; the layout in the constructor
// has to hand it a real width for that height to come out right.
TextLabel* centredLabel(const QString& name, TextStyle style, ColorRole role) {
  auto* label = new TextLabel(QString(), style, role);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

KitButton* wideButton(ButtonKind kind, const QString& name) {
  auto* button = new KitButton(kind, QString());
  button->setObjectName(name);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

SwipeDoneView::SwipeDoneView(const QString& tabName, std::optional<QString> nextTabName, QWidget* parent)
    : QScrollArea(parent), tabName_(tabName), nextTabName_(std::move(nextTabName)) {
  setObjectName(QStringLiteral("swipe.done"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* icon = new QLabel;
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(
      iconPixmap(u"check_circle_outline", kIconSize, Theme::instance().color(ColorRole::primary), devicePixelRatioF()));
  title_ = centredLabel(QStringLiteral("swipe.doneTitle"), TextStyle::headlineSmall, ColorRole::onSurface);
  subtitle_ = centredLabel(QStringLiteral("swipe.doneSubtitle"), TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
  keptChip_ = new Chip(QString());
  keptChip_->setObjectName(QStringLiteral("swipe.doneKeptChip"));
  pendingChip_ = new Chip(QString());
  pendingChip_->setObjectName(QStringLiteral("swipe.donePendingDeleteChip"));
  auto* chips = new QHBoxLayout;
  chips->setSpacing(8);
  chips->addStretch(1);
  chips->addWidget(keptChip_);
  chips->addWidget(pendingChip_);
  chips->addStretch(1);

  continue_ = wideButton(ButtonKind::filled, QStringLiteral("swipe.doneContinue"));
  back_ = wideButton(ButtonKind::outlined, QStringLiteral("swipe.doneBackToReview"));
  undo_ = new KitButton(ButtonKind::text, QString());
  undo_->setObjectName(QStringLiteral("swipe.doneUndo"));
  // Without a next tab the button stays hidden, and retranslate leaves its text empty.
  continue_->setVisible(nextTabName_.has_value());
  // Hidden until the page reports through setUndoAvailable that there is a change to take back.
  undo_->setVisible(false);
  connect(continue_, &QAbstractButton::clicked, this, &SwipeDoneView::continueRequested);
  connect(back_, &QAbstractButton::clicked, this, &SwipeDoneView::backRequested);
  connect(undo_, &QAbstractButton::clicked, this, &SwipeDoneView::undoRequested);

  auto* content = new QWidget;
  content->setMaximumWidth(kMaxWidth);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(icon);
  column->addWidget(title_);
  column->addWidget(subtitle_);
  column->addLayout(chips);
  column->addSpacing(12);
  column->addWidget(continue_);
  column->addWidget(back_);
  column->addWidget(undo_, 0, Qt::AlignHCenter);

  auto* page = new QWidget;
  auto* centred = new QVBoxLayout(page);
  centred->setContentsMargins(kDoneViewMargin, kDoneViewMargin, kDoneViewMargin, kDoneViewMargin);
  centred->addStretch(1);
  // As wide as the page allows up to its cap, so that its wrapped texts are measured at the
  // width they are given (an aligned item would get its size hint's width only).
  auto* across = new QHBoxLayout;
  // The side stretches have factor 0 and the content 1, so the content grows first and the sides
  // share what its cap leaves. In a viewport 600 wide the margins leave 552: the content takes 340
  // and each side gets 106.
  across->addStretch(0);
  across->addWidget(content, 1);
  across->addStretch(0);
  centred->addLayout(across);
  centred->addStretch(1);
  // The page already has its layout here, so the scroll area can size it at once; from now on the
  // scroll area owns it.
  setWidget(page);
  page->setAutoFillBackground(false);  // setWidget turned it on
  viewport()->setAutoFillBackground(false);
  // Comes last because it writes to the labels, chips and buttons made above.
  retranslate();
}

void SwipeDoneView::setCounts(int kept, int pendingDelete) {
  kept_ = kept;
  pendingDelete_ = pendingDelete;
  retranslate();
}

void SwipeDoneView::setUndoAvailable(bool available) { undo_->setVisible(available); }

void SwipeDoneView::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  title_->setText(catalogueText(texts->swipeReviewDoneTitle(tabName_.toStdString())));
  subtitle_->setText(catalogueText(texts->swipeReviewDoneSubtitle()));
  keptChip_->setText(catalogueText(texts->swipeReviewDoneKeptCount(kept_)));
  pendingChip_->setText(catalogueText(texts->reviewScreenPendingDeleteCount(pendingDelete_)));
  // The same condition that shows the button in the constructor guards the name read here.
  if (nextTabName_) continue_->setText(catalogueText(texts->swipeReviewContinueToTab(nextTabName_->toStdString())));
  back_->setText(catalogueText(texts->swipeReviewBackToReview()));
  undo_->setText(catalogueText(texts->commonUndo()));
}

}  // namespace tovrin::app
