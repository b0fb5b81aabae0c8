/*
 * Builds the content of an alert dialog and offers a yes-or-no question on top of it. The content
 * stacks a title, an optional scrolling body and a row of buttons, and a click answers the dialog
 * with the value of its action. The confirmation coroutine makes two such actions, shows the
 * content as a dialog and suspends until an answer or a dismissal arrives.
 */
#include "shell/alert_dialog.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"

namespace tovrin::app {

namespace {

// The body text, scrolling when the card cannot grow tall enough for it: as tall as the text
// at its width, but willing to shrink to a few lines. Not a tab stop, so the first action
// keeps the focus.
class ScrollingBody final : public QScrollArea {
 public:
  explicit ScrollingBody(QLabel* text) : text_(text) {
    // The scroll area takes ownership of the label, so the stored pointer stays valid as long as
    // the label remains its widget.
    setWidget(text);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumHeight(kMinimumHeight);
    // Asked for its height at the card's width, so that the card grows to the whole text.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Must come after setWidget, which turns on the label's background filling. Both are switched
    // off so that the card's own colour shows through.
    viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return text_->heightForWidth(width); }
  // Pairs the label's preferred width with the height the wrapped text needs at that width.
  QSize sizeHint() const override { return {text_->sizeHint().width(), heightForWidth(text_->sizeHint().width())}; }

 private:
  static constexpr int kMinimumHeight = 48;
  QLabel* text_;
};

}  // namespace

AlertDialogContent::AlertDialogContent(const QString& title, const QString& body,
                                       const std::vector<DialogAction>& actions, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  auto* heading = new TextLabel(title, TextStyle::headlineSmall, ColorRole::onSurface);
  heading->setObjectName(QStringLiteral("alertDialog.title"));
  heading->setWordWrap(true);
  column->addWidget(heading);
  if (!body.isEmpty()) {
    auto* text = new TextLabel(body, TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
    text->setObjectName(QStringLiteral("alertDialog.body"));
    text->setWordWrap(true);
    // The body alone has a stretch factor, so it takes up the height that the title and buttons
    // leave.
    column->addWidget(new ScrollingBody(text), 1);
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch();
  for (const DialogAction& action : actions) {
    auto* button = new KitButton(action.kind, action.label);
    button->setObjectName(action.objectName);
    // The answer is copied into the closure, because the list of actions may be gone by the time
    // of a click.
    connect(button, &QAbstractButton::clicked, this, [this, answer = action.answer] { answerEntry(this, answer); });
    row->addWidget(button);
  }
  column->addSpacing(8);
  column->addLayout(row);
}

QCoro::Task<bool> confirm(QWidget* opener, ConfirmTexts texts) {
  // Checked before any widget is created, so a failure leaves nothing behind. As this is a
  // coroutine, the caller sees the exception when awaiting the task.
  if (Navigator::of(opener) == nullptr) throw NoNavigatorError();
  DialogAction cancel{texts.cancelLabel, false, ButtonKind::text, texts.objectName + QStringLiteral(".cancel")};
  DialogAction accept{texts.confirmLabel, true, texts.destructive ? ButtonKind::filled : ButtonKind::text,
                      texts.objectName + QStringLiteral(".confirm")};
  auto* content = new AlertDialogContent(texts.title, texts.body, {cancel, accept});
  // Finds the button by the object name the constructor gave it from the same action.
  if (texts.destructive) content->findChild<KitButton*>(accept.objectName)->setTone(ButtonTone::error());
  OverlayOptions options;
  options.objectName = texts.objectName;
  QCoro::Task<std::optional<bool>> answering = showDialog<bool>(opener, content, options);
  const std::optional<bool> answer = co_await answering;
  // A dialog closed without an answer counts as a refusal.
  co_return answer.value_or(false);
}

}  // namespace tovrin::app
