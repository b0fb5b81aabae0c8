// Walks the schema: every message of every locale entry formats for sample arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include "l10n/lookup.h"
#include "l10n/message_table.h"

namespace tovrin {
namespace {

using l10n::MessageArgument;
using SchemaJson = nlohmann::ordered_json;  // keeps the schema's order of keys

// Paths are relative to the l10n source folder. A file that cannot be opened leaves nothing to
// parse, so the parser throws and the test fails instead of walking an empty catalogue.
SchemaJson readJson(const std::string& relative) {
  std::ifstream in(std::string(TOVRIN_L10N_DIR) + "/" + relative);
  return SchemaJson::parse(in);
}

// One message of the schema, with `args` as the schema's array of argument objects; the array is
// empty for a message that takes none.
struct SchemaMessage {
  std::string key;
  SchemaJson args;
};

// Flattens the groups into one list, group by group. The order matters, because the table test
// compares this list with the message table index by index.
std::vector<SchemaMessage> schemaMessages(const SchemaJson& schema) {
  std::vector<SchemaMessage> out;
  for (const SchemaJson& group : schema["groups"]) {
    for (const auto& [key, body] : group["messages"].items())
      out.push_back({key, body.value("args", SchemaJson::array())});
  }
  return out;
}

// Finds the table entry by a linear search over the keys. An unknown key throws, which GoogleTest
// reports as a failure of the running test, so callers need not check the result.
const l10n::MessageEntry& entryFor(const std::string& key) {
  const auto table = l10n::messageTable();
  const auto found = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.key == key; });
  if (found == table.end()) throw std::runtime_error("no table entry for " + key);
  return *found;
}

// Every argument list a message is tried with: each text argument a distinct marker, each
// number 4096, and the selecting count or choice run through its interesting values.
std::vector<std::vector<MessageArgument>> sampleArguments(const SchemaJson& args) {
  // Starts with one empty list, not with none: each argument multiplies the lists by its values,
  // and a message without arguments is still tried once, with no arguments.
  std::vector<std::vector<MessageArgument>> samples(1);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string kind = args[i]["kind"];
    // Each kind the schema uses needs a branch below. With no values for one argument the product
    // would be empty and the message would not be tried at all.
    std::vector<MessageArgument> values;
    // The marker carries the argument's position, so the second argument becomes "<text2>" and a
    // text that shows the wrong argument can be told apart.
    if (kind == "text") values = {"<text" + std::to_string(i + 1) + ">"};
    if (kind == "int") values = {std::int64_t{4096}};
    if (kind == "count") {
      // The numbers reach the different plural categories. In Russian 1, 21 and 101 are "one", 2,
      // 3, 22 and 1234 are "few", and 0, 5, 11 and 25 are "many"; 1000000 is "many" in French and
      // Spanish too.
      for (std::int64_t n : {0, 1, 2, 3, 5, 11, 21, 22, 25, 101, 1234, 1000000}) values.push_back(n);
    }
    // Besides the device names there are values that merely contain one, as "com.example.ipad"
    // does, or are empty. These must give a text as well.
    if (kind == "choice") values = {"iphone", "ipad", "mac", "phone", "other", "com.example.ipad", "watch", ""};
    // Extends every list so far by every value of this argument. A count followed by a choice
    // gives 12 * 8 = 96 lists, with the first argument changing slowest.
    std::vector<std::vector<MessageArgument>> next;
    for (const auto& sample : samples) {
      for (const auto& value : values) {
        next.push_back(sample);
        next.back().push_back(value);
      }
    }
    samples = std::move(next);
  }
  return samples;
}

// The conversion to UTF-16 replaces malformed bytes with U+FFFD, so a text with such bytes comes
// back different, while a well-formed one comes back byte for byte.
bool validUtf8(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::string roundTrip;
  icu::UnicodeString::fromUTF8(text).toUTF8String(roundTrip);
  return U_SUCCESS(status) && roundTrip == text;
}

// An argument may list locales whose text is allowed to leave it out. Without that list the
// argument counts as shown in every locale.
bool omittedIn(const SchemaJson& arg, const std::string& locale) {
  const SchemaJson omitted = arg.value("omittedIn", SchemaJson::array());
  return std::find(omitted.begin(), omitted.end(), locale) != omitted.end();
}

// GoogleTest builds a new fixture for each test, so each one reads the schema afresh. `schema`
// must stay declared before `messages`, since members are initialised in that order and the second
// is made from the first.
class CatalogueWalk : public ::testing::Test {
 protected:
  SchemaJson schema = readJson("messages.schema.json");
  std::vector<SchemaMessage> messages = schemaMessages(schema);
};

