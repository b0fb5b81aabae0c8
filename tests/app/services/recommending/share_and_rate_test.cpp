// Rating through the store addresses in order, with a scripted opener and fake desktop programs,
// and the share dialog driven offscreen: copy, e-mail (through a fake xdg-open), and where it
// stands.
#include "services/recommending/share_and_rate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "l10n/lookup.h"
#include "services/system/link_opener.h"
#include "support/await_task.h"
#include "support/fake_program_on_path.h"
#include "utils/app_locale.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// The two ways an address can fail are kept apart, since an opener may either answer false or
// throw, and rateApp has to go on to the next address after both.
enum class Answer { opens, declines, throws };

// An opener that records the addresses it is asked to open and answers by their scheme;
// schemes it is not given are declined.
struct ScriptedOpener {
  QMap<QString, Answer> answers;
  QList<QUrl> asked;

  // The returned opener captures this, so the ScriptedOpener must outlive each call made through
  // it.
  UrlOpener opener() {
    return [this](QUrl url) { return answer(std::move(url)); };
  }
  QCoro::Task<bool> answer(QUrl url) {
    // Recorded before the answer is chosen, so an address whose opening throws still shows up in
    // the asked list.
    asked.append(url);
    const Answer answer = answers.value(url.scheme(), Answer::declines);
    if (answer == Answer::throws) throw std::runtime_error("the desktop failed");
    co_return answer == Answer::opens;
  }
};

TEST(RateAppTest, AddressesInOrderUntilOneOpensElseTheLastIsNamed) {
  const std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations({"en", "", ""});
  const QList<QUrl> mac = rateStoreUris(RateStore::macAppStore);
  const QList<QUrl> apple = rateStoreUris(RateStore::appStore);
  const QList<QUrl> play = rateStoreUris(RateStore::googlePlay);
  ASSERT_EQ(mac.size(), 2);
  ASSERT_EQ(apple.size(), 1);
  EXPECT_EQ(mac[0].scheme(), QLatin1String("macappstore"));
  EXPECT_EQ(mac[1].scheme(), QLatin1String("https"));
  // When nothing opens, the message names the last address tried. For the Mac store that is the
  // https one, which a person can type into a browser, not the macappstore one.
  const QString macNamed = QStringLiteral("Couldn’t open ") + mac[1].toString();
  const struct {
    const char* name;
    RateStore store;
    QMap<QString, Answer> answers;
    QList<QUrl> asked;
    QString message;
  } cases[] = {
      {"the store scheme is not handled, the web address opens",
       RateStore::macAppStore,
       {{"https", Answer::opens}},
       {mac[0], mac[1]},
       {}},
      {"the store scheme throws, the web address opens",
       RateStore::macAppStore,
       {{"macappstore", Answer::throws}, {"https", Answer::opens}},
       {mac[0], mac[1]},
       {}},
      {"the store scheme opens: the web is not tried",
       RateStore::googlePlay,
       {{"market", Answer::opens}, {"https", Answer::opens}},
       {play[0]},
       {}},
      {"neither handled: the web address is named", RateStore::macAppStore, {}, {mac[0], mac[1]}, macNamed},
      {"both throw: the web address is named",
       RateStore::macAppStore,
       {{"macappstore", Answer::throws}, {"https", Answer::throws}},
       {mac[0], mac[1]},
       macNamed},
      {"one address, opened once", RateStore::appStore, {{"https", Answer::opens}}, {apple[0]}, {}},
      {"one address not handled is named",
       RateStore::appStore,
       {},
       {apple[0]},
       QStringLiteral("Couldn’t open ") + apple[0].toString()},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh opener, so the asked list starts empty and its order and length can
    // be compared exactly.
    ScriptedOpener desktop{c.answers, {}};
    QStringList messages;
    // An exception from the opener must end inside rateApp. If it escaped, the second address
    // would not be tried and no message would be shown.
    EXPECT_NO_THROW(awaitTask(rateApp(english, c.store, desktop.opener(), [&](const QString& message) {
      messages.append(message);
    }))) << c.name;
    EXPECT_EQ(desktop.asked, c.asked) << c.name;
    // An empty expected message means that no message was reported at all; otherwise exactly one
    // must have been.
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
  }
}

TEST(RateAppTest, TheDesktopsOpenerMovesPastAStoreSchemeNothingHandles) {
  // A desktop with a browser and no store program: xdg-open starts for any link, so only the
  // handler lookup can tell that the store's own address would open nothing.
  testing::FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  // The script compares the third argument, so it names a browser for https and prints nothing for
  // other schemes. It exits with 0 either way, which means the missing handler can be seen only
  // from the empty output.
  xdgMime.install("[ \"$3\" = x-scheme-handler/https ] && echo firefox.desktop\nexit 0\n");
  testing::FakeProgramOnPath xdgOpen(QStringLiteral("xdg-open"));
  const QString record = xdgOpen.file(QStringLiteral("opened"));
  xdgOpen.install(testing::FakeProgramOnPath::recordingScript(record));
  const std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations({"en", "", ""});
  QStringList messages;
  awaitTask(rateApp(
      english, RateStore::macAppStore, [](QUrl url) { return openLinkOnDesktop(std::move(url)); },
      [&](const QString& message) { messages.append(message); }));
  // The whole record must be the one https address. Had the store's own address been handed to
  // xdg-open, it would appear here first, and the fake would have accepted it.
  EXPECT_EQ(testing::FakeProgramOnPath::recordedArguments(record),
            QStringList{rateStoreUris(RateStore::macAppStore)[1].toString(QUrl::FullyEncoded)});
  EXPECT_TRUE(messages.isEmpty());
}

