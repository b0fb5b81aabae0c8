// What assistive tools see of the review grids and tab bar: each painted control is a child
// of the view with its identifier, role, name and state (selected, checked for the marks,
// disabled), and its actions do what a click does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <functional>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "screens/review/review_tab_bar.h"
#include "utils/accessible_identifier.h"

namespace tovrin::testing {
namespace {

using app::PhotoAction;
using app::ReviewTabKind;

// The first node under `root` (itself included) that `match` accepts, depth first.
QAccessibleInterface* findNode(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface&)>& match) {
  // A null root ends the search, so a lookup that found nothing can be passed on: partOf() of a
  // missing card gives null here instead of crashing, and the test's own assertion reports it.
  if (!root) return nullptr;
  if (match(*root)) return root;
  // The node itself is tried before its children, so when a parent and one of its descendants both
  // match, the parent wins.
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* found = findNode(root->child(i), match)) return found;
  }
  return nullptr;
}

// Finds controls as an assistive tool would, by walking down from the view's interface, and drives
// them through their actions without mouse events. The inherited view_ must be set by show()
// before any lookup, since viewNode() starts from it.
class ReviewGridAccessibleTest : public ReviewGridTest {
 protected:
  QAccessibleInterface* viewNode() const { return QAccessible::queryAccessibleInterface(view_.get()); }
  // The card or copy row of a photo.
  QAccessibleInterface* itemOf(const QString& fileName) const {
    // Both tests are needed: the identifier is shared by every card, and the file name is also the
    // name of the card's open button. For photo 3, "3.jpg" alone would fit the card and its
    // "photoCard.open" child.
    return findNode(viewNode(), [&](QAccessibleInterface& node) {
      const QString id = app::accessibleIdentifier(node);
      return (id == QLatin1String("photoCard.card") || id == QLatin1String("review.exactRow")) &&
             node.text(QAccessible::Name) == fileName;
    });
  }
  static QAccessibleInterface* partOf(QAccessibleInterface* item, const char* identifier) {
    // The search starts at the item itself, so the item is ruled out explicitly and only something
    // below it counts as a part. The pointer comparison runs only for a non-null item, because
    // findNode() returns first otherwise.
    return findNode(item, [&](QAccessibleInterface& node) {
      return app::accessibleIdentifier(node) == QLatin1String(identifier) && &node != item;
    });
  }
  // A failed assertion here leaves only this helper, not the calling test, which goes on with its
  // next line. Posted events are run after the action so that the expectations that follow see its
  // effects.
  static void act(QAccessibleInterface* node, const QString& action) {
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->actionInterface(), nullptr);
    node->actionInterface()->doAction(action);
    processPostedEvents();
  }
};

