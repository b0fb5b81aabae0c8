// The catalogue generator refuses faulty catalogues, so a fault stops the build.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

extern char** environ;

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ProgramRun {
  int status = -1;     // the exit status; -1 when the program could not be started or was killed
  std::string output;  // stdout and stderr together
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program without a shell, so fixture paths need no quoting; its output goes to `log`.
ProgramRun runProgram(std::vector<std::string> args, const fs::path& log) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = readFile(log);
  return run;
}

ProgramRun runGenerator(const fs::path& dir) {
  const std::string generator = std::string(TOVRIN_L10N_DIR) + "/generate_catalogue.py";
  return runProgram({TOVRIN_PYTHON, generator, "--schema", (dir / "schema.json").string(), "--locales",
                     (dir / "locales").string(), "--out", (dir / "out").string()},
                    dir / "generator.log");
}

// A small, valid catalogue: English, Portuguese with a Brazilian variant, Russian.
struct Fixture {
  json schema = json::parse(R"j({
    "locales": ["en", "pt", "pt_BR", "ru"], "reference": "en",
    "variants": {"pt_BR": {"base": "pt", "overrides": ["title"]}},
    "groups": [{"name": "sample", "shownBy": "the tests", "messages": {
      "title": {},
      "greeting": {"args": [{"name": "appName", "kind": "text"}]},
      "photoCount": {"args": [{"name": "count", "kind": "count"}]},
      "onDevice": {"args": [{"name": "device", "kind": "choice", "cases": ["mac", "other"]}]}
    }}]})j");
  json en = json::parse(R"j({"messages": {
      "title": "Title", "greeting": "Hello {1}",
      "photoCount": {"=1": "1 photo", "one": "{1} photo", "other": "{1} photos"},
      "onDevice": {"mac": "on this Mac", "other": "on this device"}}})j");
  json pt = json::parse(R"j({"messages": {
      "title": "Título", "greeting": "Olá {1}",
      "photoCount": {"one": "{1} foto", "other": "{1} fotos"},
      "onDevice": {"mac": "neste Mac", "other": "neste dispositivo"}}})j");
  json ptBr = json::parse(R"j({"messages": {"title": "Título (Brasil)"}})j");
  json ru = json::parse(R"j({"messages": {
      "title": "Заголовок", "greeting": "Привет, {1}",
      "photoCount": {"one": "{1} фото", "few": "{1} фото", "many": "{1} фото", "other": "{1} фото"},
      "onDevice": {"mac": "на этом Mac", "other": "на этом устройстве"}}})j");

  ProgramRun generate() const {
    const testing::TempDir temp;
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "locales");
    write(dir / "schema.json", schema);
    write(dir / "locales" / "en.json", en);
    write(dir / "locales" / "pt.json", pt);
    write(dir / "locales" / "pt_BR.json", ptBr);
    write(dir / "locales" / "ru.json", ru);
    return runGenerator(dir);
  }

  static void write(const fs::path& path, const json& value) { std::ofstream(path) << value.dump(2); }
};

TEST(CatalogueGenerator, AcceptsAValidCatalogueAndReportsUntranslatedKeys) {
  Fixture f;
  f.ru["messages"].erase("greeting");
  f.ru["untranslated"] = {"greeting"};
  const ProgramRun run = f.generate();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("ru: 1 keys not translated yet"), std::string::npos) << run.output;
}

