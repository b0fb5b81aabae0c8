// Opening links and composing mail with a fake xdg-mime first on PATH: a link whose scheme
// has a handler is handed to xdg-open, one without a handler, with a failing or hanging lookup
// answers false and starts nothing, a missing xdg-mime leaves the answer to xdg-open, files
// are not looked up, and a relative or invalid address runs nothing; xdg-email is started only
// for a desktop with a mail program, and receives every argument whole.
#include "services/system/link_opener.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/await_task.h"
#include "support/fake_program_on_path.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::FakeProgramOnPath;

// Runs programs for real but only records what would be started detached, answering `starts`.
class RecordingDetachedStarts final : public platform::ProcessRunner {
 public:
  QCoro::Task<platform::ProcessResult> run(QString program, QStringList arguments,
                                           std::chrono::milliseconds limit) override {
    return platform::ProcessRunner::system().run(std::move(program), std::move(arguments), limit);
  }
  bool startDetached(QString program, QStringList arguments) override {
    started.append(program + u' ' + arguments.join(u' '));
    return starts;
  }

  bool starts = true;
  QStringList started;
};

// A fake xdg-mime that records its arguments in `record` and then runs `answer`.
void installXdgMime(const FakeProgramOnPath& fake, const QString& record, const QByteArray& answer) {
  fake.install("echo \"$*\" > '" + QFile::encodeName(record) + "'\n" + answer);
}

QString firstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readLine()).trimmed();
}

TEST(OpenLinkOnDesktopTest, StartsXdgOpenOnlyWhenTheSchemeHasAHandler) {
  const struct {
    const char* name;
    const char* url;
    QByteArray xdgMime;  // the fake's answer
    bool opened;
    const char* asked;  // what xdg-mime was asked
  } cases[] = {
      {"a browser", "https://example.org/a?b=c", "echo firefox.desktop\n", true,
       "query default x-scheme-handler/https"},
      {"a mail program", "mailto:someone@example.org?subject=Hi%20there", "echo thunderbird.desktop\n", true,
       "query default x-scheme-handler/mailto"},
      {"no handler", "https://example.org", "", false, "query default x-scheme-handler/https"},
      {"blank answer", "mailto:someone@example.org", "echo '  '\n", false, "query default x-scheme-handler/mailto"},
      {"a failing lookup", "http://example.org", "echo firefox.desktop\nexit 3\n", false,
       "query default x-scheme-handler/http"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
    const QString record = xdgMime.file(QStringLiteral("asked"));
    installXdgMime(xdgMime, record, c.xdgMime);
    RecordingDetachedStarts runner;
    EXPECT_EQ(awaitTask(openLinkOnDesktop(QUrl(QString::fromUtf8(c.url)), runner)), c.opened);
    EXPECT_EQ(firstLine(record), QString::fromUtf8(c.asked));
    const QStringList expected =
        c.opened ? QStringList{QStringLiteral("xdg-open ") + QString::fromUtf8(c.url)} : QStringList{};
    EXPECT_EQ(runner.started, expected);
  }
}

TEST(OpenLinkOnDesktopTest, AHangingLookupIsKilledAndOpensNothing) {
  FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  const QString pidFile = xdgMime.file(QStringLiteral("pid"));
  xdgMime.install(FakeProgramOnPath::hangingScript(pidFile));
  RecordingDetachedStarts runner;
  EXPECT_FALSE(awaitTask(openLinkOnDesktop(QUrl(QStringLiteral("https://example.org")), runner, 300ms)));
  EXPECT_TRUE(runner.started.isEmpty());
  FakeProgramOnPath::expectNoneAlive(pidFile);
}

TEST(OpenLinkOnDesktopTest, WithoutXdgMimeTheAnswerIsWhetherXdgOpenStarted) {
  for (const bool starts : {true, false}) {
    FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
    xdgMime.hideEveryProgram();
    RecordingDetachedStarts runner;
    runner.starts = starts;
    EXPECT_EQ(awaitTask(openLinkOnDesktop(QUrl(QStringLiteral("https://example.org")), runner)), starts);
    EXPECT_EQ(runner.started, QStringList{QStringLiteral("xdg-open https://example.org")});
  }
}

TEST(OpenLinkOnDesktopTest, FilesAreNotLookedUpAndBadAddressesRunNothing) {
  FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  const QString record = xdgMime.file(QStringLiteral("asked"));
  installXdgMime(xdgMime, record, "echo files.desktop\n");
  RecordingDetachedStarts runner;
  EXPECT_TRUE(awaitTask(openLinkOnDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/some folder")), runner)));
  EXPECT_EQ(runner.started, QStringList{QStringLiteral("xdg-open file:///tmp/some%20folder")});
  EXPECT_FALSE(QFile::exists(record)) << "a file needs no scheme handler";

  runner.started.clear();
  for (const QUrl& bad :
       {QUrl(QStringLiteral("example.org/page")), QUrl(QStringLiteral("http://exa mple.org")), QUrl()}) {
    EXPECT_FALSE(awaitTask(openLinkOnDesktop(bad, runner))) << bad.toString().toStdString();
  }
  EXPECT_TRUE(runner.started.isEmpty());
  EXPECT_FALSE(QFile::exists(record));
}

// The real runner end to end: the detached xdg-open receives the link as its only argument,
// and xdg-email the subject, the body and the file.
TEST(OpenLinkOnDesktopTest, TheStartedProgramsReceiveTheirArgumentsWhole) {
  FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  installXdgMime(xdgMime, xdgMime.file(QStringLiteral("asked")), "echo thunderbird.desktop\n");
  FakeProgramOnPath xdgOpen(QStringLiteral("xdg-open"));
  const QString opened = xdgOpen.file(QStringLiteral("opened"));
  xdgOpen.install(FakeProgramOnPath::recordingScript(opened));
  FakeProgramOnPath xdgEmail(QStringLiteral("xdg-email"));
  const QString mailed = xdgEmail.file(QStringLiteral("mailed"));
  xdgEmail.install(FakeProgramOnPath::recordingScript(mailed));

  EXPECT_TRUE(awaitTask(openLinkOnDesktop(QUrl(QStringLiteral("https://example.org/a b")))));
  EXPECT_EQ(FakeProgramOnPath::recordedArguments(opened), QStringList{QStringLiteral("https://example.org/a%20b")});
  EXPECT_TRUE(awaitTask(composeMailOnDesktop(QStringLiteral("Report"), QStringLiteral("Line one\n\n'quoted' $HOME"),
                                             QStringLiteral("/tmp/report 1.txt"))));
  EXPECT_EQ(
      FakeProgramOnPath::recordedArguments(mailed),
      (QStringList{"--subject", "Report", "--body", "Line one\n\n'quoted' $HOME", "--attach", "/tmp/report 1.txt"}));
}

TEST(ComposeMailOnDesktopTest, NothingStartsWithoutAMailProgram) {
  FakeProgramOnPath xdgMime(QStringLiteral("xdg-mime"));
  const QString record = xdgMime.file(QStringLiteral("asked"));
  installXdgMime(xdgMime, record, "");
  RecordingDetachedStarts runner;
  EXPECT_FALSE(awaitTask(composeMailOnDesktop(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("/f"), runner)));
  EXPECT_EQ(firstLine(record), QStringLiteral("query default x-scheme-handler/mailto"));
  EXPECT_TRUE(runner.started.isEmpty());
}

}  // namespace
}  // namespace tovrin::app
