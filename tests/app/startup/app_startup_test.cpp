// The whole start-up in a process of its own for each launch (the log, the breadcrumb and the
// bridge are once per process): each launch is a child run of this program
// (support/child_test_run.h) in the application home of the parent's test, which then reads
// what the launches logged. The children check what the window shows.
#include "startup/app_startup.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "bridge_client/external_library.h"
#include "bridge_client/kernel_lib.h"
#include "bridge_client/library_loader.h"
#include "l10n/lookup.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "services/photos/folder_access.h"
#include "services/settings/preferences.h"
#include "services/system/app_support_root.h"
#include "services/updates/app_update.h"
#include "shell/navigator_key.h"
#include "startup/root_view.h"
#include "startup/startup_error_view.h"
#include "support/await_task.h"
#include "support/child_test_run.h"
#include "support/fake_bridge.h"
#include "support/log_home.h"
#include "support/loopback_http_server.h"
#include "utils/current_localizations.h"
#include "widgets/placeholder_page.h"

namespace tovrin::app {
namespace {

using testing::ChildTestRun;
using testing::EnvironmentChange;
using testing::isTestChild;
using testing::Json;

// ---- the launches, run as children ----

class Launch : public ::testing::Test {
 protected:
  // In an ordinary run of the program these tests are skipped; only a child started by
  // AppStartupTest::launch runs their bodies.
  void SetUp() override {
    if (!isTestChild()) GTEST_SKIP() << "runs as a child of AppStartupTest";
  }

