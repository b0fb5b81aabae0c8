// Rating through the store addresses in order, with URL handlers standing in for the desktop,
// and the share dialog driven offscreen: copy, e-mail (through a fake xdg-open), and where it
// stands.
#include "services/share_and_rate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QDesktopServices>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "l10n/lookup.h"
#include "services/app_locale.h"
#include "support/await_task.h"
#include "support/fake_program_on_path.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Records the addresses handed to it as the handler of some URL schemes; every other scheme
// fails, since no program on PATH can open anything.
class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  // The old PATH is read before the body replaces it with an empty folder. Without that
  // replacement, a scheme with no handler could start a real browser on the machine running the
  // tests.
  explicit OpenedUrls(const QStringList& schemes) : schemes_(schemes), oldPath_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(emptyFolder_.path()));
    // Handlers are called by slot name, so open has to stay a slot of that name taking a QUrl.
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~OpenedUrls() override {
    // Handlers are registered for the whole process, so they are withdrawn before this object
    // goes; otherwise a later test would still be routed to it.
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    qputenv("PATH", oldPath_);
  }
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }

 private:
  QStringList schemes_;
  QTemporaryDir emptyFolder_;
  QByteArray oldPath_;
};

TEST(RateAppTest, AddressesInOrderUntilOneOpensElseTheLastIsNamed) {
  const auto english = lookupAppLocalizations({"en", "", ""});
  const QList<QUrl> mac = rateStoreUris(RateStore::macAppStore);
  const QList<QUrl> apple = rateStoreUris(RateStore::appStore);
  const QList<QUrl> play = rateStoreUris(RateStore::googlePlay);
  // Checked before indexing: the case table below uses the second of these addresses.
  ASSERT_EQ(mac.size(), 2);
  ASSERT_EQ(apple.size(), 1);
  EXPECT_EQ(mac[0].scheme(), QLatin1String("macappstore"));
  EXPECT_EQ(mac[1].scheme(), QLatin1String("https"));
  // For the Mac store with only https handled, the first address fails, the second opens, and no
  // message appears. With nothing handled both fail, and the single message names the last one.
  // The Play case handles both schemes, which shows that the first success ends the search.
  const struct {
    const char* name;
    RateStore store;
    QStringList handledSchemes;
    QList<QUrl> opened;
    QString message;
  } cases[] = {
      {"the store scheme fails, the web address opens", RateStore::macAppStore, {"https"}, {mac[1]}, {}},
      {"the store scheme opens: the web is not tried", RateStore::googlePlay, {"market", "https"}, {play[0]}, {}},
      {"both fail: the web address is named", RateStore::macAppStore, {}, {},
       QStringLiteral("Couldn’t open ") + mac[1].toString()},
      {"one address, opened once", RateStore::appStore, {"https"}, {apple[0]}, {}},
      {"one address failing is named", RateStore::appStore, {}, {}, QStringLiteral("Couldn’t open ") + apple[0].toString()},
  };
  for (const auto& c : cases) {
    // Created anew in each round, so handlers and PATH are restored before the next case sets up
    // its own.
    OpenedUrls handler(c.handledSchemes);
    QStringList messages;
    rateApp(*english, c.store, [&](const QString& message) { messages.append(message); });
    EXPECT_EQ(handler.opened, c.opened) << c.name;
    // An empty message in the table means that the callback must not be called at all.
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
  }
}

TEST(RateAppTest, StoreOfEachChannelAndItsSubtitle) {
  const auto english = lookupAppLocalizations({"en", "", ""});
  // Channels without a store give no value, and the subtitle below passes that absence on.
  EXPECT_EQ(rateStoreFor(DistributionChannel::directDmg), std::nullopt);
  EXPECT_EQ(rateStoreFor(DistributionChannel::other), std::nullopt);
  EXPECT_EQ(rateStoreFor(DistributionChannel::macAppStore), RateStore::macAppStore);
  EXPECT_EQ(rateStoreFor(DistributionChannel::androidPlayStore), RateStore::googlePlay);
  EXPECT_EQ(rateStoreSubtitle(*english, RateStore::macAppStore), QStringLiteral("Write a review on the App Store."));
  EXPECT_EQ(rateStoreSubtitle(*english, std::nullopt), std::nullopt);
}

class ShareAppTest : public ::testing::Test {
 protected:
  // The locale is shared by the whole process. It is fixed to English because the expected texts
  // are, and cleared again in the destructor so that later tests don't inherit it.
  ShareAppTest() { appLocale().setValue(l10n::parseLocale("en")); }
  ~ShareAppTest() override { appLocale().setValue(std::nullopt); }

  static QDialog* openDialog() {
    // The tests never receive the dialog from shareApp, so it is looked up by object name. Hidden
    // ones are skipped, as a closed dialog may still exist.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("shareDialog") && widget->isVisible()) return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
  }
  static void click(QDialog* dialog, const char* button) {
    auto* control = dialog->findChild<QPushButton*>(QLatin1String(button));
    // A missing button ends this helper before the click would use a null pointer.
    ASSERT_NE(control, nullptr) << button;
    QTest::mouseClick(control, Qt::LeftButton);
  }

  const QString message_ = QStringLiteral(
      "I’ve been cleaning up my photos with Tovrin. Keep the best shots, lose the rest. Get it for your phone or "
      "computer: ") + downloadPageAddress();
  const QString subject_ = QStringLiteral("Tovrin: keep the best shots, lose the rest");
};

TEST_F(ShareAppTest, CopyFillsTheClipboardFromADialogCentredWhenTheControlIsNotLaidOut) {
  EXPECT_TRUE(downloadPageAddress().endsWith(QLatin1String("/download")));
  QPushButton unshown;
  // A QCoro task runs at once up to its first suspension, so the dialog is already open when the
  // call returns. The task is awaited only after the click, because it is the click that lets it
  // finish.
  QCoro::Task<> sharing = shareApp(&unshown);
  QDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
  // Centres are rounded to whole pixels, so one pixel of difference is allowed in each direction.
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
  // The control needs a real place on the screen before its global position can be compared with
  // the dialog's.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A desktop with a mail program, whose xdg-open records the link.
  testing::FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  // Answers the question for the default mail program, so the desktop appears to have one.
  xdgMime.install("echo thunderbird.desktop\n");
  testing::FakeProgramOnPath xdgOpen(QStringLiteral("xdg-open"));
  const QString record = xdgOpen.file(QStringLiteral("opened"));
  xdgOpen.install(testing::FakeProgramOnPath::recordingScript(record));

  QCoro::Task<> sharing = shareApp(control);
  QDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  const QRect anchor(control->mapToGlobal(QPoint(0, 0)), control->size());
  // QRect::bottom() is the last row inside the rectangle: a control at y 50 with height 30 ends at
  // 79, and the dialog starts at 80.
  EXPECT_EQ(dialog->pos().y(), anchor.bottom() + 1);
  click(dialog, "emailButton");
  awaitTask(std::move(sharing));

  const QStringList opened = testing::FakeProgramOnPath::recordedArguments(record);
  // Exactly one link must be recorded, and the check also guards the index below.
  ASSERT_EQ(opened.size(), 1);
  const QUrl mail(opened[0]);
  EXPECT_EQ(mail.scheme(), QLatin1String("mailto"));
  const QUrlQuery query(mail);
  // Full decoding undoes the percent encoding, so the texts are compared as the mail program would
  // show them.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject_);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), message_);
}

}  // namespace
}  // namespace tovrin::app

#include "share_and_rate_test.moc"
