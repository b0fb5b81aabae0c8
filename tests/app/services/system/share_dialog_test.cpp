// The share dialog's e-mail with fake desktop programs alone on PATH: a shared file goes to
// xdg-email as its attachment; without xdg-email the mailto: body names the file; without a
// mail program the dialog stays open and says the mail link could not be opened. The buttons'
// labels come from the catalogue of the current locale.
#include "services/system/share_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "support/fake_program_on_path.h"
#include "utils/app_locale.h"

namespace tovrin::app {
namespace {

using testing::FakeProgramOnPath;

const QString kSubject = QStringLiteral("Tovrin diagnostics");
// Its closing sentence promises an attachment. A mailto: link cannot reliably carry one, which is
// why the fallback is expected to add the file's path below this text.
const QString kBody = QStringLiteral("Please send this to support@example.org. The diagnostics file is attached.");
// No test here creates this file; only its path is compared.
const QString kReport = QStringLiteral("/tmp/share/tovrin-diagnostics-20260101-0900.txt");

// The desktop's programs as fakes, and nothing else on PATH: a real mail program never starts.
class FakeMailDesktop {
 public:
  // An xdg-mime with an empty script finds no handler for mail, which stands for a desktop without
  // a mail program. With xdgEmail false nothing is installed in that folder, so the program is
  // missing, not failing.
  FakeMailDesktop(bool mailProgram, bool xdgEmail) {
    xdgMime_.install(mailProgram ? "echo thunderbird.desktop\n" : "");
    xdgOpen_.install(FakeProgramOnPath::recordingScript(opened()));
    if (xdgEmail) xdgEmail_.install(FakeProgramOnPath::recordingScript(mailed()));
    // Replaces PATH as a whole instead of extending it. Otherwise a machine with its own xdg-email
    // would still find it in the cases that leave it out.
    qputenv("PATH", QFile::encodeName(xdgMime_.folder() + u':' + xdgOpen_.folder() + u':' + xdgEmail_.folder()));
  }
  QString opened() const { return xdgOpen_.file(QStringLiteral("opened")); }
  QString mailed() const { return xdgEmail_.file(QStringLiteral("mailed")); }

 private:
  FakeProgramOnPath xdgMime_{QStringLiteral("xdg-mime")};
  FakeProgramOnPath xdgOpen_{QStringLiteral("xdg-open")};
  FakeProgramOnPath xdgEmail_{QStringLiteral("xdg-email")};
};

class ShareDialogTest : public ::testing::Test {
 protected:
  // The locale is shared by the whole application, so it is fixed before a test builds its dialog;
  // the English failure text could not be compared otherwise.
  ShareDialogTest() { appLocale().setValue(l10n::Locale{"en", "", ""}); }
  // Clears the override, so that a locale set by one test does not reach the next.
  ~ShareDialogTest() override { appLocale().setValue(std::nullopt); }

  // Clicks Email on a dialog sharing `file` and waits until it closed or gave up.
  void clickEmail(ShareDialog& dialog) {
    dialog.show();
    auto* email = dialog.findChild<QPushButton*>(QStringLiteral("emailButton"));
    ASSERT_NE(email, nullptr);
    QTest::mouseClick(email, Qt::LeftButton);
    // The lookup and the start finish later, in the event loop, which qWaitFor keeps running. An
    // enabled button counts as having given up, so this relies on the click disabling it at once;
    // were it still enabled, the wait would end before anything had happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible() || email->isEnabled(); }, 10000));
  }
};

TEST_F(ShareDialogTest, TheButtonsAreLabelledInTheCurrentLocale) {
  const struct {
    const char* locale;
    QString copy, email, showInFolder;
  } cases[] = {
      {"en", QStringLiteral("Copy"), QStringLiteral("Email"), QStringLiteral("Show in Folder")},
      {"de", QStringLiteral("Kopieren"), QStringLiteral("E-Mail"), QStringLiteral("Im Ordner zeigen")},
      {"ja", QStringLiteral("コピー"), QStringLiteral("メール"), QStringLiteral("フォルダに表示")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // Set before the dialog is built, because its labels are read without showing it or sending it
    // a language change.
    appLocale().setValue(l10n::Locale{c.locale, "", ""});
    const ShareDialog dialog(kBody, kSubject, kReport, QRect(), false);
    const auto labelOf = [&](const char* name) {
      auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
      // A missing button then fails as a readable text mismatch instead of a null dereference.
      return button ? button->text() : QStringLiteral("(missing)");
    };
    EXPECT_EQ(labelOf("copyButton"), c.copy);
    EXPECT_EQ(labelOf("emailButton"), c.email);
    EXPECT_EQ(labelOf("showInFolderButton"), c.showInFolder);
  }
}

TEST_F(ShareDialogTest, TheEmailAttachesTheSharedFileThroughXdgEmail) {
  const FakeMailDesktop desktop(true, true);
  ShareDialog dialog(kBody, kSubject, kReport, QRect(), false);
  clickEmail(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(FakeProgramOnPath::recordedArguments(desktop.mailed()),
            (QStringList{QStringLiteral("--subject"), kSubject, QStringLiteral("--body"), kBody,
                         QStringLiteral("--attach"), kReport}));
  // The message already went out through xdg-email, so no mailto: link may open a second one.
  EXPECT_TRUE(FakeProgramOnPath::recordedArguments(desktop.opened(), 0).isEmpty());
}

TEST_F(ShareDialogTest, WithoutXdgEmailTheMailLinksBodyNamesTheFile) {
  const struct {
    const char* name;
    std::optional<QString> file;
    // With a file, the text, an empty line and the path; without one, the text unchanged.
    QString body;
  } cases[] = {
      {"a shared file", kReport, kBody + QStringLiteral("\n\n") + kReport},
      {"text alone", std::nullopt, kBody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FakeMailDesktop desktop(true, false);
    ShareDialog dialog(kBody, kSubject, c.file, QRect(), false);
    clickEmail(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QStringList opened = FakeProgramOnPath::recordedArguments(desktop.opened());
    // front() is undefined on an empty list, so the count must be settled first.
    ASSERT_EQ(opened.size(), 1);
    const QUrl mail(opened.front());
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(mail);
    // The default decoding may leave some characters percent-encoded. FullyDecoded restores blanks
    // and line breaks, so the value compares with the plain text.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), kSubject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), c.body);
  }
}

TEST_F(ShareDialogTest, WithoutAMailProgramTheDialogStaysAndSaysSo) {
  // xdg-email is installed here, so its empty record shows that the failed lookup held it back,
  // not that it was missing.
  const FakeMailDesktop desktop(false, true);
  ShareDialog dialog(kBody, kSubject, kReport, QRect(), false);
  clickEmail(dialog);
  EXPECT_TRUE(dialog.isVisible());
  auto* failed = dialog.findChild<QLabel*>(QStringLiteral("shareDialog.mailFailed"));
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->isVisible());
  // Names only the scheme, not the whole link with its long encoded body.
  EXPECT_EQ(failed->text(), QStringLiteral("Couldn’t open mailto:"));
  EXPECT_TRUE(FakeProgramOnPath::recordedArguments(desktop.mailed(), 0).isEmpty());
  EXPECT_TRUE(FakeProgramOnPath::recordedArguments(desktop.opened(), 0).isEmpty());
}

}  // namespace
}  // namespace tovrin::app
