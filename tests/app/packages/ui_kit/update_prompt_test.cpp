// The update dialog and the download address, driven offscreen with QTest.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "packages/ui_kit/update_prompt.h"
#include "shown_view.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::processPostedEvents;
using testing::ShownView;

// The tests run the update dialog as a task: showUpdatePromptDialog() puts the dialog over the
// ShownView's window, the test clicks or presses a key, and awaitTask() then runs the task to its
// end. The outcome is read from the addresses the opener recorded and from the snackbar's text.
// The dialog has to be dismissed before the task is awaited, as the task ends with it. The
// ShownView must outlive the task, because its opener writes into it. Message text and the address
// check are also tested without a dialog.
UpdateDialogStrings testStrings() { return testing::testDialogStrings(); }

UpdateRelease releaseOf(const QString& latest, std::optional<QString> url = std::nullopt,
                        std::optional<QString> notes = std::nullopt) {
  return UpdateRelease{latest, std::move(url), std::move(notes)};
}

TEST(UpdatePromptTest, MessageWithAndWithoutNotes) {
  const auto strings = testStrings();
  EXPECT_EQ(UpdatePromptDialog::messageFor(QStringLiteral("Tovrin"), releaseOf(QStringLiteral("9.0.0")), strings),
            QStringLiteral("Tovrin 9.0.0 is ready."));
  EXPECT_EQ(UpdatePromptDialog::messageFor(QStringLiteral("Tovrin"),
                                           releaseOf(QStringLiteral("9.0.0"), std::nullopt, QStringLiteral("Faster.")),
                                           strings),
            QStringLiteral("Tovrin 9.0.0 is ready.\n\nFaster."));
}

TEST(UpdatePromptTest, DialogShowsTextsAndClosesByEscapeOrClickOutside) {
  enum class CloseBy { later, escape, clickOutside };
  // Each way of closing gets a new window, so no dialog, snackbar or recorded address carries over
  // from the pass before.
  for (const CloseBy closeBy : {CloseBy::later, CloseBy::escape, CloseBy::clickOutside}) {
    ShownView screen;
    // The release has a valid https address, so an empty list at the end shows that closing the
    // dialog opens nothing, not that there was nothing to open.
    auto showing = showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"),
                                          releaseOf(QStringLiteral("9.0.0"), QStringLiteral("https://example.org/t")),
                                          testStrings(), screen.recordingOpener());
    // The dialog is there as soon as the call returns: the task runs up to the point where it
    // waits for the user before anything awaits it.
    UpdatePromptDialog* dialog = screen.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->geometry(), screen.window->rect());  // a barrier over the whole window
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("updateDialogTitle"))->text(), QStringLiteral("Update available"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("updateDialogMessage"))->text(),
              QStringLiteral("Tovrin 9.0.0 is ready."));
    auto* later = dialog->findChild<QPushButton*>(QStringLiteral("updateDialogLater"));
    auto* updateNow = dialog->findChild<QPushButton*>(QStringLiteral("updateDialogUpdateNow"));
    EXPECT_TRUE(later->isFlat());
    EXPECT_TRUE(updateNow->isDefault());
    EXPECT_LT(later->x(), updateNow->x());
    switch (closeBy) {
      case CloseBy::later:
        QTest::mouseClick(later, Qt::LeftButton);
        break;
      case CloseBy::escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
      case CloseBy::clickOutside:
        // The dialog covers the whole window, so a click outside the card still lands on the
        // dialog, here close to its corner.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        break;
    }
    awaitTask(std::move(showing));
    // Posted events run first, so that a dialog whose deletion was left to the event loop is gone
    // before the lookup.
    processPostedEvents();
    EXPECT_EQ(screen.dialog(), nullptr);
    EXPECT_TRUE(screen.opened.isEmpty());
    EXPECT_TRUE(screen.snackbarText().isEmpty());
  }
}