TEST_F(ReviewGridAccessibleTest, CardsAndTheirPartsAreChildrenOfTheFlatGrid) {
  // photo() builds the path "/photos/3.jpg" for id 3, which is why the card is looked up by the
  // bare file name while its description holds the whole path.
  openReview(everythingElse(6));
  show<app::FlatGridView>(ReviewTabKind::everythingElse);
  QAccessibleInterface* card = itemOf(QStringLiteral("3.jpg"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->role(), QAccessible::ListItem);
  EXPECT_EQ(card->text(QAccessible::Description), QStringLiteral("/photos/3.jpg")) << "the full path";
  // The tree is checked in both directions: the card names the view as its parent, and the view
  // finds the card among its children. A tool may walk either way.
  EXPECT_EQ(card->parent(), viewNode());
  EXPECT_GE(viewNode()->indexOfChild(card), 0);
  EXPECT_TRUE(card->rect().isValid());

  struct Part {
    const char* identifier;
    QAccessible::Role role;
    const char* name;
  };
  const Part parts[] = {
      {"photoCard.open", QAccessible::Button, "3.jpg"},
      {"photoCard.keep", QAccessible::Button, "Keep"},
      {"photoCard.delete", QAccessible::Button, "Mark for deletion"},
  };
  for (const Part& expected : parts) {
    QAccessibleInterface* part = partOf(card, expected.identifier);
    // Stops at a missing part, because the lines below dereference it.
    ASSERT_NE(part, nullptr) << expected.identifier;
    EXPECT_EQ(part->role(), expected.role) << expected.identifier;
    EXPECT_EQ(part->text(QAccessible::Name), QString::fromUtf8(expected.name)) << expected.identifier;
    EXPECT_EQ(part->parent(), card) << expected.identifier;
    EXPECT_TRUE(card->rect().contains(part->rect())) << expected.identifier;
  }
  EXPECT_EQ(partOf(card, "photoCard.keepOnly"), nullptr) << "a flat tab's card has no keep-only-this";
  EXPECT_EQ(partOf(card, "photoCard.checkbox"), nullptr) << "no checkbox while nothing is selected";
}

TEST_F(ReviewGridAccessibleTest, ActionsMarkSelectAndOpenAndTheStateFollows) {
  openReview(everythingElse(6));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  // The spy is set up before the first action, so the single signal expected further down also
  // shows that marking and toggling opened nothing.
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);
  QAccessibleInterface* card = itemOf(QStringLiteral("2.jpg"));
  ASSERT_NE(card, nullptr);

  act(partOf(card, "photoCard.keep"), QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state_->decisions().value(2), PhotoAction::keep);
  EXPECT_TRUE(partOf(card, "photoCard.keep")->state().checked) << "marked keep";
  EXPECT_EQ(partOf(card, "photoCard.keep")->text(QAccessible::Name), QStringLiteral("Undo keep"));
  EXPECT_TRUE(partOf(card, "photoCard.delete")->state().disabled) << "delete waits for keep to be cleared";
  // The action is sent although the button reports itself disabled: a tool can still try it, and
  // the mark must stay keep.
  act(partOf(card, "photoCard.delete"), QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state_->decisions().value(2), PhotoAction::keep) << "a disabled button does nothing";

  // The order matters. The first press takes the keep mark back, which enables the delete button
  // again; only then can the second press mark the photo.
  act(partOf(card, "photoCard.keep"), QAccessibleActionInterface::pressAction());
  act(partOf(card, "photoCard.delete"), QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state_->decisions().value(2), PhotoAction::delete_);
  EXPECT_TRUE(partOf(card, "photoCard.delete")->state().checked) << "marked delete";
  EXPECT_FALSE(partOf(card, "photoCard.keep")->state().checked);

  // Toggling the card selects it, while pressing it opens the photo. The checkbox exists only
  // while something is selected, so it has to be looked up after this step.
  act(card, QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(selectedIds(), std::vector<std::int64_t>{2});
  EXPECT_TRUE(card->state().selected);
  QAccessibleInterface* checkbox = partOf(card, "photoCard.checkbox");
  ASSERT_NE(checkbox, nullptr) << "the checkbox shows with a selection";
  EXPECT_EQ(checkbox->role(), QAccessible::CheckBox);
  EXPECT_TRUE(checkbox->state().checked);
  // The checkbox works on the same selection as the card: photo 2 went in through the card and
  // comes out through its checkbox, leaving the selection empty.
  act(checkbox, QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(selectedIds().empty());

  act(card, QAccessibleActionInterface::pressAction());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 2);

  act(card, QAccessibleActionInterface::setFocusAction());
  EXPECT_TRUE(view->hasFocus());
  EXPECT_TRUE(card->state().focused);
  EXPECT_EQ(viewNode()->focusChild(), card) << "the keyboard focus is where tools see it";
}

TEST_F(ReviewGridAccessibleTest, GroupsShowTheirAcceptButtonCopyRowsAndPreview) {
  bridge::ScanSummaryDto summary;
  // Photo 11 is flagged as keeper, so the first group has a suggestion to accept. The marks and
  // the preview below both come back to that photo.
  summary.groups = {exactGroup(1, {photo(11, {.keeper = true}), photo(12), photo(13)}),
                    similarGroup(2, {photo(21), photo(22)})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates, {900, 900});
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);

  QAccessibleInterface* accept = findNode(viewNode(), [](QAccessibleInterface& node) {
    return app::accessibleIdentifier(node) == QLatin1String("review.acceptSuggestedKeeper");
  });
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->role(), QAccessible::Button);
  EXPECT_EQ(accept->text(QAccessible::Name), QStringLiteral("Accept suggested keeper"));

  QAccessibleInterface* row = itemOf(QStringLiteral("12.jpg"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(app::accessibleIdentifier(*row), QStringLiteral("review.exactRow"));
  EXPECT_FALSE(row->state().selectable) << "copies are not selectable";
  EXPECT_NE(partOf(row, "photoCard.keepOnly"), nullptr);
  act(row, QAccessibleActionInterface::pressAction());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 12);

  // This has to come before keep-only-this on photo 12, which is checked for leaving an existing
  // keep mark alone; photo 11 gets that mark here.
  act(accept, QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state_->decisions().value(11), PhotoAction::keep) << "the suggestion accepted";

  act(partOf(row, "photoCard.keepOnly"), QAccessibleActionInterface::pressAction());
  // Step by step: accepting marked 11 keep, then keep-only-this on 12 marks 12 keep and 13 delete,
  // and 11 stays as it was. The whole map is compared, so an extra entry would fail too.
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{11, "keep"}, {12, "keep"}, {13, "delete"}}))
      << "keep only this, as a click does: the copy marked keep stays";

  QAccessibleInterface* preview = findNode(viewNode(), [](QAccessibleInterface& node) {
    return app::accessibleIdentifier(node) == QLatin1String("review.exactPreview");
  });
  ASSERT_NE(preview, nullptr);
  act(preview, QAccessibleActionInterface::pressAction());
  // The copy row gave the first signal and the preview the second; the accept and keep-only-this
  // presses in between must add none.
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1][0].value<bridge::PhotoDto>().id, 11) << "the preview opens the group's keeper";
}

