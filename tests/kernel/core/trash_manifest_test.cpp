/*
 * Pins the manifest's text format from both sides: what the renderer writes byte for byte, and
 * what the reader accepts or refuses. Rendering from scratch is the reference. Rendering after an
 * earlier list, appending in place and erasing in place must all end in the same text as that
 * reference, with the same entries and the same recorded place for each entry. The reader answers
 * a list or nothing at all, so a single bad entry refuses the whole text. The last tests cover the
 * twelve-digit ids that name entries.
 */
#include "core/trash_manifest.h"

#include <gtest/gtest.h>

#include <cctype>

#include <set>

#include "core/trash_entry_id.h"

namespace tovrin::trash {
namespace {

// The pair covers both shapes of an entry: one without a bookmark, and a system one with a
// bookmark and a time before 1970. Each call builds a new list, so a test may change its copy.
std::vector<TrashEntry> two_entries() {
  return {
      TrashEntry{"0123456789ab", "/photos/IMG 1.jpg", "/data/trash/0123456789ab_IMG 1.jpg", 1700000000,
                 TrashKind::tovrin, std::nullopt},
      TrashEntry{"fedcba987654", "/media/cam/DSC_0001.NEF", "/media/cam/.Trash-1000/files/DSC_0001.NEF", -5,
                 TrashKind::system, "00ff10"},
  };
}

// An empty list has no line breaks between its brackets, unlike a filled one. Code that adds the
// first entry or erases the last one has to switch between the two forms.
TEST(TrashManifest, EmptyListIsTwoBrackets) {
  auto text = render_manifest({});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "[]");
}

// The first object ends at its kind with no bookmark line, because an absent bookmark is left out
// rather than written as null. Nothing follows the closing bracket, not even a newline.
TEST(TrashManifest, TwoEntriesHaveTheExactLayout) {
  auto text = render_manifest(two_entries());
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text,
            "[\n"
            "  {\n"
            "    \"id\": \"0123456789ab\",\n"
            "    \"original_path\": \"/photos/IMG 1.jpg\",\n"
            "    \"trashed_path\": \"/data/trash/0123456789ab_IMG 1.jpg\",\n"
            "    \"trashed_at_unix\": 1700000000,\n"
            "    \"kind\": \"tovrin\"\n"
            "  },\n"
            "  {\n"
            "    \"id\": \"fedcba987654\",\n"
            "    \"original_path\": \"/media/cam/DSC_0001.NEF\",\n"
            "    \"trashed_path\": \"/media/cam/.Trash-1000/files/DSC_0001.NEF\",\n"
            "    \"trashed_at_unix\": -5,\n"
            "    \"kind\": \"system\",\n"
            "    \"bookmark\": \"00ff10\"\n"
            "  }\n"
            "]");
}

TEST(TrashManifest, StringsUseJsonEscapesAndKeepSlashesAndUtf8) {
  TrashEntry entry{"a", "/p/q\"uo\\te\x01\n\xC3\xA9.jpg", "/t", 0, TrashKind::tovrin, std::nullopt};
  auto text = render_manifest({entry});
  ASSERT_TRUE(text.ok());
  EXPECT_NE(text->find(R"("original_path": "/p/q\"uo\\te\u0001\n)"
                       "\xC3\xA9"
                       R"(.jpg")"),
            std::string::npos)
      << *text;
  EXPECT_EQ(parse_manifest(*text), std::vector<TrashEntry>{entry});
}

TEST(TrashManifest, PathThatIsNotUtf8CannotBeWritten) {
  // The byte FF occurs nowhere in valid UTF-8. JSON text could not carry it unchanged, so
  // rendering fails as a whole instead of writing a path that would read back as another file.
  TrashEntry entry{"a", "/photos/\xFF.jpg", "/t", 0, TrashKind::tovrin, std::nullopt};
  auto text = render_manifest({entry});
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().kind, IoErrorKind::InvalidInput);
  EXPECT_EQ(text.error().display(), "path contains invalid UTF-8 characters");
}

TEST(TrashManifest, WrittenManifestReadsBackUnchanged) {
  auto text = render_manifest(two_entries());
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(parse_manifest(*text), two_entries());
  EXPECT_EQ(parse_manifest("[]"), std::vector<TrashEntry>{});
}

