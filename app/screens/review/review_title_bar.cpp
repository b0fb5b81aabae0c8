/*
 * Stacks a title row of fixed height on the tab strip and paints the surface behind both. The
 * title and the tabs live in the child widgets, and the accessors pass through to them. Catalogue
 * texts are read at construction and again in retranslate(), which does not touch the title: after
 * a language change the caller sets that anew.
 */
#include "screens/review/review_title_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "packages/ui_kit/icon_button.h"
#include "screens/review/accept_all_action.h"
#include "screens/review/review_layout_facts.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_tab_strip.h"
#include "shell/back_button.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/elided_text.h"

namespace tovrin::app {

ReviewTitleBar::ReviewTitleBar(QWidget* trashButton, QWidget* parent)
    : QWidget(parent),
      title_(new ElidedText(QString(), TextStyle::titleLarge)),
      acceptAll_(new AcceptAllAction),
      tabStrip_(new ReviewTabStrip) {
  setObjectName(QStringLiteral("review.header"));
  // paintEvent() fills the whole rectangle itself, so Qt's own background fill is not needed.
  setAutoFillBackground(false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* titleRow = new QWidget;
  titleRow->setFixedHeight(kReviewTitleRowHeight);
  auto* row = new QHBoxLayout(titleRow);
  row->setContentsMargins(4, 0, 8, 0);
  row->setSpacing(0);
  row->addWidget(new BackButton);
  row->addSpacing(4);
  title_->setObjectName(QStringLiteral("review.title"));
  // The stretch of 1 gives the title the spare width, which keeps the actions at the right edge.
  row->addWidget(title_, 1);
  acceptAll_->setObjectName(QStringLiteral("review.acceptAllAction"));
  row->addWidget(acceptAll_);
  // Adding the button to the row makes titleRow its parent, and that is how the bar comes to own
  // it. A null button is skipped and leaves no gap, as the row has no spacing.
  if (trashButton) row->addWidget(trashButton);
  const auto texts = currentLocalizations().catalogue();
  settings_ = new IconButton(QStringLiteral("settings"), catalogueText(texts->commonSettings()));
  settings_->setObjectName(QStringLiteral("nav.settings"));
  connect(settings_, &IconButton::clicked, this, &ReviewTitleBar::settingsPressed);
  row->addWidget(settings_);
  column->addWidget(titleRow);
  column->addWidget(tabStrip_);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ReviewTitleBar::retranslate() {
  const QString settings = catalogueText(currentLocalizations().catalogue()->commonSettings());
  // The button shows only an icon, so its text has to reach both the tooltip and the accessible
  // name.
  settings_->setToolTip(settings);
  settings_->setAccessibleName(settings);
  acceptAll_->retranslate();
}

void ReviewTitleBar::setTitle(const QString& title) { title_->setText(title); }

QString ReviewTitleBar::title() const { return title_->text(); }

ReviewTabBar* ReviewTitleBar::tabBar() const { return tabStrip_->tabBar(); }

// Uses the strip's size hint instead of its present height, so the result is right even before the
// first layout.
int ReviewTitleBar::headerHeight() const { return kReviewTitleRowHeight + tabStrip_->sizeHint().height(); }

void ReviewTitleBar::paintEvent(QPaintEvent*) {
  // Opaque, so that content passing under the floating header does not show through.
  QPainter painter(this);
  painter.fillRect(rect(), Theme::instance().color(ColorRole::surface));
  // The divider takes the last pixel row inside the bar, so it adds nothing to headerHeight().
  painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::instance().color(ColorRole::outlineVariant));
}

}  // namespace tovrin::app
