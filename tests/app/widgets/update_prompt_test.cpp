// The update dialog and the download address, driven offscreen with QTest.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>
#include <QLabel>
#include <QTest>

#include "app/packages/ui_kit/shown_view.h"
#include "packages/ui_kit/kit_button.h"
#include "support/await_task.h"
#include "widgets/update_prompt.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::processPostedEvents;
using testing::ShownView;

using testing::OpenerAnswer;

// Drives the update dialog as a user would and checks what became of the download address.
// showUpdatePromptDialog returns a task that has already run up to the open dialog, so a test
// first finds the dialog, sends it a click or a key, and only then hands the task to awaitTask,
// which runs it to its end. The results are read from the ShownView: the addresses its recording
// opener was asked for and the snackbar's text. The last three tests take the view or the window
// away, two of them calling openDownloadUrl without a dialog.
UpdateDialogStrings testStrings() { return testing::testDialogStrings(); }

// An opener whose answer comes after a turn of the event loop in which the view was hidden.
QCoro::Task<bool> hideThenDecline(QWidget* view) {
  // Even a zero sleep resumes through the event loop, so the caller is already suspended on this
  // answer when the view is hidden.
  QCoro::Task<> turning = QCoro::sleepFor(std::chrono::milliseconds(0));
  co_await turning;
  view->hide();
  co_return false;
}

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
  for (const CloseBy closeBy : {CloseBy::later, CloseBy::escape, CloseBy::clickOutside}) {
    ShownView screen;
    // The release carries an https address that could be opened, so an empty `opened` at the end
    // shows that none of the three ways of closing counts as a yes.
    auto showing = showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"),
                                          releaseOf(QStringLiteral("9.0.0"), QStringLiteral("https://example.org/t")),
                                          testStrings(), screen.recordingOpener());
    UpdatePromptDialog* dialog = screen.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->geometry(), screen.window->rect());  // a barrier over the whole window
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("alertDialog.title"))->text(),
              QStringLiteral("Update available"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("alertDialog.body"))->text(),
              QStringLiteral("Tovrin 9.0.0 is ready."));
    auto* later = dialog->findChild<KitButton*>(QStringLiteral("updateDialogLater"));
    auto* updateNow = dialog->findChild<KitButton*>(QStringLiteral("updateDialogUpdateNow"));
    EXPECT_EQ(later->kind(), ButtonKind::text);
    EXPECT_EQ(updateNow->kind(), ButtonKind::filled);
    EXPECT_EQ(dialog->focusWidget(), updateNow) << "the focus waits on Update now";
    EXPECT_LT(later->x(), updateNow->x());
    switch (closeBy) {
      case CloseBy::later:
        QTest::mouseClick(later, Qt::LeftButton);
        break;
      case CloseBy::escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
      case CloseBy::clickOutside:
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        break;
    }
    awaitTask(std::move(showing));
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
  // The click goes to the dialog widget, not to the card, at a point 2 pixels inside the card's
  // corner, so the dialog has to tell inside from outside by position.
  QTest::mouseClick(dialog, Qt::LeftButton, {}, card->geometry().topLeft() + QPoint(2, 2));
  processPostedEvents();
  EXPECT_NE(screen.dialog(), nullptr);
  // The dialog is still waiting for an answer here; the Escape gives the task a way to end.
  QTest::keyClick(dialog, Qt::Key_Escape);
  awaitTask(std::move(showing));
}

// One row of the table below. The flags are separate because an opener that is asked can fail in
// two ways: declining brings the snackbar, while throwing brings none and passes the exception on.
struct DownloadCase {
  const char* name;
  std::optional<QString> url;
  OpenerAnswer answer;
  bool opens;         // the opener is asked
  bool showsFailure;  // the link-failure snackbar appears
  bool throws;        // the opener's failure reaches the caller
};

