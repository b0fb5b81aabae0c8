// Friendly error texts: the network text for errors that speak of the network in any letter
// case, the generic text otherwise, always in the current language, and a "ui_error" line each.
#include "services/diagnostics/friendly_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "bridge_client/kernel_errors.h"
#include "l10n/lookup.h"
#include "support/await_task.h"
#include "support/log_home.h"
#include "utils/app_locale.h"
#include "utils/catalogue_text.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;

// Every test here sets the application's language, which all tests in the process share. The
// destructor takes the choice back, and it runs even when an ASSERT leaves the test early.
class FriendlyErrorTest : public testing::LogHomeTest {
 protected:
  ~FriendlyErrorTest() override { appLocale().setValue(std::nullopt); }
};

TEST_F(FriendlyErrorTest, NetworkWordsGiveTheNetworkTextAndEveryErrorIsLogged) {
  appLocale().setValue(l10n::parseLocale("en"));
  // The expected texts are looked up in the catalogue, so rewording a message does not break the
  // test.
  const auto english = lookupAppLocalizations(l10n::parseLocale("en"));
  const QString network = catalogueText(english->commonErrorNetwork());
  const QString generic = catalogueText(english->commonErrorGeneric());
  DiagnosticsLog log;
  awaitTask(log.init());

  // The errors are named objects because the table below keeps references to them, which have to
  // stay valid through the loop.
  const std::runtime_error socketClosed("Socket closed");
  const std::runtime_error hostUnreachable("HOST unreachable");
  const std::runtime_error timedOut("read timed out after 30 s");
  const std::runtime_error diskFull("disk full");
  // An error of another class, with a system code, whose text does not speak of the network
  // either.
  const std::system_error denied(std::make_error_code(std::errc::permission_denied), "open");
  const struct {
    const char* name;
    // A reference keeps the error's real type. A copy as std::exception would lose both the type
    // and the message.
    const std::exception& error;
    const QString& expected;
  } cases[] = {
      {"socket, capitalised", socketClosed, network},
      {"host, upper case", hostUnreachable, network},
      {"timed out", timedOut, network},
      {"disk full", diskFull, generic},
      {"another type of error", denied, generic},
  };
  for (const auto& c : cases) {
    // The message is returned and the line is written in the same call, so the last line of the
    // log belongs to this case.
    EXPECT_EQ(friendlyError(QStringLiteral("diagnostics_save"), c.error, log), c.expected) << c.name;
    const QList<Json> lines = jsonLines(currentLog());
    ASSERT_FALSE(lines.isEmpty()) << c.name;
    const Json& line = lines.last();
    EXPECT_EQ(line["ev"], "ui_error") << c.name;
    EXPECT_EQ(line["lvl"], "error") << c.name;
    EXPECT_EQ(line["f"]["where"], "diagnostics_save") << c.name;
    // The log keeps the error's own words, which the text shown to the user leaves out.
    EXPECT_EQ(line["f"]["error"], c.error.what()) << c.name;
    EXPECT_FALSE(line["f"].contains("stack")) << c.name;
  }
}

// What the library declared for the user (a scan or a restore stopped by a full disk, a
// read-only file system, a refused permission) is shown as the library wrote it, even when it
// speaks of a host; a failure inside the library stays the generic text.
TEST_F(FriendlyErrorTest, DeclaredErrorsOfTheLibraryKeepTheirOwnText) {
  appLocale().setValue(l10n::parseLocale("en"));
  const QString generic = catalogueText(lookupAppLocalizations(l10n::parseLocale("en"))->commonErrorGeneric());
  DiagnosticsLog log;
  awaitTask(log.init());
  // The type decides here: the exception and the declared errors below keep their own text, while
  // the panic does not.
  const KernelLibException scanFull("No space left on device (os error 28)");
  const KernelLibDeclaredError restoreReadOnly("Read-only file system (os error 30)");
  const KernelLibDeclaredError restoreDenied("Permission denied (os error 13)");
  // "Host" would give the network text for an ordinary error, so this case fails if the words are
  // looked at before the type.
  const KernelLibDeclaredError hostDown("Host is down (os error 112)");
  // This message speaks of a full disk like the first one, yet it comes from a failure inside the
  // library and must not be shown.
  const KernelLibPanicException internal("failed to persist scan results: database or disk is full");
  const struct {
    const char* name;
    const std::exception& error;
    // Held by value, unlike the table in the test above, because most of these texts are
    // temporaries made in the table itself.
    QString expected;
  } cases[] = {
      {"scan stream ended by a full disk", scanFull, QStringLiteral("No space left on device (os error 28)")},
      {"restore on a read-only file system", restoreReadOnly, QStringLiteral("Read-only file system (os error 30)")},
      {"restore refused", restoreDenied, QStringLiteral("Permission denied (os error 13)")},
      {"declared text speaking of a host", hostDown, QStringLiteral("Host is down (os error 112)")},
      {"failure inside the library", internal, generic},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(friendlyError(QStringLiteral("scan"), c.error, log), c.expected) << c.name;
    EXPECT_EQ(jsonLines(currentLog()).last()["ev"], "ui_error") << c.name;
  }
}

TEST_F(FriendlyErrorTest, TextComesFromTheLanguageChosenAtCallTime) {
  // Never opened, as this test looks only at the returned text. friendlyError() works all the
  // same, and its lines stay in memory.
  DiagnosticsLog log;
  const std::runtime_error error("Connection reset by peer");
  appLocale().setValue(l10n::parseLocale("en"));
  const QString english = friendlyError(QStringLiteral("diagnostics_share"), error, log);
  // The same error and log are used again with only the language changed, so a text kept from the
  // first call would be caught.
  appLocale().setValue(l10n::parseLocale("de"));
  const QString german = friendlyError(QStringLiteral("diagnostics_share"), error, log);
  EXPECT_EQ(german, catalogueText(lookupAppLocalizations(l10n::parseLocale("de"))->commonErrorNetwork()));
  // Makes sure the German text really is another one. If the catalogue gave English for both, the
  // check above would pass without showing anything.
  EXPECT_NE(german, english);
}

}  // namespace
}  // namespace tovrin::app