TEST_F(CatalogueWalk, TheMessageTableHoldsEverySchemaKeyInOrderWithItsArgumentKinds) {
  const auto table = l10n::messageTable();
  // Stops the test on a mismatch, because the loop below indexes the table by positions in the
  // schema.
  ASSERT_EQ(table.size(), messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(table[i].key, messages[i].key);
    // One letter per argument: 'i' for int and count, 't' for text and choice. A text followed by
    // a count gives "ti".
    std::string kinds;
    for (const SchemaJson& arg : messages[i].args)
      kinds += (arg["kind"] == "int" || arg["kind"] == "count") ? 'i' : 't';
    EXPECT_EQ(table[i].argumentKinds, kinds) << messages[i].key;
  }
  // An argument list that does not fit the message must be refused with an exception, not
  // formatted.
  EXPECT_THROW(entryFor("commonOk").format(*lookupAppLocalizations({"en", "", ""}), std::vector<MessageArgument>{"x"}),
               std::invalid_argument);
}

TEST_F(CatalogueWalk, EveryMessageOfEveryEntryFormatsAndShowsItsArguments) {
  for (const l10n::Locale& locale : supportedLocales()) {
    const auto catalogue = lookupAppLocalizations(locale);
    // The underscore form, such as "pt_BR", which is what omittedIn compares with the schema's
    // locale lists.
    const std::string name = catalogue->localeName;
    for (const SchemaMessage& m : messages) {
      const auto& entry = entryFor(m.key);
      for (const auto& args : sampleArguments(m.args)) {
        const std::string text = entry.format(*catalogue, args);
        SCOPED_TRACE(name + " " + m.key + ": " + text);
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(validUtf8(text));
        // Neither a sample argument nor a catalogue text may hold a brace of its own, or this
        // check would take it for an unfilled placeholder.
        EXPECT_EQ(text.find('{'), std::string::npos) << "placeholder left in the text";
        for (std::size_t i = 0; i < m.args.size(); ++i) {
          const std::string kind = m.args[i]["kind"];
          // Counts and choices are left out of the checks on shown arguments: a choice only
          // selects a text, and an exact plural form may do without the number.
          if (kind == "text" && !omittedIn(m.args[i], name)) {
            EXPECT_NE(text.find(std::get<std::string>(args[i])), std::string::npos) << "argument " << i + 1;
          }
          if (kind == "int") {
            // The digits must stand together: a text that groups them, as in "4,096", fails here.
            EXPECT_NE(text.find("4096"), std::string::npos) << "argument " << i + 1;
          }
        }
      }
    }
  }
}

// The generator refuses plural forms a language can never choose; its list of categories
// must agree with the CLDR data ICU carries.
TEST_F(CatalogueWalk, EveryPluralFormIsAnExactFormOrACategoryOfTheEntrysLanguage) {
  for (const SchemaJson& localeName : schema["locales"]) {
    const std::string name = localeName;
    // Plural rules go by language alone, so "pt_BR" is checked against "pt". Without an underscore
    // find gives npos, and substr then keeps the whole name.
    const std::string language = name.substr(0, name.find('_'));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(language.c_str()), status));
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    // The exact forms are allowed in every language; ICU adds the categories, which for English
    // are "one" and "other".
    std::set<std::string> allowed = {"=0", "=1", "=2"};
    while (const char* keyword = keywords->next(nullptr, status)) allowed.insert(keyword);
    ASSERT_TRUE(U_SUCCESS(status));
    const SchemaJson file = readJson("locales/" + name + ".json");
    for (const SchemaMessage& m : messages) {
      const bool plural =
          std::any_of(m.args.begin(), m.args.end(), [](const SchemaJson& a) { return a["kind"] == "count"; });
      // A locale file need not hold every key: untranslated keys are missing from it, and a
      // variant's file holds its overrides only.
      if (!plural || !file["messages"].contains(m.key)) continue;
      for (const auto& [form, text] : file["messages"][m.key].items()) {
        EXPECT_TRUE(allowed.count(form)) << name << " " << m.key << " " << form;
      }
    }
  }
}