// Key order, spacing and unknown keys do not matter, and the repeated id inside "extra" is
// tolerated because it is not a key of the entry itself. A missing kind reads as tovrin, a null
// bookmark as none, and an empty trashed path is accepted. The two times are the lowest and
// highest 64-bit values, so neither may pass through a floating-point number.
TEST(TrashManifest, ReaderAcceptsAnyLayoutOfTheSameContent) {
  const auto entries = parse_manifest(
      " [ {\"trashed_at_unix\":-9223372036854775808,\"extra\":{\"id\":1,\"id\":2},\"trashed_path\":\"/t\","
      "\"original_path\":\"/o\",\"id\":\"x\"},\n\t{\"id\":\"y\",\"original_path\":\"/o2\","
      "\"trashed_path\":\"\",\"trashed_at_unix\":9223372036854775807,\"kind\":\"system\","
      "\"bookmark\":null} ] \n");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0], (TrashEntry{"x", "/o", "/t", INT64_MIN, TrashKind::tovrin, std::nullopt}));
  EXPECT_EQ((*entries)[1], (TrashEntry{"y", "/o2", "", INT64_MAX, TrashKind::system, std::nullopt}));
}

// The stored path depends on the id alone, so entries with different ids differ in it even when
// they share an original path.
TrashEntry entry_of(const std::string& id, const std::string& original = "/photos/a.jpg") {
  return TrashEntry{id, original, "/data/trash/" + id + "_a.jpg", 1700000000, TrashKind::tovrin, std::nullopt};
}

// Each case renders `after` reusing the rendering of `before`: the text must be
// render_manifest's, byte for byte, whatever the two lists share.
struct ListChange {
  const char* what;
  std::vector<TrashEntry> before;
  std::vector<TrashEntry> after;
};

TEST(TrashManifest, RenderingAfterAnotherListGivesTheWholeListsText) {
  const TrashEntry a = entry_of("aaaaaaaaaaaa");
  const TrashEntry b = two_entries()[1];
  const TrashEntry c = entry_of("cccccccccccc", "/photos/q\"uote\u00e9.jpg");
  TrashEntry a_later = a;
  a_later.trashed_at_unix += 1;
  TrashEntry a_respelt = a;
  // Path comparison goes by components, so a_respelt equals a. A renderer that decided by == alone
  // whether to reuse a piece would keep the old spelling, and only the comparison of texts below
  // would notice.
  a_respelt.original_path = "/photos//a.jpg";  // equal as a path, another text
  const ListChange changes[] = {
      {"first entry", {}, {a}},
      {"one appended", {a, b}, {a, b, c}},
      {"two appended", {a}, {a, b, c}},
      {"first taken out", {a, b, c}, {b, c}},
      {"middle taken out", {a, b, c}, {a, c}},
      {"last taken out", {a, b, c}, {a, b}},
      {"all taken out", {a, b, c}, {}},
      {"taken out and appended", {a, b}, {b, c}},
      {"unchanged", {a, b, c}, {a, b, c}},
      {"time changed", {a, b}, {a_later, b}},
      {"path spelt otherwise", {a, b}, {a_respelt, b}},
      {"order reversed", {a, b, c}, {c, b, a}},
      {"twice the same entry", {a}, {a, a}},
      {"another list", {b}, {a, c}},
  };
  for (const ListChange& change : changes) {
    // A null pointer means there is no earlier rendering to reuse, so this builds the starting
    // state from nothing.
    const auto before = render_manifest_after(nullptr, change.before);
    ASSERT_TRUE(before.ok()) << change.what;
    const auto after = render_manifest_after(&*before, change.after);
    ASSERT_TRUE(after.ok()) << change.what;
    EXPECT_EQ(after->text, *render_manifest(change.after)) << change.what;
    EXPECT_EQ(after->entries, change.after) << change.what;
    ASSERT_EQ(after->pieces.size(), change.after.size()) << change.what;
    for (std::size_t i = 0; i < change.after.size(); ++i) {
      // A piece covers one object with its indentation, but not the comma and newline that part it
      // from the next. With a first piece of length L, the first starts at offset 2, after "[\n",
      // and the second at 2 + L + 2. Rendering the entry alone adds two characters on each side,
      // hence substr(2, size - 4).
      const RenderedManifest::Span piece = after->pieces[i];
      const std::string alone = *render_manifest({change.after[i]});  // "[\n" piece "\n]"
      EXPECT_EQ(after->text.substr(piece.offset, piece.length), alone.substr(2, alone.size() - 4))
          << change.what << ", entry " << i;
    }
  }
}

TEST(TrashManifest, RenderingAfterAnotherListRefusesAnAddedPathThatIsNotUtf8) {
  const auto before = render_manifest_after(nullptr, two_entries());
  ASSERT_TRUE(before.ok());
  std::vector<TrashEntry> after = two_entries();
  // The first two entries are unchanged and could be reused, yet the bad third one must still fail
  // the whole call. Reuse may not skip the check of what was added.
  after.push_back(TrashEntry{"a", "/photos/\xFF.jpg", "/t", 0, TrashKind::tovrin, std::nullopt});
  const auto text = render_manifest_after(&*before, after);
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().display(), "path contains invalid UTF-8 characters");
}

