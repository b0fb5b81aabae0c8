/*
 * Asks where the suggestions should be applied and returns the chosen scope through a coroutine.
 * chooseAcceptAllScope() opens the widget as a dialog, and each button closes it through
 * answerEntry(), with a scope or with nothing. offersTab() decides once whether the tab's count
 * line and its button appear, so the two are shown or left out together.
 */
#include "screens/review/accept_all_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

const QString kAcceptAllDialogName = QStringLiteral("review.acceptAllDialog");

// "{label}: {n} photos Keep, {n} photos pending delete".
QString countsLine(const AppLocalizations& texts, const QString& label, std::int64_t keeps, std::int64_t deletes) {
  // With a label "Similar", 3 keeps and 2 deletes, the parts join as "Similar: ", the keep text
  // for 3, ", " and the delete text for 2.
  return label + QStringLiteral(": ") + catalogueText(texts.reviewScreenKeepPhotoCount(keeps)) + QStringLiteral(", ") +
         catalogueText(texts.reviewScreenDeletePhotoCount(deletes));
}

TextLabel* line(const QString& text, TextStyle style, ColorRole role, const QString& name) {
  // Created without a parent; the layout it is added to gives it one.
  auto* label = new TextLabel(text, style, role);
  label->setWordWrap(true);
  label->setObjectName(name);
  return label;
}

// Makes one dialog button. `name` is a suffix with its leading dot, so ".cancel" gives
// "review.acceptAllDialog.cancel".
KitButton* action(QWidget* dialog, ButtonKind kind, const QString& text, const QString& name,
                  std::optional<AcceptAllScope> answer) {
  auto* button = new KitButton(kind, text);
  button->setObjectName(kAcceptAllDialogName + name);
  // The dialog is the connection's context, so the handler cannot run after the dialog is gone.
  // `answer` is captured by value because the parameter ends with this call.
  QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, answer] {
    if (answer) {
      answerEntry(dialog, *answer);
    } else {
      // Answering without a value is how Cancel reaches the awaiting caller as an empty optional.
      answerEntry(dialog);
    }
  });
  return button;
}

}  // namespace

bool AcceptAllSuggestionsDialog::offersTab(const AcceptAllOffer& offer) {
  // A named tab with 0 keeps and 0 deletes is not offered; one with 0 and 2 is. Without a name the
  // counts do not matter.
  return offer.tabName.has_value() && offer.tabKeeps + offer.tabDeletes > 0;
}

AcceptAllSuggestionsDialog::AcceptAllSuggestionsDialog(const AcceptAllOffer& offer, QWidget* parent) : QWidget(parent) {
  const auto texts = currentLocalizations().catalogue();
  // True also guarantees that offer.tabName holds a value, which both branches below rely on when
  // they dereference it.
  const bool withTab = offersTab(offer);
  const QString everywhere = catalogueText(texts->reviewScreenAcceptAllEverywhereLabel());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(line(catalogueText(texts->reviewScreenAcceptAllSuggestionsText()), TextStyle::headlineSmall,
                         ColorRole::onSurface, kAcceptAllDialogName + QStringLiteral(".title")));
  column->addSpacing(16);
  column->addWidget(line(catalogueText(texts->reviewScreenAcceptAllDialogIntro()), TextStyle::bodyMedium,
                         ColorRole::onSurfaceVariant, kAcceptAllDialogName + QStringLiteral(".intro")));
  column->addSpacing(14);
  column->addWidget(line(catalogueText(texts->reviewScreenAcceptAllScopePrompt()), TextStyle::labelLarge,
                         ColorRole::onSurface, kAcceptAllDialogName + QStringLiteral(".prompt")));
  column->addSpacing(6);
  if (withTab) {
    column->addWidget(line(countsLine(*texts, *offer.tabName, offer.tabKeeps, offer.tabDeletes), TextStyle::bodyMedium,
                           ColorRole::onSurfaceVariant, kAcceptAllDialogName + QStringLiteral(".tabLine")));
  }
  column->addWidget(line(countsLine(*texts, everywhere, offer.allKeeps, offer.allDeletes), TextStyle::bodyMedium,
                         ColorRole::onSurfaceVariant, kAcceptAllDialogName + QStringLiteral(".everywhereLine")));

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // The stretch takes the spare width and pushes the buttons to the right edge.
  row->addStretch();
  row->addWidget(
      action(this, ButtonKind::text, catalogueText(texts->commonCancel()), QStringLiteral(".cancel"), std::nullopt));
  if (withTab) {
    row->addWidget(action(this, ButtonKind::tonal,
                          catalogueText(texts->reviewScreenAcceptAllThisTabButton(offer.tabName->toStdString())),
                          QStringLiteral(".thisTab"), AcceptAllScope::currentTab));
  }
  row->addWidget(
      action(this, ButtonKind::filled, everywhere, QStringLiteral(".everywhere"), AcceptAllScope::everywhere));
  column->addSpacing(24);
  column->addLayout(row);
}

QCoro::Task<std::optional<AcceptAllScope>> chooseAcceptAllScope(QWidget* opener, AcceptAllOffer offer) {
  // Checked before the content widget is created, so the throw leaves no widget without an owner.
  // The exception reaches the caller when it awaits the task.
  if (Navigator::of(opener) == nullptr) throw NoNavigatorError();
  auto asking =
      showDialog<AcceptAllScope>(opener, new AcceptAllSuggestionsDialog(offer), {.objectName = kAcceptAllDialogName});
  const std::optional<AcceptAllScope> scope = co_await asking;
  co_return scope;
}

}  // namespace tovrin::app
