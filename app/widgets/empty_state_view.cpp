/*
 * Builds a centred column of icon, title, optional detail and optional action button, which a page
 * fills through the setters. Detail and button start hidden, and their visibility follows whether
 * their text is empty. A click on the button is passed on as actionClicked, and a theme change
 * redraws the icon in its new colour.
 */
#include "widgets/empty_state_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {

namespace {

TextLabel* centredText(TextStyle style, ColorRole role) {
  auto* label = new TextLabel(QString(), style, role);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  // Plain text shows markup characters as they are instead of interpreting them.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

EmptyStateView::EmptyStateView(const QString& icon, ColorRole iconRole, QWidget* parent)
    : QWidget(parent), iconName_(icon), iconRole_(iconRole) {
  // It takes the height its page leaves and stands in its middle.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // The texts take the column's whole width, so that they wrap to their real height; the
  // column is at most kMaximumTextWidth wide, centred by margins that take what it leaves.
  auto* column = new QWidget;
  column->setMaximumWidth(kMaximumTextWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(24, 24, 24, 24);
  row->addStretch(0);
  // On a page 1000 wide the margins leave 952: the column stops at 440 and each side gets 256. At
  // 400 the column takes all 352.
  row->addWidget(column, 1);
  row->addStretch(0);

  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  // Together with the stretch at the end this centres the stack vertically.
  stack->addStretch();
  // The parts are made without a parent; adding them to the layout hands them to column, which
  // then owns them.
  icon_ = new QLabel;
  icon_->setAlignment(Qt::AlignCenter);
  stack->addWidget(icon_);
  stack->addSpacing(16);
  title_ = centredText(TextStyle::titleMedium, ColorRole::onSurface);
  stack->addWidget(title_);
  detail_ = centredText(TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
  detail_->hide();
  // This gap and the one above the button are separate layout items, so they remain when the
  // detail or the button is hidden.
  stack->addSpacing(8);
  stack->addWidget(detail_);
  action_ = new KitButton(ButtonKind::tonal, QString());
  action_->hide();
  stack->addSpacing(16);
  stack->addWidget(action_, 0, Qt::AlignHCenter);
  stack->addStretch();
  connect(action_, &QAbstractButton::clicked, this, &EmptyStateView::actionClicked);
  // The signal tells only of later changes, so the first picture is drawn here.
  paintIcon();
  connect(&Theme::instance(), &Theme::changed, this, &EmptyStateView::paintIcon);
}

void EmptyStateView::setObjectNames(const QString& name) {
  setObjectName(name);
  title_->setObjectName(name + QStringLiteral(".title"));
  detail_->setObjectName(name + QStringLiteral(".detail"));
  action_->setObjectName(name + QStringLiteral(".action"));
}

void EmptyStateView::setTitle(const QString& title) { title_->setText(title); }

void EmptyStateView::setDetail(const QString& detail) {
  detail_->setText(detail);
  detail_->setVisible(!detail.isEmpty());
}

void EmptyStateView::setActionText(const QString& label) {
  action_->setText(label);
  action_->setVisible(!label.isEmpty());
}

QString EmptyStateView::title() const { return title_->text(); }
QString EmptyStateView::detail() const { return detail_->text(); }

void EmptyStateView::paintIcon() {
  // Colour and pixel ratio are fixed in the pixmap once it is made, so a new colour needs a new
  // pixmap.
  icon_->setPixmap(iconPixmap(iconName_, kIconSize, Theme::instance().color(iconRole_), devicePixelRatioF()));
}

}  // namespace tovrin::app