// Appending and erasing in place keep the text, the entries and every
// entry's place exactly as rendering the changed list anew gives them, also
// after several changes in a row.
TEST(TrashManifest, ChangesInPlaceGiveTheWholeListsText) {
  const TrashEntry a = entry_of("aaaaaaaaaaaa");
  const TrashEntry b = two_entries()[1];
  const TrashEntry c = entry_of("cccccccccccc", "/photos/q\"uote\u00e9.jpg");
  struct Step {
    bool append;
    TrashEntry entry;   // appended
    std::size_t index;  // erased
  };
  struct Changes {
    const char* what;
    std::vector<TrashEntry> before;
    std::vector<Step> steps;
    // Indexes count in the list as it stands at that step. In "erased then appended", {a, b, c}
    // becomes {b, c}, then {b, c, a}, and erase(1) takes out c to leave {b, a}.
    std::vector<TrashEntry> after;
  };
  const auto append = [](TrashEntry entry) { return Step{true, std::move(entry), 0}; };
  const auto erase = [](std::size_t index) { return Step{false, {}, index}; };
  const Changes cases[] = {
      {"first entry", {}, {append(a)}, {a}},
      {"one appended", {a, b}, {append(c)}, {a, b, c}},
      {"only one erased", {a}, {erase(0)}, {}},
      {"first erased", {a, b, c}, {erase(0)}, {b, c}},
      {"middle erased", {a, b, c}, {erase(1)}, {a, c}},
      {"last erased", {a, b, c}, {erase(2)}, {a, b}},
      {"appended then erased", {a, b}, {append(c), erase(2)}, {a, b}},
      {"emptied then appended", {a, b}, {erase(1), erase(0), append(c), append(a)}, {c, a}},
      {"erased then appended", {a, b, c}, {erase(0), append(a), erase(1)}, {b, a}},
  };
  for (const Changes& change : cases) {
    auto manifest = render_manifest_after(nullptr, change.before);
    ASSERT_TRUE(manifest.ok()) << change.what;
    for (const Step& step : change.steps) {
      if (step.append) {
        ASSERT_TRUE(append_entry(*manifest, step.entry).ok()) << change.what;
      } else {
        erase_entry(*manifest, step.index);
      }
    }
    const auto anew = render_manifest_after(nullptr, change.after);
    ASSERT_TRUE(anew.ok()) << change.what;
    EXPECT_EQ(manifest->text, anew->text) << change.what;
    EXPECT_EQ(manifest->entries, change.after) << change.what;
    ASSERT_EQ(manifest->pieces.size(), anew->pieces.size()) << change.what;
    // Offsets are compared one by one because an erase moves all later pieces forward. After
    // erase(0) on {a, b, c}, the piece of b must start at 2; a stale offset could leave this text
    // right and spoil the next change.
    for (std::size_t i = 0; i < anew->pieces.size(); ++i) {
      EXPECT_EQ(manifest->pieces[i].offset, anew->pieces[i].offset) << change.what << ", entry " << i;
      EXPECT_EQ(manifest->pieces[i].length, anew->pieces[i].length) << change.what << ", entry " << i;
    }
  }
}

TEST(TrashManifest, AppendingAPathThatIsNotUtf8ChangesNothing) {
  auto manifest = render_manifest_after(nullptr, two_entries());
  ASSERT_TRUE(manifest.ok());
  // A full copy taken before the call, since append_entry works on the manifest itself. A failed
  // append must leave text, entries and pieces in step with each other, so the caller can go on
  // using them.
  const RenderedManifest before = *manifest;
  const auto appended =
      append_entry(*manifest, TrashEntry{"a", "/photos/\xFF.jpg", "/t", 0, TrashKind::tovrin, std::nullopt});
  ASSERT_FALSE(appended.ok());
  EXPECT_EQ(appended.error().display(), "path contains invalid UTF-8 characters");
  EXPECT_EQ(manifest->text, before.text);
  EXPECT_EQ(manifest->entries, before.entries);
  EXPECT_EQ(manifest->pieces.size(), before.pieces.size());
}

// The reason also becomes the test's name, so it must be non-empty and stay unique once its
// punctuation and spaces are replaced.
struct RefusedManifest {
  const char* why;
  const char* text;
};

class TrashManifestStrictness : public ::testing::TestWithParam<RefusedManifest> {};

// Nothing is not the same as an empty list: "[]" reads as a list of no entries, while these texts
// give no list.
TEST_P(TrashManifestStrictness, ReadsAsNothing) {
  EXPECT_EQ(parse_manifest(GetParam().text), std::nullopt) << GetParam().why;
}