TEST_F(ReviewGridAccessibleTest, ControlsOfAGoneViewAreInvalid) {
  openReview(everythingElse(3));
  show<app::FlatGridView>(ReviewTabKind::everythingElse);
  QAccessibleInterface* card = itemOf(QStringLiteral("1.jpg"));
  ASSERT_NE(card, nullptr);
  // The id is taken while the view is alive. After the reset the card pointer must not be used any
  // more, so the check asks Qt's registry by id.
  const QAccessible::Id id = QAccessible::uniqueId(card);
  view_.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the view took its controls' interfaces with it";
}

TEST(ReviewTabBarAccessible, TabsCarryTheirIdentifiersAndPressMakesCurrent) {
  app::ReviewTabBar bar;
  std::vector<app::ReviewTab> tabs(2);
  tabs[0].kind = ReviewTabKind::exactDuplicates;
  tabs[0].tabIndex = 0;
  tabs[1].kind = ReviewTabKind::screenshots;
  tabs[1].tabIndex = 1;
  bar.setTabs(tabs);
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->role(), QAccessible::PageTabList);
  // The tab at index 1 is fetched next, so two children are the least that will do; further
  // children are allowed.
  ASSERT_GE(node->childCount(), 2);
  QAccessibleInterface* second = node->child(1);
  EXPECT_EQ(app::accessibleIdentifier(*second), QStringLiteral("review.tab.screenshots"));
  EXPECT_EQ(second->role(), QAccessible::PageTab);
  // Only the presence of a name is required, so the wording of the tab can change without breaking
  // this test.
  EXPECT_FALSE(second->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(node->indexOfChild(second), 1);
  EXPECT_FALSE(second->state().selected);
  // The action is called directly because act() belongs to the fixture and this is a plain test.
  // No events are run afterwards, so the current tab must change within the call itself.
  second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(bar.currentIndex(), 1);
  EXPECT_TRUE(second->state().selected);
}

}  // namespace
}  // namespace tovrin::testing
