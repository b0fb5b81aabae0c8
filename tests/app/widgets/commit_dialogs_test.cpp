// The commit's dialogs by keys and clicks on the real widgets: Enter and Escape never consent,
// each step shows only after the one before, the Delete button follows the checkbox, a
// consent names every photo of the plan, an empty plan shows nothing; the space-freed
// explanation once per variant, with the days of automatic emptying.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "l10n/locale.h"
#include "packages/ui_kit/kit_button.h"
#include "services/settings/preferences.h"
#include "shell/navigator.h"
#include "support/await_task.h"
#include "support/fakes/fake_settings_service.h"
#include "utils/app_locale.h"
#include "widgets/permanent_delete_dialogs.h"
#include "widgets/space_freed_dialog.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::processPostedEvents;

// Drives the consent dialogs and the space-freed explanation inside a real, active navigator
// window. A test starts one of the asking functions and keeps the returned task, lets posted
// events bring up a dialog, answers it by key or click, and awaits the task at the end for the
// consent. The navigator's depth is the shared yardstick: 1 means that only the page stands. The
// plans are made from photo ids, with sizes chosen so that the texts can be foretold. The second
// fixture reuses the window and adds stored preferences and fake settings.
OffDriveSpacePlan planOf(std::initializer_list<qint64> ids) {
  OffDriveSpacePlan plan;
  for (const qint64 id : ids) {
    bridge::PhotoDto photo;
    photo.id = id;
    // Exactly 1024 * 1024 bytes, so a plan of three photos holds 3,145,728 bytes and its dialog
    // says "3.0 MB".
    photo.fileSize = 1'048'576;
    photo.path = "/media/ext/" + std::to_string(id) + ".jpg";
    plan.photos.append(photo);
    plan.mountPoints.insert(id, QStringLiteral("/media/ext"));
  }
  plan.freeBytes = 1024;
  return plan;
}

class CommitDialogsTest : public ::testing::Test {
 protected:
  CommitDialogsTest() {
    appLocale().setValue(l10n::parseLocale("en"));
    page_ = new QWidget;
    navigator_ = std::make_unique<Navigator>(page_);
    navigator_->resize(900, 700);
    navigator_->show();
    navigator_->activateWindow();
    // Keyboard focus needs an active window: without this wait QApplication::focusWidget() could
    // be null and key() would have nowhere to type. A fatal assertion can't be used in a
    // constructor, hence EXPECT.
    EXPECT_TRUE(QTest::qWaitForWindowActive(navigator_.get()));
  }
  ~CommitDialogsTest() override {
    // The window goes first and the events left behind run here, while the English locale still
    // stands, rather than in the next test.
    navigator_.reset();
    processPostedEvents();
    appLocale().setValue(std::nullopt);
  }

  QWidget* page() const { return page_; }
  // The dialog standing now, by its identifier; null when none.
  QWidget* dialog(const QString& id) const {
    // A dialog due through a posted event appears only once that event has run, so the queue is
    // worked off before looking.
    processPostedEvents();
    if (navigator_->topKind() != Navigator::EntryKind::dialog) return nullptr;
    return navigator_->topEntry()->findChild<QWidget*>(id);
  }
  // Unlike dialog(), this neither runs posted events nor checks the kind of the top entry, so it
  // should follow a call that has brought the stack up to date.
  KitButton* button(const QString& id) const { return navigator_->topEntry()->findChild<KitButton*>(id); }
  void click(const QString& id) {
    QWidget* target = button(id);
    // A fatal failure leaves only this helper; the test that called it goes on with its next line.
    ASSERT_NE(target, nullptr) << id.toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
    processPostedEvents();
  }
  // Types into whatever holds the focus, so the outcome also depends on where the dialog has put
  // it.
  static void key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    processPostedEvents();
  }
  Navigator& navigator() { return *navigator_; }

 private:
  QWidget* page_;
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(CommitDialogsTest, NoRoomChainAnsweredStepByStep) {
  auto asking = confirmPermanentDeleteOffDrive(page(), planOf({1, 2, 3}));
  QWidget* noRoom = dialog("offDrive.noRoom");
  ASSERT_NE(noRoom, nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "offDrive.noRoom.cancel") << "Cancel takes the focus";
  // The body is taken as the second label in child order; a label added before it in the dialog
  // would shift this index.
  const QString body = noRoom->findChildren<QLabel*>().at(1)->text();
  EXPECT_TRUE(body.contains("3 photos from ext")) << body.toStdString();
  // Three photos of 1 MB give 3.0 MB and the plan's 1024 free bytes give 1.0 KB; the 1.00 GB is a
  // reserve on top of the photos' size.
  EXPECT_TRUE(body.contains("3.0 MB, plus 1.00 GB to spare, and this computer has 1.0 KB free")) << body.toStdString();
  // Cancel has the focus here, yet the dialog must still stand afterwards: Return neither confirms
  // nor cancels.
  key(Qt::Key_Return);
  EXPECT_NE(dialog("offDrive.noRoom"), nullptr) << "Enter does not confirm";
  click("offDrive.noRoom.delete");
  ASSERT_NE(dialog("offDrive.step1"), nullptr);
  click("offDrive.step1.continue");
  ASSERT_NE(dialog("offDrive.step2"), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "offDrive.step2.cancel");

  KitButton* remove = button("offDrive.step2.delete");
  auto* understand = navigator().topEntry()->findChild<QCheckBox*>("offDrive.step2.understand");
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(understand->text(), "I understand these photos will be gone for good.");
  QTest::mouseClick(understand, Qt::LeftButton);
  EXPECT_TRUE(remove->isEnabled());
  QTest::mouseClick(understand, Qt::LeftButton);
  EXPECT_FALSE(remove->isEnabled()) << "unticked again, disabled again";
  QTest::mouseClick(remove, Qt::LeftButton);
  // dialog() runs the posted events first, so a close set off by the click would show here.
  EXPECT_NE(dialog("offDrive.step2"), nullptr) << "a disabled Delete does nothing";
  QTest::mouseClick(understand, Qt::LeftButton);
  click("offDrive.step2.delete");
  EXPECT_EQ(awaitTask(std::move(asking)), (PermanentDeleteConsent{1, 2, 3})) << "every photo of the plan";
}

