// Where the client finds libtovrin_bridge.so: the installation's own file
// beside the executable's folder, else the default loader's folder and the
// system loader's search, with the notes each failed attempt leaves.
#include "bridge_client/library_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge_client/kernel_errors.h"
#include "support/fake_bridge.h"
#include "support/temp_dir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

// Places a copy of the complete fake library at `path`.
void placeLibrary(const fs::path& path) {
  // fs::copy_file makes no missing folders and throws when the target already exists, so the
  // parent folder comes first and a path can be filled once per Places.
  fs::create_directories(path.parent_path());
  fs::copy_file(testing::fakeBridgePath(testing::FakeBridgeVariant::complete), path);
}

// What one lookup gave. fromBundle and fromDefaultLoader set one field and leave the others at
// their defaults, so a case can compare the fields one by one. In an expected Outcome, error holds
// just the beginning of the text.
struct Outcome {
  std::optional<std::string> description;  // of the library found
  std::optional<std::string> error;        // the KernelLibLoadError's text
  // Keeps a bundle without the file apart from a bundle whose file fails to open, which comes back
  // as error.
  bool nothingInBundle = false;
};

// The paths of one case, in a folder of its own: the system loader keeps
// every library it opened, so a path is never used for two different files.
struct Places {
  // Members are initialized in the order they are declared, so root must stay ahead of the paths
  // built from it, as must work before development and variable before variableFile.
  testing::TempDir root;
  fs::path bin = root / "app/bin";
  // The loader is given bin alone, so it has to get from app/bin to app/lib/tovrin by itself.
  fs::path bundled = root / "app/lib/tovrin/libtovrin_bridge.so";
  fs::path work = root / "work";
  fs::path development = work / "build/kernel/libtovrin_bridge.so";
  fs::path variable = root / "variable";
  fs::path variableFile = variable / "libtovrin_bridge.so";
};

// Turns the three ways the bundle lookup can end into an Outcome: an empty optional, a library, or
// a KernelLibLoadError. Another exception type is not caught and fails the test.
Outcome fromBundle(const Places& places) {
  try {
    const std::optional<ExternalLibrary> found = kernelLibraryFromAppBundle(places.bin.string());
    if (!found) return {.nothingInBundle = true};
    return {.description = found->description()};
  } catch (const KernelLibLoadError& error) {
    return {.error = error.what()};
  }
}

// The variable's value and the working folder are passed as arguments, so the process's own
// environment and current folder stay untouched. Without withVariable the optional stays empty,
// which is not the same as an empty folder name.
Outcome fromDefaultLoader(const Places& places, bool withVariable) {
  std::optional<std::string> bridgeDir;
  if (withVariable) bridgeDir = places.variable.string();
  try {
    return {.description = loadDefaultKernelLibrary({bridgeDir, places.work.string()}).description()};
  } catch (const KernelLibLoadError& error) {
    return {.error = error.what()};
  }
}

TEST(LibraryLoaderTest, WhereTheLibraryIsFound) {
  const std::string search = "libtovrin_bridge.so";
  const std::string failed = "the analysis library could not be loaded by open(";
  // The steps take Places as a parameter because the paths exist only once the loop below has made
  // the case's folder.
  struct Case {
    const char* name;
    std::function<void(const Places&)> arrange;
    std::function<Outcome(const Places&)> act;
    std::function<Outcome(const Places&)> expected;
  };
  auto bundle = fromBundle;
  auto loader = [](const Places& p) { return fromDefaultLoader(p, false); };
  auto loaderWithVariable = [](const Places& p) { return fromDefaultLoader(p, true); };
  const std::vector<Case> cases = {
      {"a bundle file", [](const Places& p) { placeLibrary(p.bundled); }, bundle,
       [](const Places& p) { return Outcome{.description = "by open(" + p.bundled.string() + ")"}; }},
      {"no bundle file", [](const Places&) {}, bundle, [](const Places&) { return Outcome{.nothingInBundle = true}; }},
      {"a bundle file that cannot be opened",
       [](const Places& p) {
         // The file exists, so the lookup must not report an empty bundle, yet the system loader
         // cannot open plain text as a library.
         testing::write_file(p.bundled, "not a library");
         placeLibrary(p.development);  // never reached: no fallback
       },
       bundle,
       [&](const Places& p) {
         return Outcome{.error =
                            failed + p.bundled.string() + ") (after trying " + p.bundled.string() + " but has error "};
       }},
      {"the development folder", [](const Places& p) { placeLibrary(p.development); }, loader,
       [](const Places& p) { return Outcome{.description = "by open(" + p.development.string() + ")"}; }},
      {"the variable's folder", [](const Places& p) { placeLibrary(p.variableFile); }, loaderWithVariable,
       [](const Places& p) { return Outcome{.description = "by open(" + p.variableFile.string() + ")"}; }},
      {"only the variable's folder is tried", [](const Places& p) { placeLibrary(p.development); }, loaderWithVariable,
       [&](const Places& p) {
         // A valid development file is present, but the expected notes go from the variable's file
         // straight to the bare name. A name without a slash makes the system loader search its
         // own folders.
         return Outcome{.error = failed + search + ") (after trying " + p.variableFile.string() +
                                 " but it does not exist) (after trying " + search + " but has error "};
       }},
      {"a development file that cannot be opened",
       [](const Places& p) { testing::write_file(p.development, "not a library"); }, loader,
       [&](const Places& p) {
         // A file that exists but fails to open ends the attempts: its path stands in the open(
         // part, where the bare name would stand had the search gone on.
         return Outcome{.error = failed + p.development.string() + ") (after trying " + p.development.string() +
                                 " but has error "};
       }},
      {"nothing found", [](const Places&) {}, loader,
       [&](const Places& p) {
         // A missing file, unlike a broken one, leads on to the bare name, so two notes are
         // expected in the order of the attempts. This needs a machine whose system loader finds
         // no such library.
         return Outcome{.error = failed + search + ") (after trying " + p.development.string() +
                                 " but it does not exist) (after trying " + search + " but has error "};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case gives the system loader paths it has not seen before.
    const Places places;
    fs::create_directories(places.bin);
    c.arrange(places);
    const Outcome outcome = c.act(places);
    const Outcome expected = c.expected(places);
    EXPECT_EQ(outcome.nothingInBundle, expected.nothingInBundle);
    EXPECT_EQ(outcome.description, expected.description);
    // This has to stop the test on a mismatch, because the comparison below dereferences
    // expected.error whenever outcome.error is set.
    ASSERT_EQ(outcome.error.has_value(), expected.error.has_value()) << outcome.error.value_or("");
    if (outcome.error) {
      // The loader's own error text follows the fixed part and closes the note.
      EXPECT_EQ(outcome.error->substr(0, expected.error->size()), *expected.error);
      // The prefix comparison leaves the tail unchecked; the last character shows that the note
      // was closed after the loader's text.
      EXPECT_EQ(outcome.error->back(), ')');
    }
  }
  // The system loader's note carries its error text.
  const Places places;
  // Nothing was created in this folder, so the last attempt is the system loader's search, whose
  // wording for a missing file is checked below.
  const Outcome nothing = fromDefaultLoader(places, false);
  ASSERT_TRUE(nothing.error);
  EXPECT_NE(nothing.error->find("cannot open shared object file"), std::string::npos) << *nothing.error;
}

}  // namespace
}  // namespace tovrin::app
