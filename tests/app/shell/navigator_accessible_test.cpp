// What assistive tools see of the navigator: the current page and whatever stands over it (a
// dialog opened over the page, a tip laid over the navigator), never the pages below.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include "shell/dialogs.h"
#include "shell/navigator.h"

namespace tovrin::app {
namespace {

// The objectNames of the shown nodes under `node`.
void collectShown(QAccessibleInterface* node, QStringList& names) {
  // An invisible node ends the walk for its whole subtree, so a shown widget under a hidden page
  // is not collected either. A null child ends here as well.
  if (!node || node->state().invisible) return;
  if (node->object() && !node->object()->objectName().isEmpty()) names << node->object()->objectName();
  for (int i = 0; i < node->childCount(); ++i) collectShown(node->child(i), names);
}

// Walks the tree anew on each call, so a call after a change sees the change.
QStringList shownNames(QWidget& root) {
  QStringList names;
  collectShown(QAccessible::queryAccessibleInterface(&root), names);
  return names;
}

TEST(NavigatorAccessible, ShowsTheCurrentPageAndWhatStandsOverIt) {
  QWidget window;
  window.resize(800, 600);
  auto* root = new QLabel(QStringLiteral("Home"));
  root->setObjectName(QStringLiteral("page.root"));
  auto* navigator = new Navigator(root, &window);
  navigator->resize(window.size());
  window.show();

  auto* second = new QLabel(QStringLiteral("Trash"));
  second->setObjectName(QStringLiteral("page.second"));
  auto opening = navigator->push<bool>(second);
  auto* question = new QWidget;
  auto* title = new QLabel(QStringLiteral("Empty the trash?"), question);
  title->setObjectName(QStringLiteral("dialog.title"));
  auto* answer = new QPushButton(QStringLiteral("Empty"), question);
  answer->setObjectName(QStringLiteral("dialog.confirm"));
  auto asking = showDialog<bool>(second, question, {.objectName = QStringLiteral("dialog.card")});
  // A tip laid over the navigator, as coach marks are.
  auto* tip = new QLabel(QStringLiteral("Tap Keep"), navigator);
  tip->setObjectName(QStringLiteral("tip.overlay"));
  tip->show();
  // Runs the events posted by the push, the dialog and the tip before the tree is read.
  QCoreApplication::processEvents();

  const QStringList names = shownNames(window);
  for (const char* shown : {"page.second", "dialog.card", "dialog.title", "dialog.confirm", "tip.overlay"}) {
    EXPECT_TRUE(names.contains(QLatin1String(shown))) << shown;
  }
  EXPECT_FALSE(names.contains(QStringLiteral("page.root"))) << "the page below is not shown";

  QAccessibleInterface* card = nullptr;
  QAccessibleInterface* nav = QAccessible::queryAccessibleInterface(navigator);
  // The card is expected two levels down, as a child of one of the navigator's children. On the
  // way, indexOfChild has to be the inverse of child(i), since assistive tools move among siblings
  // by it.
  for (int i = 0; i < nav->childCount(); ++i) {
    QAccessibleInterface* child = nav->child(i);
    EXPECT_EQ(nav->indexOfChild(child), i);
    // A null child skips the inner loop instead of being dereferenced.
    for (int j = 0; child && j < child->childCount(); ++j) {
      if (child->child(j)->object() && child->child(j)->object()->objectName() == QLatin1String("dialog.card")) {
        card = child->child(j);
      }
    }
  }
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(card, nullptr);
  // No name was set on the card by hand; the expected text is that of the "dialog.title" label
  // inside the question.
  EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Empty the trash?")) << "a dialog is named by its title";

  // Hidden but not deleted: the tip is still a child of the navigator, so only its invisible state
  // can take it out of the list.
  tip->hide();
  EXPECT_FALSE(shownNames(window).contains(QStringLiteral("tip.overlay"))) << "a hidden tip is gone from the tree";
}

}  // namespace
}  // namespace tovrin::app