TEST_F(CommitDialogsTest, EveryWayOutOfAnyStepGivesNoConsent) {
  enum class Out { escape, cancel };
  const struct {
    const char* name;
    int confirmedSteps;  // steps confirmed before the way out
    Out out;
  } cases[] = {
      {"Escape at no room", 0, Out::escape},        {"Cancel at no room", 0, Out::cancel},
      {"Escape at step 1", 1, Out::escape},         {"Cancel at step 1", 1, Out::cancel},
      {"Escape at the final step", 2, Out::escape}, {"Cancel at the final step", 2, Out::cancel},
  };
  const QStringList dialogs{"offDrive.noRoom", "offDrive.step1", "offDrive.step2"};
  const QStringList confirms{"offDrive.noRoom.delete", "offDrive.step1.continue"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto asking = confirmPermanentDeleteOffDrive(page(), planOf({7}));
    // With confirmedSteps 1 the loop clicks confirms[0], and dialogs[1] must then be standing;
    // with 0 nothing is clicked and the first dialog is left at once.
    for (int step = 0; step < c.confirmedSteps; ++step) click(confirms.at(step));
    const QString at = dialogs.at(c.confirmedSteps);
    ASSERT_NE(dialog(at), nullptr);
    // Ticking the box enables Delete, so this checks that even a fully prepared final step gives
    // no consent when it is left.
    if (c.confirmedSteps == 2) QTest::mouseClick(navigator().topEntry()->findChild<QCheckBox*>(), Qt::LeftButton);
    if (c.out == Out::escape) {
      key(Qt::Key_Escape);
    } else {
      click(at + ".cancel");
    }
    EXPECT_EQ(awaitTask(std::move(asking)), std::nullopt);
    EXPECT_EQ(navigator().depth(), 1) << "no further dialog";
  }
}

TEST_F(CommitDialogsTest, SkipCopyChainAndTheEmptyPlan) {
  {
    auto asking = confirmSkipCopyOffDrive(page(), planOf({4}));
    ASSERT_NE(dialog("offDrive.skipCopy"), nullptr);
    // Key_Enter is the keypad's key, where the other chain tries Key_Return. The click after it
    // finds its button only if the dialog is still there.
    key(Qt::Key_Enter);
    click("offDrive.skipCopy.continue");
    ASSERT_NE(dialog("offDrive.step2"), nullptr);
    // One photo takes the singular wording, against "these photos" for the plan of three.
    EXPECT_EQ(navigator().topEntry()->findChild<QCheckBox*>()->text(),
              "I understand this photo will be gone for good.");
    QTest::mouseClick(navigator().topEntry()->findChild<QCheckBox*>(), Qt::LeftButton);
    click("offDrive.step2.delete");
    EXPECT_EQ(awaitTask(std::move(asking)), (PermanentDeleteConsent{4}));
  }
  {
    auto skip = confirmSkipCopyOffDrive(page(), OffDriveSpacePlan());
    auto noRoom = confirmPermanentDeleteOffDrive(page(), OffDriveSpacePlan());
    EXPECT_EQ(navigator().depth(), 1) << "no dialog for an empty plan";
    EXPECT_EQ(awaitTask(std::move(skip)), std::nullopt);
    EXPECT_EQ(awaitTask(std::move(noRoom)), std::nullopt);
  }
}

