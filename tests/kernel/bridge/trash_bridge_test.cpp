// The trash functions as the user interface reaches them: by number through
// the exported entries, with their reply frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/records.h"
#include "support/bridge_fixture.h"

namespace tovrin::testing {
namespace {

namespace fs = std::filesystem;
using bridge::TrashedPhotoDto;
using bridge::TrashEntryDto;
using bridge::TrashRestoreOutcome;

// Tests built on this put real files under data_home_ and judge the trash by the reply frames, so
// what they compare is what a caller on the wire receives.
class TrashBridgeTest : public BridgeTest {
 protected:
  // Returns the path as the native string that goes into the arguments. Tests later compare that
  // same string with originalPath and with the file system, so it must not be normalised. Calling
  // it with a name already in use writes to the same path.
  std::string photo(const std::string& name) {
    write_file(data_home_ / "photos" / name, "pixels");
    return (data_home_ / "photos" / name).native();
  }
  // A reply other than success is recorded as a failure here, but the payload is decoded all the
  // same. The call is also a step in its own right where a test needs the trash folder to exist.
  std::vector<TrashEntryDto> listed() {
    const ReceivedFrame reply = host().call(FunctionNumber::listTrash);
    EXPECT_EQ(reply.action, kSuccess);
    return reply.decode<std::vector<TrashEntryDto>>();
  }
};

TEST_F(TrashBridgeTest, ARoundTripThroughTheWire) {
  const std::string original = photo("a.jpg");
  // With both flags false the photo does not go to the system trash, so the reply carries an
  // entryId that the list must show and restoreFromTrash accepts.
  ReceivedFrame reply = host().call(FunctionNumber::trashPhoto, encode_arguments(original, false, false));
  ASSERT_EQ(reply.action, kSuccess);
  const auto trashed = reply.decode<TrashedPhotoDto>();
  EXPECT_FALSE(trashed.inSystemTrash);
  EXPECT_EQ(trashed.systemTrashError, std::nullopt);

  const auto entries = listed();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, trashed.entryId);
  EXPECT_EQ(entries[0].originalPath, original);

  reply = host().call(FunctionNumber::restoreFromTrash, encode_arguments(trashed.entryId));
  ASSERT_EQ(reply.action, kSuccess);
  // Compared as raw bytes, not decoded, so the wire form of the restored outcome is fixed here as
  // four zero bytes. Decoding with the same enum would not notice if its numbering changed.
  EXPECT_EQ(reply.payload, (Bytes{0, 0, 0, 0})) << "restored";
  EXPECT_TRUE(fs::exists(original));
  EXPECT_TRUE(listed().empty());
}

TEST_F(TrashBridgeTest, ABatchAnswersEachPhotoInOrder) {
  // The path "/" has no last component to use as a file name. It stands between two good photos so
  // that a batch stopping at the first error would fail the checks on outcomes[2].
  const std::vector<std::string> paths{photo("a.jpg"), std::string("/"), photo("b.jpg")};
  ReceivedFrame reply = host().call(FunctionNumber::trashPhotos, encode_arguments(paths, false, false));
  ASSERT_EQ(reply.action, kSuccess);
  const auto outcomes = reply.decode<std::vector<bridge::TrashPhotoOutcomeDto>>();
  ASSERT_EQ(outcomes.size(), 3u);
  ASSERT_TRUE(outcomes[0].trashed.has_value());
  // A refused photo answers with no trashed value and the error text, in its own place in the
  // list, while the frame as a whole still reports success.
  EXPECT_EQ(outcomes[1], (bridge::TrashPhotoOutcomeDto{std::nullopt, "path has no file name"}));
  ASSERT_TRUE(outcomes[2].trashed.has_value());
  const auto entries = listed();
  // Three paths give two entries, because the refused one leaves none. The list follows the order
  // of trashing, so entries[1] belongs to outcomes[2].
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, outcomes[0].trashed->entryId);
  EXPECT_EQ(entries[0].originalPath, paths[0]);
  EXPECT_EQ(entries[1].id, outcomes[2].trashed->entryId);
  EXPECT_EQ(entries[1].originalPath, paths[2]);
  EXPECT_FALSE(fs::exists(paths[0]));
  EXPECT_FALSE(fs::exists(paths[2]));