TEST(RateAppTest, StoreOfEachChannelAndItsSubtitle) {
  const auto english = lookupAppLocalizations({"en", "", ""});
  // Channels without a store give nullopt, and passing that on to rateStoreSubtitle gives no
  // subtitle rather than an empty one.
  EXPECT_EQ(rateStoreFor(DistributionChannel::directDmg), std::nullopt);
  EXPECT_EQ(rateStoreFor(DistributionChannel::other), std::nullopt);
  EXPECT_EQ(rateStoreFor(DistributionChannel::macAppStore), RateStore::macAppStore);
  EXPECT_EQ(rateStoreFor(DistributionChannel::androidPlayStore), RateStore::googlePlay);
  EXPECT_EQ(rateStoreSubtitle(*english, RateStore::macAppStore), QStringLiteral("Write a review on the App Store."));
  EXPECT_EQ(rateStoreSubtitle(*english, std::nullopt), std::nullopt);
}

// The locale is shared by the whole process. It is fixed to English so the expected texts below
// hold on a machine with another language, and cleared afterwards for the tests that follow.
class ShareAppTest : public ::testing::Test {
 protected:
  ShareAppTest() { appLocale().setValue(l10n::parseLocale("en")); }
  ~ShareAppTest() override { appLocale().setValue(std::nullopt); }

  // Searches the application's top-level widgets, since shareApp hands back only a task and not
  // its dialog. The visibility check passes over a dialog that was closed but not yet destroyed.
  static QDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("shareDialog") && widget->isVisible())
        return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries on
  // after a missing button.
  static void click(QDialog* dialog, const char* button) {
    auto* control = dialog->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(control, nullptr) << button;
    QTest::mouseClick(control, Qt::LeftButton);
  }

  const QString message_ =
      QStringLiteral(
          "I’ve been cleaning up my photos with Tovrin. Keep the best shots, lose the rest. Get it for your phone or "
          "computer: ") +
      downloadPageAddress();
  const QString subject_ = QStringLiteral("Tovrin: keep the best shots, lose the rest");
};

TEST_F(ShareAppTest, CopyFillsTheClipboardFromADialogCentredWhenTheControlIsNotLaidOut) {
  EXPECT_TRUE(downloadPageAddress().endsWith(QLatin1String("/download")));
  QPushButton unshown;
  // A QCoro task starts running when it is called and returns at its first wait, so the dialog is
  // already open on the next line. The task must be kept and awaited after the click, because it
  // finishes only once the dialog has been answered.
  QCoro::Task<> sharing = shareApp(&unshown);
  QDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
  // Centring an odd size on an even screen can't be exact, so a distance of 2 pixels, counted
  // across and down together, is allowed.
  EXPECT_LE((dialog->frameGeometry().center() - screenCentre).manhattanLength(), 2);
  click(dialog, "copyButton");
  awaitTask(std::move(sharing));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), message_);
}

TEST_F(ShareAppTest, EmailOpensAMailtoWithSubjectAndBodyFromADialogBelowTheControl) {
  QWidget window;
  auto* control = new QPushButton(QStringLiteral("Share"), &window);
  control->move(40, 50);
  window.resize(400, 300);
  window.show();
  // The control needs its real place on the screen before the dialog is put below it, so the test
  // waits until the window is exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A desktop with a mail program, whose xdg-open records the link.
  testing::FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  // Names a mail program whatever is asked, so the lookup finds a handler for mailto.
  xdgMime.install("echo thunderbird.desktop\n");
  testing::FakeProgramOnPath xdgOpen(QStringLiteral("xdg-open"));
  const QString record = xdgOpen.file(QStringLiteral("opened"));
  xdgOpen.install(testing::FakeProgramOnPath::recordingScript(record));

  QCoro::Task<> sharing = shareApp(control);
  QDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  // QRect's bottom is the last row inside the rectangle, top + height - 1. For a control at y 50
  // with height 24 that is 73, so the dialog belongs at 74, directly below.
  const QRect anchor(control->mapToGlobal(QPoint(0, 0)), control->size());
  EXPECT_EQ(dialog->pos().y(), anchor.bottom() + 1);
  click(dialog, "emailButton");
  awaitTask(std::move(sharing));

  const QStringList opened = testing::FakeProgramOnPath::recordedArguments(record);
  ASSERT_EQ(opened.size(), 1);
  const QUrl mail(opened[0]);
  EXPECT_EQ(mail.scheme(), QLatin1String("mailto"));
  const QUrlQuery query(mail);
  // The link carries the texts percent-encoded, with spaces and a curly apostrophe among them.
  // Decoding both in full and comparing them with the originals shows that nothing was lost or cut
  // off at a special character.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject_);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), message_);
}

}  // namespace
}  // namespace tovrin::app