// Joins adjacent literals, so the argument must itself be a string literal and start with its own
// comma. The time is left out of the fixed part: passing "" gives the entry without a time, and
// passing ,"trashed_at_unix":1.5 gives the one with a fraction.
#define ENTRY_WITH(fields) "[{\"id\":\"x\",\"original_path\":\"/o\",\"trashed_path\":\"/t\"" fields "}]"

// The two out-of-range times lie exactly one past the limits that the layout test accepts. A null
// is refused for the kind though it is allowed for the bookmark, and bad UTF-8 is refused even
// under a key the reader does not know.
INSTANTIATE_TEST_SUITE_P(
    Refusals, TrashManifestStrictness,
    ::testing::Values(
        RefusedManifest{"duplicate key", ENTRY_WITH(",\"trashed_at_unix\":1,\"trashed_at_unix\":2")},
        RefusedManifest{"duplicate id",
                        "[{\"id\":\"x\",\"id\":\"x\",\"original_path\":\"/o\","
                        "\"trashed_path\":\"/t\",\"trashed_at_unix\":1}]"},
        RefusedManifest{"unknown kind", ENTRY_WITH(",\"trashed_at_unix\":1,\"kind\":\"finder\"")},
        RefusedManifest{"kind null", ENTRY_WITH(",\"trashed_at_unix\":1,\"kind\":null")},
        RefusedManifest{"kind in capitals", ENTRY_WITH(",\"trashed_at_unix\":1,\"kind\":\"System\"")},
        RefusedManifest{"time missing", ENTRY_WITH("")},
        RefusedManifest{"time with a fraction", ENTRY_WITH(",\"trashed_at_unix\":1.5")},
        RefusedManifest{"time as a real", ENTRY_WITH(",\"trashed_at_unix\":1e3")},
        RefusedManifest{"time as text", ENTRY_WITH(",\"trashed_at_unix\":\"1\"")},
        RefusedManifest{"time past 64 bits", ENTRY_WITH(",\"trashed_at_unix\":9223372036854775808")},
        RefusedManifest{"time below 64 bits", ENTRY_WITH(",\"trashed_at_unix\":-9223372036854775809")},
        RefusedManifest{"id missing", "[{\"original_path\":\"/o\",\"trashed_path\":\"/t\",\"trashed_at_unix\":1}]"},
        RefusedManifest{"path not text",
                        "[{\"id\":\"x\",\"original_path\":7,\"trashed_path\":\"/t\","
                        "\"trashed_at_unix\":1}]"},
        RefusedManifest{"bookmark not text", ENTRY_WITH(",\"trashed_at_unix\":1,\"bookmark\":12")},
        RefusedManifest{"text after the array", "[] x"}, RefusedManifest{"second array", "[][]"},
        RefusedManifest{"object at the top", "{}"}, RefusedManifest{"entry not an object", "[1]"},
        RefusedManifest{"cut short", "[{\"id\":\"x\""}, RefusedManifest{"empty file", ""},
        RefusedManifest{"byte-order mark", "\xEF\xBB\xBF[]"},
        RefusedManifest{"invalid UTF-8 in a string", ENTRY_WITH(",\"trashed_at_unix\":1,\"note\":\"\xFF\"")}),
    // Test names from the reason, so a failure names its case.
    [](const ::testing::TestParamInfo<RefusedManifest>& info) {
      // Test names may hold only letters, digits and underscores, so "byte-order mark" becomes
      // byte_order_mark. The cast is needed because isalnum is undefined for negative char values.
      std::string name;
      for (const char* c = info.param.why; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// The expected values fit the clock times 9e3779b1 (hex) plus the counter, cut to 48 bits. The
// counter is added, not xored: 9e3779b1 with counter 1 gives 9e3779b2, where xor would give
// 9e3779b0. Small results are padded with zeros to twelve digits.
TEST(TrashEntryId, MixesClockAndCounterIntoTwelveDigits) {
  EXPECT_EQ(entry_id_from(0, 0), "000000000000");
  EXPECT_EQ(entry_id_from(1, 0), "00009e3779b1");
  EXPECT_EQ(entry_id_from(1, 1), "00009e3779b2");
  EXPECT_EQ(entry_id_from(uint64_t{1} << 40, 0), "b10000000000");  // wraps, keeps the low 48 bits
  EXPECT_EQ(entry_id_from(0, UINT64_MAX), "ffffffffffff");
}

TEST(TrashEntryId, NewIdsAreLowerHexAndDistinct) {
  // The set drops repeats, so its final size equals the number of calls only if no id came twice,
  // even among ids made in quick succession.
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = new_entry_id();
    ASSERT_EQ(id.size(), 12u);
    ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace tovrin::trash