  // An empty batch succeeds with an empty list, here with both flags true.
  reply = host().call(FunctionNumber::trashPhotos, encode_arguments(std::vector<std::string>{}, true, true));
  ASSERT_EQ(reply.action, kSuccess);
  EXPECT_TRUE(reply.decode<std::vector<bridge::TrashPhotoOutcomeDto>>().empty());
}

TEST_F(TrashBridgeTest, ABatchRestoreAnswersEachEntryAndTheOthersGoOn) {
  const std::vector<std::string> paths{photo("a.jpg"), photo("b.jpg"), photo("c.jpg")};
  std::vector<int64_t> ids;
  // A decision is stored against an index id, so each photo needs a row first. The ids follow the
  // order of paths, and the rows read back below are checked in that same order.
  for (const std::string& path : paths) ids.push_back(seed_photo(path));
  // The marks must be set before trashing and restoring, or the empty decisions expected at the
  // end would prove nothing.
  host().call(FunctionNumber::setDecisions, encode_arguments(ids, std::optional<std::string>("delete")));
  ReceivedFrame reply = host().call(FunctionNumber::trashPhotos, encode_arguments(paths, false, false));
  ASSERT_EQ(reply.action, kSuccess);
  std::vector<std::string> entryIds;
  for (const auto& outcome : reply.decode<std::vector<bridge::TrashPhotoOutcomeDto>>()) {
    ASSERT_TRUE(outcome.trashed.has_value());
    entryIds.push_back(outcome.trashed->entryId);
  }
  // The original b.jpg is in the trash by now, so this file occupies its old location and blocks
  // the restore of entryIds[1].
  write_file(paths[1], "another photo took its place");

  reply = host().call(FunctionNumber::restoreEntriesFromTrash,
                      encode_arguments(std::vector<std::string>{entryIds[0], entryIds[1], "unknown", entryIds[2]}));
  ASSERT_EQ(reply.action, kSuccess);
  using Outcome = bridge::TrashRestoreEntryOutcomeDto;
  // One answer per requested id, in request order. The third is for "unknown", which matches no
  // entry: it counts as restored and carries no error. The fourth shows that the blocked second
  // entry did not stop c.jpg from going back.
  const std::vector<Outcome> expected{{TrashRestoreOutcome::restored, std::nullopt},
                                      {std::nullopt, "a file is already at the original location"},
                                      {TrashRestoreOutcome::restored, std::nullopt},
                                      {TrashRestoreOutcome::restored, std::nullopt}};
  EXPECT_EQ(reply.decode<std::vector<Outcome>>(), expected);
  EXPECT_EQ(file_contents(paths[0]), "pixels");
  // The blocked restore must leave the newer file untouched as well as keep its own entry.
  EXPECT_EQ(file_contents(paths[1]), "another photo took its place");
  EXPECT_EQ(file_contents(paths[2]), "pixels");
  const auto entries = listed();
  ASSERT_EQ(entries.size(), 1u) << "only the entry that could not go back stays";
  EXPECT_EQ(entries[0].id, entryIds[1]);
  const std::vector<PhotoRow> rows = index_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].user_decision, std::nullopt) << "a restored photo loses its delete mark";
  EXPECT_EQ(rows[1].user_decision, "delete") << "one still in the trash keeps it";
  EXPECT_EQ(rows[2].user_decision, std::nullopt);

  reply = host().call(FunctionNumber::restoreEntriesFromTrash, encode_arguments(std::vector<std::string>{}));
  ASSERT_EQ(reply.action, kSuccess);
  EXPECT_TRUE(reply.decode<std::vector<Outcome>>().empty());
}