// Untranslated keys behave exactly as English; a variant shows its base entry's text for
// every key it does not override.
TEST_F(CatalogueWalk, UntranslatedKeysFollowEnglishAndVariantsFollowTheirBase) {
  const auto english = lookupAppLocalizations({"en", "", ""});
  // Compares two catalogues over all sample arguments, so that every plural form and choice the
  // samples reach must agree, not just one text.
  auto sameTexts = [&](const AppLocalizations& a, const AppLocalizations& b, const SchemaMessage& m) {
    for (const auto& args : sampleArguments(m.args)) {
      EXPECT_EQ(entryFor(m.key).format(a, args), entryFor(m.key).format(b, args)) << a.localeName << " " << m.key;
    }
  };
  for (const l10n::Locale& locale : supportedLocales()) {
    const auto catalogue = lookupAppLocalizations(locale);
    const SchemaJson file = readJson("locales/" + catalogue->localeName + ".json");
    for (const std::string key : file.value("untranslated", SchemaJson::array())) {
      sameTexts(*catalogue, *english,
                *std::find_if(messages.begin(), messages.end(), [&](auto& m) { return m.key == key; }));
    }
  }
  for (const auto& [variant, body] : schema["variants"].items()) {
    const auto derived = lookupAppLocalizations(l10n::parseLocale(variant));
    const auto base = lookupAppLocalizations(l10n::parseLocale(body["base"].get<std::string>()));
    const SchemaJson overrides = body["overrides"];
    for (const SchemaMessage& m : messages) {
      // Only keys outside the overrides are compared. An overridden text is free to differ from
      // its base or to equal it.
      if (std::find(overrides.begin(), overrides.end(), m.key) == overrides.end()) sameTexts(*derived, *base, m);
    }
  }
}

// These texts mix curly apostrophes, straight double quotes and straight single quotes; the
// comparison is byte for byte, so swapping one style for another fails.
TEST(CatalogueTexts, EnglishKeepsTheExactCharacters) {
  const auto en = lookupAppLocalizations({"en", "", ""});
  EXPECT_EQ(en->coachMarkTrashBadgeMessage("Tovrin"),
            "Photos you delete wait in Tovrin’s Trash and still use disk space. Open Trash to empty it and free that "
            "space.");
  EXPECT_EQ(en->scopeTitle("Tovrin"), "What should Tovrin scan?");
  EXPECT_EQ(en->settingsHideEverythingElseTabTitle(), "Hide the \"Everything else\" tab");
  EXPECT_EQ(en->scanTipHideEverythingElseTab(),
            "Don’t use the leftover tab? \"Hide the 'Everything else' tab\" removes it from Review entirely.");
  EXPECT_EQ(en->sensitivityTileOutsideRecommendedRange("Strict", "Loose"),
            "Outside the recommended range (Strict-Loose): results may be less reliable.");
  EXPECT_EQ(en->trashRestoredToFolder("/home/a"), "Photo restored to /home/a.");
  // The line breaks of the catalogue must arrive as real newlines, not as a backslash and an n.
  EXPECT_NE(en->reviewScreenAcceptAllDialogIntro().find("stays put.\n\nNothing is deleted yet."), std::string::npos);
  EXPECT_EQ(en->aboutScreenVersionLabel("1.2 (3)"), "Version 1.2 (3)");
  EXPECT_EQ(en->swipeReviewDeleteButton(), "Delete");
}

TEST(CatalogueTexts, VariantsOverrideOnlyTheirOwnTexts) {
  const auto pt = lookupAppLocalizations({"pt", "", "PT"});
  const auto ptBr = lookupAppLocalizations({"pt", "", "BR"});
  EXPECT_EQ(pt->swipeReviewDeleteButton(), "Eliminar");
  EXPECT_EQ(ptBr->swipeReviewDeleteButton(), "Excluir");
  EXPECT_EQ(ptBr->swipeReviewCloseTooltip(), pt->swipeReviewCloseTooltip());
  const auto zh = lookupAppLocalizations({"zh", "", "TW"});
  const auto zhHans = lookupAppLocalizations({"zh", "Hans", ""});
  EXPECT_EQ(zhHans->commonCouldNotOpenLink("x"), zh->commonCouldNotOpenLink("x"));
  // German, Japanese and Korean put the address first.
  for (const char* language : {"de", "ja", "ko"}) {
    // With a start position of 0, rfind can match only at the very beginning, so 0 means the text
    // starts with the address and anything else gives npos.
    EXPECT_EQ(lookupAppLocalizations({language, "", ""})->commonCouldNotOpenLink("https://a").rfind("https://a", 0), 0u)
        << language;
  }
}

}  // namespace
}  // namespace tovrin