TEST_F(CommitDialogsTest, ALeftScreenEndsTheChain) {
  auto* pushed = new QWidget;
  auto pageTask = navigator().push<bool>(pushed);
  // Asked from the pushed page, not the root one, so that its screen can be closed while a dialog
  // stands above it.
  auto asking = confirmPermanentDeleteOffDrive(pushed, planOf({1}));
  ASSERT_NE(dialog("offDrive.noRoom"), nullptr);
  click("offDrive.noRoom.delete");
  ASSERT_NE(dialog("offDrive.step1"), nullptr);
  navigator().close(pushed);  // the screen is left under the dialog
  processPostedEvents();
  EXPECT_EQ(awaitTask(std::move(asking)), std::nullopt);
  // Depth 1 means that both the pushed page and the dialog over it are gone.
  EXPECT_EQ(navigator().depth(), 1);
}

// ---- the space-freed explanation ----

class SpaceFreedTest : public CommitDialogsTest {
 protected:
  // The preference lives in the process's store: every case starts without it.
  SpaceFreedTest() {
    awaitTask(Preferences::batch([](PreferencesStore& store) { store.remove(kSpaceFreedSeenKey); }));
  }

  // Shows the explanations of `kinds`, answering each dialog with OK; the bodies shown.
  QStringList explain(QList<DeleteKind> kinds, bool& shown) {
    auto showing = showSpaceFreedDialogOnce(page(), kinds, settings);
    QStringList bodies;
    // At most ten dialogs are answered, so one that kept coming back would fail a test instead of
    // hanging it.
    for (int guard = 0; guard < 10; ++guard) {
      processPostedEvents();
      // The next dialog may need more than one round of events. This waits up to 50 * 5 ms = 250
      // ms, and stops early when a dialog stands or the task is done.
      for (int turn = 0; turn < 50 && navigator().depth() == 1 && !showing.isReady(); ++turn) {
        QTest::qWait(5);
      }
      if (navigator().depth() == 1) break;
      bodies.append(navigator().topEntry()->findChildren<QLabel*>().at(1)->text());
      click("spaceFreed.ok");
    }
    shown = awaitTask(std::move(showing));
    return bodies;
  }
  QStringList seen() {
    return awaitTask(
        Preferences::batch([](PreferencesStore& store) { return store.value(kSpaceFreedSeenKey).toStringList(); }));
  }

  testing::FakeSettingsService settings;
};

TEST_F(SpaceFreedTest, EachVariantIsExplainedOnceAndPermanentNeedsNone) {
  // Starts as true so that the false expected below must have been written by explain().
  bool shown = true;
  EXPECT_TRUE(explain({DeleteKind::permanent}, shown).isEmpty());
  EXPECT_FALSE(shown);
  EXPECT_TRUE(explain({}, shown).isEmpty());

  // The repeated tovrinTrash must not bring a third dialog; its variant is stored as
  // "desktopFolder".
  const QStringList first = explain({DeleteKind::tovrinTrash, DeleteKind::systemTrash, DeleteKind::tovrinTrash}, shown);
  EXPECT_TRUE(shown);
  ASSERT_EQ(first.size(), 2);
  EXPECT_EQ(first.at(0),
            "Deleted photos stay in Tovrin’s Trash for 30 days, then they’re removed and the space is freed. "
            "To free it sooner, open Trash and empty it.");
  EXPECT_TRUE(first.at(1).startsWith("Photos deleted from a folder go to the Trash"));
  EXPECT_EQ(seen(), (QStringList{"desktopFolder", "systemTrash"}));

  EXPECT_TRUE(explain({DeleteKind::systemTrash, DeleteKind::tovrinTrash}, shown).isEmpty()) << "never again";
  EXPECT_FALSE(shown);
  // A variant not yet seen is still explained after others have been stored, so the memory is kept
  // per variant.
  const QStringList library = explain({DeleteKind::appleLibrary}, shown);
  ASSERT_EQ(library.size(), 1);
  EXPECT_TRUE(
      library.first().startsWith("Photos deleted from your Pictures folder wait in the Trash of your file manager."));
}

TEST_F(SpaceFreedTest, WithoutAutomaticEmptyingTheTextNamesNoDays) {
  AppSettings never;
  never.autoEmptyTrashDays = 0;
  // Awaited before the dialog is asked for, since its text is built from the saved number of days;
  // 0 stands for no automatic emptying.
  awaitTask(settings.save(never));
  bool shown = false;
  const QStringList bodies = explain({DeleteKind::tovrinTrash}, shown);
  ASSERT_EQ(bodies.size(), 1);
  EXPECT_TRUE(bodies.first().startsWith("Deleted photos stay in Tovrin’s Trash until you empty it."))
      << bodies.first().toStdString();
}

}  // namespace
}  // namespace tovrin::app