TEST_F(TrashBridgeTest, DeclaredErrorsAreErrorFrames) {
  // A refusal the function declares arrives as kError with the bare message as its text, unlike
  // the kFailure frames that an unusable trash folder gives.
  ReceivedFrame reply = host().call(FunctionNumber::trashPhoto, encode_arguments(std::string("/"), false, false));
  EXPECT_EQ(reply.action, kError);
  EXPECT_EQ(reply.text(), "path has no file name");

  listed();  // makes the trash folder, on the same volume as the photo
  reply = host().call(FunctionNumber::permanentlyDeleteOffDrivePhoto, encode_arguments(photo("b.jpg")));
  EXPECT_EQ(reply.action, kError);
  EXPECT_EQ(reply.text(), "on the same drive as the trash: move it to the trash instead");
}

TEST_F(TrashBridgeTest, RemovingAndEmptyingAnswerWithoutPayload) {
  // The entryId is needed to remove this one entry. Since b.jpg stays behind, the count of one
  // afterwards shows that removal took just the named entry, and emptyTrash still has something to
  // clear.
  const auto a =
      host().call(FunctionNumber::trashPhoto, encode_arguments(photo("a.jpg"), false, false)).decode<TrashedPhotoDto>();
  host().call(FunctionNumber::trashPhoto, encode_arguments(photo("b.jpg"), false, false));
  ReceivedFrame reply =
      host().call(FunctionNumber::removeTrashEntries, encode_arguments(std::vector<std::string>{a.entryId}));
  EXPECT_EQ(reply.action, kSuccess);
  EXPECT_TRUE(reply.payload.empty());
  EXPECT_EQ(listed().size(), 1u);
  reply = host().call(FunctionNumber::emptyTrash);
  EXPECT_EQ(reply.action, kSuccess);
  EXPECT_TRUE(listed().empty());
}

TEST_F(TrashBridgeTest, AnUnusableTrashFolderGivesFailureFrames) {
  // A regular file under the folder's name makes opening it as a directory fail with ENOTDIR,
  // which is os error 20 in the expected text.
  write_file(library_dir() / "trash", "a file where the folder belongs");
  const std::string cause = "failed to open trash dir: Other: Not a directory (os error 20)";
  // The empty id list and the made-up id "x" fail just like the listing does. With a usable folder
  // an empty restore batch succeeds, so these cases show that the folder is opened even when there
  // is no entry to work on.
  for (const auto& [function, arguments] : std::vector<std::pair<FunctionNumber, Bytes>>{
           {FunctionNumber::listTrash, {}},
           {FunctionNumber::emptyTrash, {}},
           {FunctionNumber::removeTrashEntries, encode_arguments(std::vector<std::string>{})},
           {FunctionNumber::restoreFromTrash, encode_arguments(std::string("x"))},
           {FunctionNumber::restoreEntriesFromTrash, encode_arguments(std::vector<std::string>{"x"})}}) {
    const ReceivedFrame reply = host().call(function, arguments);
    // The number is printed because the loop runs several functions through the same two checks.
    EXPECT_EQ(reply.action, kFailure) << bridge::wire_number(function);
    EXPECT_EQ(reply.text(), cause) << bridge::wire_number(function);
  }
  const ReceivedFrame guarded = host().call(FunctionNumber::trashPhoto, encode_arguments(photo("a.jpg"), false, false));
  EXPECT_EQ(guarded.action, kFailure);
  // Here the cause is wrapped in a longer message that also names the command, so both parts are
  // searched for instead of comparing the whole text.
  EXPECT_NE(guarded.text().find("`trash_photo`"), std::string::npos) << guarded.text();
  EXPECT_NE(guarded.text().find(cause), std::string::npos) << guarded.text();
}

}  // namespace
}  // namespace tovrin::testing