TEST(UpdatePromptTest, ClickInsideTheCardKeepsTheDialog) {
  ShownView screen;
  auto showing = showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"), releaseOf(QStringLiteral("9.0.0")),
                                        testStrings(), screen.recordingOpener());
  UpdatePromptDialog* dialog = screen.dialog();
  auto* card = dialog->findChild<QWidget*>(QStringLiteral("updateDialogCard"));
  // The click is sent to the dialog at a point two pixels inside the card, so the dialog itself
  // has to tell the card from the barrier. The card's geometry is in its parent's coordinates,
  // which match the dialog's when the card is its direct child.
  QTest::mouseClick(dialog, Qt::LeftButton, {}, card->geometry().topLeft() + QPoint(2, 2));
  processPostedEvents();
  EXPECT_NE(screen.dialog(), nullptr);
  // The dialog is still open, and the task would not finish without this.
  QTest::keyClick(dialog, Qt::Key_Escape);
  awaitTask(std::move(showing));
}

// One download address and what pressing the update button must lead to. Both opens and
// showsFailure are set when the address is handed over but the opener turns it down.
struct DownloadCase {
  const char* name;
  std::optional<QString> url;
  bool openerAnswers;
  bool opens;         // the opener is asked
  bool showsFailure;  // the link-failure snackbar appears
};

// An address reaches the opener only if it parses, uses https and names a host. Everything else, a
// missing address included, is answered with the failure snackbar and leaves the opener unasked.
TEST(UpdatePromptTest, UpdateNowOpensOnlyHttpsAddresses) {
  const DownloadCase cases[] = {
      {"https", QStringLiteral("https://example.org/tovrin.tar.xz"), true, true, false},
      {"https declined", QStringLiteral("https://example.org/tovrin.tar.xz"), false, true, true},
      {"no url", std::nullopt, true, false, true},
      {"http", QStringLiteral("http://example.org/tovrin.tar.xz"), true, false, true},
      {"file", QStringLiteral("file:///usr/bin/xterm"), true, false, true},
      {"custom scheme", QStringLiteral("tovrin-helper://run"), true, false, true},
      {"unparsable", QStringLiteral("https://exa mple.org/%zz"), true, false, true},
      {"https without host", QStringLiteral("https:///path"), true, false, true},
  };
  for (const auto& c : cases) {
    ShownView screen;
    auto showing = showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"), releaseOf(QStringLiteral("9.0.0"), c.url),
                                          testStrings(), screen.recordingOpener(c.openerAnswers));
    QTest::mouseClick(screen.dialog()->findChild<QPushButton*>(QStringLiteral("updateDialogUpdateNow")),
                      Qt::LeftButton);
    awaitTask(std::move(showing));
    EXPECT_EQ(screen.opened.size(), c.opens ? 1 : 0) << c.name;
    // A wrong count is already reported above; the check for an empty list keeps first() from
    // being called without an element.
    if (c.opens && !screen.opened.isEmpty()) {
      EXPECT_EQ(screen.opened.first(), QUrl(*c.url)) << c.name;
    }
    EXPECT_EQ(screen.snackbarText(), c.showsFailure ? QStringLiteral("Could not open the download link.") : QString())
        << c.name;
  }
}

TEST(UpdatePromptTest, NoSnackbarWhenTheViewIsGone) {
  ShownView screen;
  // The QPointer turns null when the view is deleted, which is how openDownloadUrl() learns that
  // the view is gone. The plain pointer in screen is not cleared and is not read again until it
  // gets a new widget.
  QPointer<QWidget> view = screen.view;
  delete screen.view;
  // No address means the failure path, which would normally show the snackbar, so its absence
  // comes from the missing view.
  awaitTask(openDownloadUrl(view, std::nullopt, QStringLiteral("failed"), screen.recordingOpener()));
  EXPECT_TRUE(screen.snackbarText().isEmpty());

  screen.view = new QWidget(screen.window.get());
  // A view that still exists but is hidden counts as gone too.
  screen.view->hide();
  awaitTask(openDownloadUrl(screen.view, std::nullopt, QStringLiteral("failed"), screen.recordingOpener()));
  EXPECT_TRUE(screen.snackbarText().isEmpty());
}

TEST(UpdatePromptTest, ClosingTheWindowEndsTheDialogTask) {
  ShownView screen;
  auto showing = showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"), releaseOf(QStringLiteral("9.0.0")),
                                        testStrings(), screen.recordingOpener());
  // Deleting the window takes the open dialog with it, and the waiting task must then end without
  // an exception and without opening anything. From here on snackbarText() cannot be called, as it
  // reads through the window.
  screen.window.reset();
  EXPECT_NO_THROW(awaitTask(std::move(showing)));
  EXPECT_TRUE(screen.opened.isEmpty());
}

}  // namespace
}  // namespace tovrin::app
