// Dialogs and sheets over a page: what Escape, the scrim and the content's buttons answer,
// that Tab stays on the card and that the page below gets no click while one stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::processPostedEvents;

// A control that keeps Escape for itself, as an open drop-down does.
class EscapeTaker final : public QWidget {
 public:
  EscapeTaker() { setFocusPolicy(Qt::StrongFocus); }

 protected:
  // Accepting Escape ends its way up through the parents, so the dialog around this control does
  // not see it. Other keys go to the base class, which passes them on.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

// The root page with one button, in a shown navigator; and a dialog's content with two
// buttons answering "yes" and "no".
struct DialogWindow {
  DialogWindow() {
    auto* page = new QWidget;
    pageButton = new QPushButton(QStringLiteral("Scan"), page);
    pageButton->setGeometry(10, 10, 120, 40);
    // The slot holds a pointer to this object, so a DialogWindow must stay where it was
    // constructed.
    QObject::connect(pageButton, &QPushButton::clicked, [this] { ++pageClicks; });
    navigator = std::make_unique<Navigator>(page);
    navigator->resize(800, 600);
    navigator->show();
    navigator->activateWindow();
    // Key events go to the focus widget, and Qt has none until the window is active. EXPECT is
    // used because gtest's ASSERT macros can't stand in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
  }

  // Builds the card without a parent. The extra widget comes before the buttons; without one, yes
  // is the first control that can take the focus.
  QWidget* content(QWidget* extra = nullptr) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Empty Trash?")));
    if (extra != nullptr) layout->addWidget(extra);
    for (const QString& answer : {QStringLiteral("yes"), QStringLiteral("no")}) {
      auto* button = new QPushButton(answer);
      button->setObjectName(answer);
      // answerEntry finds the dialog from the button inside it, so the content needs no handle to
      // the dialog it is shown in.
      QObject::connect(button, &QPushButton::clicked, button, [button, answer] { answerEntry(button, answer); });
      layout->addWidget(button);
    }
    return content;
  }

  // A click at `point` of the window, delivered as the window system would: to the widget
  // standing there.
  void clickAt(QPoint point) const { QTest::mouseClick(navigator->windowHandle(), Qt::LeftButton, {}, point); }

  std::unique_ptr<Navigator> navigator;
  QPushButton* pageButton = nullptr;
  int pageClicks = 0;
};

enum class Gesture { escape, scrimClick, answerYes };

void perform(DialogWindow& window, Gesture gesture) {
  switch (gesture) {
    case Gesture::escape:
      // Sent to the focused widget rather than to the dialog, so that a control inside can take
      // the key first.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      break;
    case Gesture::scrimClick:
      window.clickAt(QPoint(5, 5));  // a corner of the window, outside the card
      break;
    case Gesture::answerYes:
      QTest::mouseClick(window.navigator->findChild<QPushButton*>(QStringLiteral("yes")), Qt::LeftButton);
      break;
  }
}

TEST(DialogsTest, EscapeAndTheScrimAnswerNoneUnlessNotDismissibleOrEscapeIsTaken) {
  // A dialog that isn't dismissible ignores Escape and the scrim but can still be closed by its
  // buttons, which is why the last case has dismissible off and closes.
  const struct {
    const char* name;
    Overlay::Placement placement;
    bool dismissible;
    bool escapeTaken;
    Gesture gesture;
    bool closes;
    std::optional<QString> answer;
  } cases[] = {
      {"dialog, Escape", Overlay::Placement::centred, true, false, Gesture::escape, true, std::nullopt},
      {"dialog, scrim", Overlay::Placement::centred, true, false, Gesture::scrimClick, true, std::nullopt},
      {"sheet, Escape", Overlay::Placement::bottom, true, false, Gesture::escape, true, std::nullopt},
      {"sheet, scrim", Overlay::Placement::bottom, true, false, Gesture::scrimClick, true, std::nullopt},
      {"not dismissible, Escape", Overlay::Placement::centred, false, false, Gesture::escape, false, std::nullopt},
      {"not dismissible, scrim", Overlay::Placement::bottom, false, false, Gesture::scrimClick, false, std::nullopt},
      {"Escape taken inside", Overlay::Placement::centred, true, true, Gesture::escape, false, std::nullopt},
      {"a button answers", Overlay::Placement::centred, false, false, Gesture::answerYes, true, QStringLiteral("yes")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWindow window;
    QWidget* taker = c.escapeTaken ? new EscapeTaker : nullptr;
    QWidget* content = window.content(taker);
    // Created before the dialog opens, as the gesture may destroy the content; afterwards the
    // guard can still be asked, the bare pointer can't.
    const MountedGuard open(content);
    OverlayOptions options;
    options.dismissible = c.dismissible;
    // A QCoro task starts running at once, so the dialog is up before the gesture and not just
    // when the answer is awaited.
    QCoro::Task<std::optional<QString>> answer = c.placement == Overlay::Placement::centred
                                                     ? showDialog<QString>(window.pageButton, content, options)
                                                     : showSheet<QString>(window.pageButton, content, options);
    if (taker != nullptr) taker->setFocus();
    perform(window, c.gesture);
    processPostedEvents();
    EXPECT_EQ(!open, c.closes);
    if (c.closes) {
      EXPECT_EQ(awaitTask(std::move(answer)), c.answer);
    } else {
      EXPECT_FALSE(answer.isReady());
      answerEntry(content);  // the opener closes it
      EXPECT_EQ(awaitTask(std::move(answer)), std::nullopt);
    }
    // Holds on both ways out: the page is on top again after the dialog is gone.
    EXPECT_TRUE(window.navigator->isCurrent(window.pageButton));
  }
}

TEST(DialogsTest, TabAndBacktabStayOnTheCard) {
  DialogWindow window;
  QWidget* content = window.content();
  auto answer = showDialog<QString>(window.pageButton, content);
  auto* yes = content->findChild<QPushButton*>(QStringLiteral("yes"));
  auto* no = content->findChild<QPushButton*>(QStringLiteral("no"));
  EXPECT_EQ(QApplication::focusWidget(), yes) << "the first control takes the focus";

  // Two controls make a ring: four Tabs from yes end on yes again, and the first Backtab wraps
  // round to no. The page's button does not appear in it.
  const QWidget* expected[] = {no, yes, no, yes};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), no);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), yes);
}