TEST(UpdatePromptTest, UpdateNowOpensOnlyHttpsAddressesAndTellsWhenNothingTookThem) {
  const QString https = QStringLiteral("https://example.org/tovrin.tar.xz");
  // The rejected rows use an opener that would accept, so their failure has to come from the
  // address and not from the opener. The "http" row, for instance, expects no entry in `opened`
  // and the failure text in the snackbar.
  const DownloadCase cases[] = {
      {"https opened", https, OpenerAnswer::opens, true, false, false},
      {"https nothing took", https, OpenerAnswer::declines, true, true, false},
      {"https the opener throws", https, OpenerAnswer::throws, true, false, true},
      {"no url", std::nullopt, OpenerAnswer::opens, false, true, false},
      {"http", QStringLiteral("http://example.org/tovrin.tar.xz"), OpenerAnswer::opens, false, true, false},
      {"file", QStringLiteral("file:///usr/bin/xterm"), OpenerAnswer::opens, false, true, false},
      {"custom scheme", QStringLiteral("tovrin-helper://run"), OpenerAnswer::opens, false, true, false},
      {"unparsable", QStringLiteral("https://exa mple.org/%zz"), OpenerAnswer::opens, false, true, false},
      {"https without host", QStringLiteral("https:///path"), OpenerAnswer::opens, false, true, false},
  };
  for (const auto& c : cases) {
    ShownView screen;
    auto showing =
        showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"), releaseOf(QStringLiteral("9.0.0"), c.url),
                               testStrings(), screen.recordingOpener(c.answer));
    QTest::mouseClick(screen.dialog()->findChild<KitButton*>(QStringLiteral("updateDialogUpdateNow")), Qt::LeftButton);
    if (c.throws) {
      EXPECT_THROW(awaitTask(std::move(showing)), std::runtime_error) << c.name;
    } else {
      EXPECT_NO_THROW(awaitTask(std::move(showing))) << c.name;
    }
    EXPECT_EQ(screen.opened.size(), c.opens ? 1 : 0) << c.name;
    if (c.opens && !screen.opened.isEmpty()) {
      EXPECT_EQ(screen.opened.first(), QUrl(*c.url)) << c.name;
    }
    EXPECT_EQ(screen.snackbarText(), c.showsFailure ? QStringLiteral("Could not open the download link.") : QString())
        << c.name;
  }
}

TEST(UpdatePromptTest, AnAnswerComingAfterTheViewWasHiddenShowsNothing) {
  ShownView screen;
  QWidget* view = screen.view;
  // The lambda isn't a coroutine itself: it returns the task of hideThenDecline, whose frame keeps
  // its own copy of the pointer, so nothing depends on the lambda's capture once it has returned.
  const UrlOpener hidingOpener = [view](QUrl) -> QCoro::Task<bool> { return hideThenDecline(view); };
  awaitTask(openDownloadUrl(view, QStringLiteral("https://example.org/t"), QStringLiteral("failed"), hidingOpener));
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(screen.snackbarText().isEmpty());
}

TEST(UpdatePromptTest, NoSnackbarWhenTheViewIsGone) {
  ShownView screen;
  // The QPointer turns null when the widget is deleted, so openDownloadUrl gets a null view.
  // screen.view keeps the old address until it is set again below and must not be dereferenced in
  // between.
  QPointer<QWidget> view = screen.view;
  delete screen.view;
  awaitTask(openDownloadUrl(view, std::nullopt, QStringLiteral("failed"), screen.recordingOpener()));
  EXPECT_TRUE(screen.snackbarText().isEmpty());

  // Now the view exists but is hidden. The window owns the new widget and deletes it with its
  // other children.
  screen.view = new QWidget(screen.window.get());
  screen.view->hide();
  awaitTask(openDownloadUrl(screen.view, std::nullopt, QStringLiteral("failed"), screen.recordingOpener()));
  EXPECT_TRUE(screen.snackbarText().isEmpty());
}

TEST(UpdatePromptTest, ClosingTheWindowEndsTheDialogTask) {
  ShownView screen;
  auto showing = showUpdatePromptDialog(screen.view, QStringLiteral("Tovrin"), releaseOf(QStringLiteral("9.0.0")),
                                        testStrings(), screen.recordingOpener());
  // Destroying the window takes the dialog with it while the task still waits for an answer; the
  // task must end without an exception and without asking the opener.
  screen.window.reset();
  EXPECT_NO_THROW(awaitTask(std::move(showing)));
  EXPECT_TRUE(screen.opened.isEmpty());
}

}  // namespace
}  // namespace tovrin::app
