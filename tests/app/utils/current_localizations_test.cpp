// The current catalogue: the entry the chosen language and the system's languages give,
// and its replacement when the chosen language changes.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <cstdio>

#include "support/child_test_run.h"
#include "utils/app_locale.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

using testing::EnvironmentChange;

// Read by the child of each case: the language chosen in the settings, if any.
const char* const kChosenVariable = "TOVRIN_TEST_CHOSEN_LOCALE";

// Runs in a child whose environment a case of the table below set: prints the entry the
// current catalogue was made for.
TEST(CurrentLocalizationsChild, PrintsTheResolvedEntry) {
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in the child of CurrentLocalizationsTest";
  if (qEnvironmentVariableIsSet(kChosenVariable)) {
    appLocale().setValue(l10n::parseLocale(qEnvironmentVariable(kChosenVariable).toStdString()));
  }
  std::printf("resolved-entry=%s\n", currentLocalizations().catalogue()->localeName.c_str());
  std::fflush(stdout);
}

TEST(CurrentLocalizationsTest, ResolvesTheChosenLanguageElseTheSystemLanguages) {
  const std::optional<QString> unset;
  struct Case {
    const char* name;
    std::optional<QString> chosen;
    std::optional<QString> language;  // LANGUAGE
    QString lang;                     // LANG
    std::string expectedEntry;
  };
  const Case cases[] = {
      {"chosen zh-Hans over a French system", QStringLiteral("zh-Hans"), unset, QStringLiteral("fr_FR.UTF-8"),
       "zh_Hans"},
      {"chosen pt-BR", QStringLiteral("pt-BR"), unset, QStringLiteral("de_DE.UTF-8"), "pt_BR"},
      {"none with a French system", unset, unset, QStringLiteral("fr_FR.UTF-8"), "fr"},
      {"none with a Dutch system gives English", unset, unset, QStringLiteral("nl_NL"), "en"},
      {"C.UTF-8 gives English", unset, unset, QStringLiteral("C.UTF-8"), "en"},
      {"C gives English", unset, unset, QStringLiteral("C"), "en"},
      {"POSIX gives English", unset, unset, QStringLiteral("POSIX"), "en"},
      {"nothing set gives English", unset, unset, QString(), "en"},
      {"none: the first served language of LANGUAGE", unset, QStringLiteral("nl:it:fr"), QStringLiteral("nl_NL.UTF-8"),
       "it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<EnvironmentChange> environment = {{QStringLiteral("LANG"), c.lang},
                                                        {QStringLiteral("LANGUAGE"), c.language},
                                                        {QStringLiteral("LC_ALL"), unset},
                                                        {QStringLiteral("LC_MESSAGES"), unset},
                                                        {QString::fromLatin1(kChosenVariable), c.chosen}};
    const testing::ChildTestRun run =
        testing::runTestsInChild(QStringLiteral("CurrentLocalizationsChild.*"), environment);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("resolved-entry=(\\S+)")).match(run.output);
    ASSERT_TRUE(match.hasMatch()) << run.output.toStdString();
    EXPECT_EQ(match.captured(1).toStdString(), c.expectedEntry);
  }
}

TEST(CurrentLocalizationsTest, ChangingTheChosenLanguageReplacesTheCatalogueOnce) {
  CurrentLocalizations& current = currentLocalizations();
  QSignalSpy changes(&current, &CurrentLocalizations::changed);
  const std::shared_ptr<const AppLocalizations> before = current.catalogue();

  struct Step {
    const char* chosen;
    int signalsAfter;  // in total, since the test began
    std::string entry;
    std::string_view genericError;
  };
  const Step steps[] = {
      {"de", 1, "de", "Etwas ist schiefgelaufen. Bitte versuche es erneut."},
      {"de", 1, "de", "Etwas ist schiefgelaufen. Bitte versuche es erneut."},  // unchanged: no signal
      {"fr-FR", 2, "fr", "Un problème est survenu. Veuillez réessayer."},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.chosen);
    appLocale().setValue(l10n::parseLocale(step.chosen));
    EXPECT_EQ(changes.count(), step.signalsAfter);
    EXPECT_EQ(current.catalogue()->localeName, step.entry);
    EXPECT_EQ(current.catalogue()->commonErrorGeneric(), step.genericError);
    EXPECT_EQ(current.locale(), l10n::parseLocale(step.chosen));
  }
  // A catalogue read before the change stays whole for whoever still holds it.
  EXPECT_FALSE(before->commonErrorGeneric().empty());

  appLocale().setValue(std::nullopt);
  EXPECT_EQ(changes.count(), 3);
}

}  // namespace
}  // namespace tovrin::app