TEST(DialogsTest, ThePageBelowGetsNoClickWhileADialogStands) {
  DialogWindow window;
  // The button's rectangle starts at 10,10 and measures 120 by 40, so this is 69,29, which lies on
  // the scrim above a sheet at the bottom. The first click proves that page and window coordinates
  // agree here.
  const QPoint onPageButton = window.pageButton->geometry().center();
  window.clickAt(onPageButton);
  ASSERT_EQ(window.pageClicks, 1) << "the click reaches the page without a dialog";

  OverlayOptions options;
  // Otherwise the click on the scrim would close the sheet and the answer below would be none.
  options.dismissible = false;
  auto answer = showSheet<QString>(window.pageButton, window.content(), options);
  window.clickAt(onPageButton);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // presses the card's focused button, not the page's
  // Space on the page's button would have made this 2.
  EXPECT_EQ(window.pageClicks, 1);
  EXPECT_EQ(awaitTask(std::move(answer)), QStringLiteral("yes"));
}

TEST(DialogsTest, ADestroyedDialogOrALeftPageAnswersNone) {
  DialogWindow window;
  auto* page = new QWidget;
  auto pageAnswer = window.navigator->push<int>(page);

  QWidget* first = window.content();
  auto destroyed = showDialog<QString>(page, first);
  // Destroying the content ends its dialog without an answer but leaves the page in place.
  delete first;
  EXPECT_EQ(awaitTask(std::move(destroyed)), std::nullopt);
  EXPECT_TRUE(window.navigator->isCurrent(page));

  auto left = showDialog<QString>(page, window.content());
  // Closing the page also ends the dialog above it, so both tasks finish without an answer.
  window.navigator->close(page);
  EXPECT_EQ(awaitTask(std::move(left)), std::nullopt);
  EXPECT_EQ(awaitTask(std::move(pageAnswer)), std::nullopt);
}

TEST(DialogsTest, AConfirmationIsYesOnlyForItsConfirmButton) {
  const struct {
    const char* name;
    std::function<void(DialogWindow&)> answer;
    bool expected;
  } cases[] = {
      {"confirm",
       [](DialogWindow& w) {
         QTest::mouseClick(w.navigator->findChild<QWidget*>("trash.emptyDialog.confirm"), Qt::LeftButton);
       },
       true},
      {"cancel",
       [](DialogWindow& w) {
         QTest::mouseClick(w.navigator->findChild<QWidget*>("trash.emptyDialog.cancel"), Qt::LeftButton);
       },
       false},
      {"Escape", [](DialogWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWindow window;
    // confirm gives a plain bool, so Cancel and a dismissal without an answer both come back as
    // false. The button names are objectName plus .confirm and .cancel.
    QCoro::Task<bool> confirmed = confirm(window.pageButton, {.title = QStringLiteral("Empty Trash?"),
                                                              .body = QStringLiteral("This can't be undone."),
                                                              .confirmLabel = QStringLiteral("Empty Trash"),
                                                              .cancelLabel = QStringLiteral("Cancel"),
                                                              .objectName = QStringLiteral("trash.emptyDialog"),
                                                              .destructive = true});
    // Stops here if the dialog is not up, before the case clicks on a null widget.
    ASSERT_NE(window.navigator->findChild<QWidget*>(QStringLiteral("trash.emptyDialog")), nullptr);
    c.answer(window);
    EXPECT_EQ(awaitTask(std::move(confirmed)), c.expected);
  }
}

TEST(DialogsTest, ADialogNeedsANavigator) {
  QWidget alone;
  auto* content = new QWidget;
  // The widget has no navigator above it, so the error comes out of the awaited task. The content
  // is not taken over, which leaves deleting it to the caller.
  EXPECT_THROW(awaitTask(showDialog<bool>(&alone, content)), NoNavigatorError);
  delete content;
}

}  // namespace
}  // namespace tovrin::app