TEST(CatalogueGenerator, RefusesFaultyCatalogues) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> breakIt;
    const char* complaint;
  };
  const Case cases[] = {
      {"missing key", [](Fixture& f) { f.ru["messages"].erase("greeting"); }, "ru.json: greeting: missing key"},
      {"unknown placeholder", [](Fixture& f) { f.en["messages"]["greeting"] = "Hello {2}"; },
       "en.json: greeting: placeholder {2} names no argument"},
      {"Russian plural without other", [](Fixture& f) { f.ru["messages"]["photoCount"].erase("other"); },
       "ru.json: photoCount: a plural message needs the form \"other\""},
      {"select without a case", [](Fixture& f) { f.pt["messages"]["onDevice"].erase("mac"); },
       "pt.json: onDevice: missing case 'mac'"},
      {"extra key in the pt_BR overrides", [](Fixture& f) { f.ptBr["messages"]["greeting"] = "Oi {1}"; },
       "pt_BR.json: greeting: not a key of this entry (not in the variant's overrides)"},
      {"missing pt_BR override", [](Fixture& f) { f.ptBr["messages"].erase("title"); },
       "pt_BR.json: title: missing key"},
      {"one form without its count", [](Fixture& f) { f.en["messages"]["photoCount"]["one"] = "one photo"; },
       "en.json: photoCount: a \"one\" form must show its count"},
      {"form the language never chooses", [](Fixture& f) { f.en["messages"]["photoCount"]["few"] = "{1} photos"; },
       "en.json: photoCount: plural form 'few' cannot be chosen in en"},
      {"plain placeholder for a formatted number",
       [](Fixture& f) { f.schema["groups"][0]["messages"]["photoCount"]["args"][0]["format"] = "decimal"; },
       "en.json: photoCount: argument 1 must be written {1:n}"},
      {"dropped argument", [](Fixture& f) { f.ru["messages"]["greeting"] = "Привет"; },
       "ru.json: greeting: the text leaves out argument 1 (appName)"},
      {"stray brace", [](Fixture& f) { f.pt["messages"]["greeting"] = "Olá {1"; }, "pt.json: greeting: stray brace"},
      {"plural given as a text", [](Fixture& f) { f.pt["messages"]["photoCount"] = "{1} fotos"; },
       "pt.json: photoCount: expected an object of plural forms"},
      {"unknown key", [](Fixture& f) { f.en["messages"]["farewell"] = "Bye"; }, "en.json: farewell: not a key"},
      {"untranslated key of a complete group",
       [](Fixture& f) {
         f.schema["groups"][0]["complete"] = true;
         f.ru["messages"].erase("title");
         f.ru["untranslated"] = {"title"};
       },
       "ru.json: title: this group must be translated in every entry"},
      {"untranslated reference entry",
       [](Fixture& f) {
         f.en["messages"].erase("title");
         f.en["untranslated"] = {"title"};
       },
       "en.json: the reference entry cannot have untranslated keys"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.breakIt(f);
    const ProgramRun run = f.generate();
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.complaint), std::string::npos) << c.name << "\n" << run.output;
  }
}

// Texts reach the generated sources as C++ string literals. Whatever a text holds (tabs,
// carriage returns and other control characters, "??/", backslashes, quotes), its literal
// compiles without warnings and holds exactly that text.
TEST(CatalogueGenerator, WritesEveryTextAsAnExactLiteral) {
  const testing::TempDir temp;
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "locales");
  const std::string awkward = "Tab\there\r\nnext\rline \x01\x1f\x7f what?\?/ end?\?= \\ \"q\" ’ ?\?";
  Fixture::write(dir / "schema.json", json::parse(R"j({"locales": ["en"], "reference": "en", "variants": {},
      "groups": [{"name": "sample", "shownBy": "the tests", "messages": {"title": {}}}]})j"));
  Fixture::write(dir / "locales" / "en.json", json{{"messages", {{"title", awkward}}}});
  const ProgramRun generated = runGenerator(dir);
  ASSERT_EQ(generated.status, 0) << generated.output;

  std::ofstream(dir / "main.cpp") << "#include <cstdio>\n#include \"l10n/english_messages.h\"\n"
                                     "int main() {\n  const auto text = tovrin::l10n::english::title();\n"
                                     "  std::fwrite(text.data(), 1, text.size(), stdout);\n}\n";
  const std::string include = "-I" + (dir / "out").string(), appInclude = "-I" + std::string(TOVRIN_L10N_DIR) + "/..";
  const ProgramRun compiled = runProgram(
      {TOVRIN_CXX, "-std=c++20", "-Wall", "-Wextra", "-Werror", include, appInclude, (dir / "main.cpp").string(),
       (dir / "out" / "l10n" / "english_messages.cpp").string(), "-o", (dir / "title").string()},
      dir / "compiler.log");
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  const ProgramRun shown = runProgram({(dir / "title").string()}, dir / "title.txt");
  if (shown.status == -1) GTEST_SKIP() << "the temporary folder does not let programs run; the literals compiled";
  EXPECT_EQ(shown.output, awkward);
}

}  // namespace
}  // namespace tovrin