  // Starts into the content area, shown at the first window's size, and waits until
  // start-up has finished either way. Answers whether it put the root view in place.
  bool start(StartupSeams seams = {}) {
    content_.resize(1024, 700);
    content_.show();
    startup_ = new AppStartup(content_, std::move(seams));
    // The spy has to listen before start(), because start-up may finish within that call. Waiting
    // for a signal already sent would run into the timeout, so the wait below happens only while
    // nothing has arrived.
    QSignalSpy finished(startup_, &AppStartup::finished);
    startup_->start();
    if (finished.isEmpty()) {
      EXPECT_TRUE(finished.wait(60'000)) << "start-up did not finish";
    }
    // False stands both for a failed start-up and for one that did not finish; the EXPECT above
    // tells the second apart for tests that expect false.
    return !finished.isEmpty() && finished.first().first().toBool();
  }
  // Empty when the home page is not there, as after a failed start-up, so a comparison fails
  // without a crash.
  QString homeHeading() const {
    auto* home = content_.findChild<PlaceholderPage*>(QStringLiteral("placeholder:home"));
    return home != nullptr ? home->headingText() : QString();
  }
  QString labelText(const QString& name) const {
    auto* label = content_.findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
  }

  QWidget content_;
  AppStartup* startup_ = nullptr;
};

TEST_F(Launch, WithTheBuiltLibrary) {
  // Written before start-up has opened the log. The parent's test checks that it was held and not
  // lost: it has to be the second line of the session.
  DiagnosticsLog::instance().event(QStringLiteral("held_before_the_log"));
  ASSERT_TRUE(start());
  EXPECT_EQ(startup_->state(), AppStartup::State::complete);
  RootView* root = startup_->rootView();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(rootNavigatorKey().currentNavigator(), root->navigator());
  EXPECT_EQ(root->navigator()->currentWidget()->objectName(), QStringLiteral("placeholder:home"));
  EXPECT_EQ(content_.window()->windowTitle(), QStringLiteral("Tovrin"));
  EXPECT_EQ(content_.findChild<StartupErrorView*>(), nullptr);

  // Closing the window is an exit: the breadcrumb marks it clean.
  const QString breadcrumb = AppSupportRoot::platformFolder() + QStringLiteral("/logs/session.json");
  // Checked before the window closes, since otherwise its absence afterwards would prove nothing.
  ASSERT_TRUE(QFile::exists(breadcrumb));
  content_.close();
  EXPECT_FALSE(QFile::exists(breadcrumb));
}

TEST_F(Launch, WithoutALibrary) {
  // The application's folder holds no ../lib, TOVRIN_BRIDGE_DIR is empty, the system has none.
  const QTemporaryDir applicationDir;
  // The folder "bin" is only a path inside an empty temporary directory, so a "lib" beside it
  // cannot exist.
  const std::string folder = applicationDir.filePath(QStringLiteral("bin")).toStdString();
  // Only the step that loads the library is exchanged; the other seams keep their defaults. The
  // folder is captured by copy, so the step does not depend on this local.
  ASSERT_FALSE(start({.initBridge = [folder] { KernelLib::instance().init(kernelLibraryFromAppBundle(folder)); }}));
  EXPECT_EQ(startup_->state(), AppStartup::State::failed);
  EXPECT_EQ(startup_->rootView(), nullptr);
  // The reason shown to the user is chosen by the name of the failed step, and the technical text
  // below begins with the same name.
  EXPECT_EQ(labelText(QStringLiteral("startupErrorReason")), startupFailureReason(QStringLiteral("bridge_init")));
  EXPECT_TRUE(labelText(QStringLiteral("startupErrorText")).startsWith(QStringLiteral("bridge_init: ")));
  EXPECT_TRUE(labelText(QStringLiteral("startupErrorText")).contains(QStringLiteral("libtovrin_bridge.so")));
  const QString logFile = AppSupportRoot::platformFolder() + QStringLiteral("/logs/tovrin.log");
  EXPECT_EQ(labelText(QStringLiteral("startupErrorLog")),
            QStringLiteral("Details are in the diagnostics log: ") + logFile);
}

TEST_F(Launch, WithALibraryOfAnotherBuild) {
  // This library does exist and can be opened; it is refused for its differing hash, so the error
  // is another one than for a missing file.
  const std::string path = testing::fakeBridgePath(testing::FakeBridgeVariant::otherHash);
  ASSERT_FALSE(start({.initBridge = [path] { KernelLib::instance().init(ExternalLibrary::open(path)); }}));
  EXPECT_TRUE(labelText(QStringLiteral("startupErrorText")).contains(QStringLiteral("out of sync")))
      << labelText(QStringLiteral("startupErrorText")).toStdString();
}

// The store build (APP_SANDBOX_CONTAINER_ID set by the parent) or the direct download: one
// saved bookmark, a host that reopens it, and an update server that counts its requests.
TEST_F(Launch, WithASavedBookmarkAndAnUpdateServer) {
  testing::LoopbackHttpServer updates;
  updates.answer(QStringLiteral("/app/updates/manifest.json"), {200, R"({"schemaVersion":1})"});
  // Set before start(), and in place of the refusing address that launch() gave to this process,
  // so that a request can be counted.
  qputenv("TOVRIN_UPDATE_ENDPOINT", updates.url().toString().toUtf8());
  // Awaited, so the bookmark is stored before start-up looks for any.
  testing::awaitTask(FolderAccess::save({{QStringLiteral("/home/anna/Pictures"), QStringLiteral("Ym9va21hcms=")}}));
  int reopened = 0;
  // Registered before start-up too, since the restoring step calls this channel. Any method gets
  // the same successful reply, but only the calls that open a bookmark are counted.
  platform::MethodChannelRegistry::instance().setHandler(
      QString::fromLatin1(platform::channels::security_scoped_bookmarks::kName),
      [&reopened](const platform::MethodCall& call, platform::MethodReply reply) {
        if (call.method == QLatin1String(platform::channels::security_scoped_bookmarks::kStartAccessing)) ++reopened;
        reply.success(QVariantMap{{QStringLiteral("path"), QStringLiteral("/home/anna/Pictures")}});
      });

  ASSERT_TRUE(start());
  // What counts is that the variable is set, not its value, so the parent has to remove it for the
  // direct download and not just empty it.
  const bool storeBuild = qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
  if (storeBuild) {
    // Nothing to wait for is expected here, so the posted events are run once, to let a check that
    // was started by mistake show itself.
    testing::processPostedEvents();
    EXPECT_EQ(appUpdateChecker().status(), UpdateCheckStatus::idle);
  } else {
    // Waits for the check to end in whatever result; this test is about whether the server was
    // asked, not about the answer.
    EXPECT_TRUE(QTest::qWaitFor([] { return appUpdateChecker().status() != UpdateCheckStatus::checking; }, 60'000));
  }
  // Exactly one request for the direct download, so a check started twice fails as well.
  EXPECT_EQ(updates.requests().size(), storeBuild ? 0 : 1);
  EXPECT_EQ(reopened, storeBuild ? 1 : 0);
}

TEST_F(Launch, WithTheStoredLanguage) {
  // An empty variable stands for "no language stored". The setting is then removed and not stored
  // as an empty text, which also clears what an earlier launch in the same home left behind.
  const std::optional<QString> language = qEnvironmentVariable("TOVRIN_TEST_LANGUAGE").isEmpty()
                                              ? std::nullopt
                                              : std::optional(qEnvironmentVariable("TOVRIN_TEST_LANGUAGE"));
  // Must be finished before start(), which reads the language.
  testing::awaitTask(Preferences::batch([language](PreferencesStore& store) {
    if (language) {
      store.setValue(QStringLiteral("language"), *language);
    } else {
      store.remove(QStringLiteral("language"));
    }
  }));
  ASSERT_TRUE(start());
  const l10n::Locale expected = l10n::parseLocale(qEnvironmentVariable("TOVRIN_TEST_EXPECTED_LOCALE").toStdString());
  EXPECT_EQ(l10n::localeName(currentLocalizations().locale()), l10n::localeName(expected));
  const auto texts = lookupAppLocalizations(expected);
  // Compares a text on the page itself, so a locale that was chosen but did not reach the widgets
  // fails here.
  EXPECT_EQ(homeHeading(), QString::fromUtf8(texts->scanScreenSelectLibrariesTitle()));
}

// ---- the parent: launches and what they logged ----

class AppStartupTest : public testing::LogHomeTest {
 protected:
  // The counterpart of the check in Launch: a child must not launch children of its own.
  void SetUp() override {
    if (isTestChild()) GTEST_SKIP() << "the parent's test";
  }
  // One launch in a child process; `changes` on top of this test's home. Nothing it starts
  // reaches the network or a session bus: the update and usage endpoints are a loopback port
  // that no one serves.
  void launch(const QString& name, std::vector<EnvironmentChange> changes = {}) {
    const QString nowhere = testing::LoopbackHttpServer::refusingUrl().toString();
    // These defaults go in front of the caller's changes, so a caller's value for the same
    // variable comes after the default.
    changes.insert(changes.begin(),
                   {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                    {QStringLiteral("TOVRIN_UPDATE_ENDPOINT"), nowhere},
                    {QStringLiteral("TOVRIN_USAGE_ENDPOINT"), nowhere},
                    {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent")}});
    const ChildTestRun run = testing::runTestsInChild(QStringLiteral("Launch.") + name, changes);
    // A fatal failure returns only from this helper, not from the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on to read a log that
    // may not exist.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  }
  // The log's lines of each session, in order: a session begins with its "session_start".
  static QList<QList<Json>> sessions() {
    QList<QList<Json>> found;
    for (const Json& line : jsonLines(currentLog())) {
      if (line["ev"] == "session_start") found.append(QList<Json>());
      if (!found.isEmpty()) found.last().append(line);
    }
    return found;
  }
  // The first line with this event, or null. The pointer leads into `session`, so the list must
  // outlive it and must not be changed meanwhile.
  static const Json* lineOf(const QList<Json>& session, const char* event) {
    for (const Json& line : session) {
      if (line["ev"] == event) return &line;
    }
    return nullptr;
  }
  static QStringList eventsOf(const QList<Json>& session) {
    QStringList events;
    for (const Json& line : session) events << QString::fromStdString(line["ev"].get<std::string>());
    return events;
  }
};

TEST_F(AppStartupTest, AFirstLaunchWithTheBuiltLibraryCompletesInOrder) {
  ASSERT_NO_FATAL_FAILURE(launch(QStringLiteral("WithTheBuiltLibrary")));
  const QList<QList<Json>> logged = sessions();
  ASSERT_EQ(logged.size(), 1);
  const QList<Json>& session = logged[0];
  // Element 0 is "session_start", so the event held before the log was open comes directly after
  // it.
  EXPECT_EQ(session[1]["ev"], "held_before_the_log");
  const QStringList events = eventsOf(session);
  EXPECT_FALSE(events.contains(QStringLiteral("previous_session_unclean")));
  const QStringList steps{QStringLiteral("bridge_init"), QStringLiteral("android_app_data_init"),
                          QStringLiteral("app_support_root"), QStringLiteral("folder_access_restore"),
                          QStringLiteral("startup_complete")};
  qsizetype at = 0;
  for (const QString& step : steps) {
    // Each search starts behind the step found before. Other events may lie between two steps, but
    // a step that comes too early is not found: indexOf gives -1, which is below `at` even when
    // `at` is 0.
    const qsizetype found = events.indexOf(step, at);
    ASSERT_GE(found, at) << step.toStdString() << " missing or out of order in " << events.join(' ').toStdString();
    at = found + 1;
  }
  for (const char* step : {"bridge_init", "android_app_data_init", "app_support_root", "folder_access_restore"}) {
    const Json* line = lineOf(session, step);
    // The vectors are compared in order, so the order of the fields in the line counts as well as
    // their names.
    EXPECT_EQ(testing::keysOf((*line)["f"]), (std::vector<std::string>{"elapsedMs", "ok"})) << step;
    EXPECT_EQ((*line)["f"]["ok"], true) << step;
  }
  // Dereferenced without a check: the loop over the steps has already made sure that the line is
  // there.
  const Json& complete = *lineOf(session, "startup_complete");
  EXPECT_EQ(testing::keysOf(complete["f"]),
            (std::vector<std::string>{"elapsedMs", "recentLibraries", "includeSubfolders", "compareAcrossFolders",
                                      "language", "appearance"}));
  // From here on, the values of a home in which nothing has been saved yet.
  EXPECT_EQ(complete["f"]["recentLibraries"], 0);
  EXPECT_EQ(complete["f"]["includeSubfolders"], true);
  EXPECT_EQ(complete["f"]["compareAcrossFolders"], true);
  EXPECT_EQ(complete["f"]["language"], "system");
  EXPECT_EQ(complete["f"]["appearance"], "system");
  // The child closed its window, so the session ends properly: "session_end" is the last line and
  // the breadcrumb is gone.
  EXPECT_EQ(session.last()["ev"], "session_end");
  EXPECT_FALSE(QFile::exists(breadcrumbFile()));
}

TEST_F(AppStartupTest, WithoutALibraryStartUpStopsAndTheNextLaunchFindsItUnclean) {
  ASSERT_NO_FATAL_FAILURE(
      launch(QStringLiteral("WithoutALibrary"), {{QStringLiteral("TOVRIN_BRIDGE_DIR"), QString()}}));
  // Runs in the same home as the launch before it, so it finds what that launch left behind.
  ASSERT_NO_FATAL_FAILURE(launch(QStringLiteral("WithALibraryOfAnotherBuild")));
  const QList<QList<Json>> logged = sessions();
  ASSERT_EQ(logged.size(), 2);
  for (const QList<Json>& session : logged) {
    const Json* failed = lineOf(session, "bridge_init");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ((*failed)["lvl"], "error");
    EXPECT_EQ((*failed)["f"]["ok"], false);
    const QStringList events = eventsOf(session);
    // Start-up stops at the failed step: neither the later steps nor the completion may be logged.
    EXPECT_FALSE(events.contains(QStringLiteral("startup_complete")));
    EXPECT_FALSE(events.contains(QStringLiteral("app_support_root")));
    EXPECT_TRUE(events.contains(QStringLiteral("uncaught_async_error")));
  }
  // Only the second launch has one before it. Both failed, but the first had nothing to report.
  EXPECT_EQ(lineOf(logged[0], "previous_session_unclean"), nullptr);
  const Json* unclean = lineOf(logged[1], "previous_session_unclean");
  ASSERT_NE(unclean, nullptr);
  // The first launch failed before it completed, so its breadcrumb still says "starting".
  EXPECT_EQ((*unclean)["f"]["phase"], "starting");
}

TEST_F(AppStartupTest, TheStoreBuildRestoresBookmarksAndLeavesUpdatesToItsStore) {
  const struct {
    // std::nullopt removes the variable from the child's environment, which is how the child tells
    // the direct download.
    std::optional<QString> sandbox;
    bool restored;
  } builds[] = {{QStringLiteral("com.quorvelworks.tovrin"), true}, {std::nullopt, false}};
  for (const auto& build : builds) {
    ASSERT_NO_FATAL_FAILURE(launch(QStringLiteral("WithASavedBookmarkAndAnUpdateServer"),
                                   {{QStringLiteral("APP_SANDBOX_CONTAINER_ID"), build.sandbox}}));
    const QList<QList<Json>> logged = sessions();
    // Both builds write to the same log, so the last session is the one just launched.
    const Json* restored = lineOf(logged.last(), "folder_bookmarks_restored");
    // Fatal in both directions: the line must be missing for the direct download, although a
    // bookmark is saved there too.
    ASSERT_EQ(restored != nullptr, build.restored);
    if (restored != nullptr) {
      // Compares the whole object as text, so an additional field would fail as well.
      EXPECT_EQ((*restored)["f"].dump(), R"({"saved":1,"restored":1})");
    }
  }
}

TEST_F(AppStartupTest, TheStoredLanguageWinsAndWithoutOneTheSystemsDecides) {
  const struct {
    // Empty means that no language is stored.
    QString language;
    QString expectedLocale;
  } cases[] = {{QStringLiteral("zh-Hans"), QStringLiteral("zh_Hans")}, {QString(), QStringLiteral("de")}};
  for (const auto& item : cases) {
    // The system's language is German in both cases, so "zh-Hans" can only come from the store and
    // "de" only from the system. LANGUAGE, LC_ALL and LC_MESSAGES are removed because they would
    // take precedence over LANG.
    ASSERT_NO_FATAL_FAILURE(launch(QStringLiteral("WithTheStoredLanguage"),
                                   {{QStringLiteral("TOVRIN_TEST_LANGUAGE"), item.language},
                                    {QStringLiteral("TOVRIN_TEST_EXPECTED_LOCALE"), item.expectedLocale},
                                    {QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8")},
                                    {QStringLiteral("LANGUAGE"), std::nullopt},
                                    {QStringLiteral("LC_ALL"), std::nullopt},
                                    {QStringLiteral("LC_MESSAGES"), std::nullopt}}));
    const QList<QList<Json>> logged = sessions();
    const Json* complete = lineOf(logged.last(), "startup_complete");
    ASSERT_NE(complete, nullptr);
    // Without a stored language the log names the setting, "system", and not the German that came
    // out of it.
    EXPECT_EQ((*complete)["f"]["language"], item.language.isEmpty() ? "system" : item.language.toStdString());
  }
}

}  // namespace
}  // namespace tovrin::app
