// Deleting photos through the built analysis library under a temporary XDG_DATA_HOME: a plain
// photo goes to the home trash, an export-cache copy to the application trash, a refusal of
// the system Trash (provoked in a child test run bound by mode bits) falls back to the
// application trash with its warning, an unmovable photo raises the library's text, and a
// permanent delete without consent stores and touches nothing.
#include "services/deletion/photo_deletion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bridge_client/api.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/kernel_lib.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/child_test_run.h"
#include "support/log_home.h"
#include "support/mode_bits.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

class PhotoDeletionRealLibraryTest : public testing::LogHomeTest {
 protected:
  static void SetUpTestSuite() {
    // The library is set up once per process, so another suite that ran earlier in the same
    // process may already have done it.
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }
  void SetUp() override {
    // Export-cache copies are recognised only below a known support folder; without this line
    // cacheCopy() would be treated as a plain file and go to the system Trash.
    AppSupportRoot::setForTesting(AppSupportRoot::platformFolder());
    awaitTask(log_.init());
  }
  // The override is global to the process and would otherwise reach the tests that follow.
  void TearDown() override { AppSupportRoot::setForTesting(std::nullopt); }

  // A path in the test's XDG_DATA_HOME.
  static QString inDataHome(const QString& relative) { return qEnvironmentVariable("XDG_DATA_HOME") + u'/' + relative; }

  // Writes a photo file (folders made) and answers the record of it.
  bridge::PhotoDto photoAt(const QString& path, qint64 id = 1) const {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Six bytes, in step with the fileSize set below.
    file.write("pixels");
    bridge::PhotoDto photo;
    photo.id = id;
    photo.path = path.toStdString();
    photo.fileSize = 6;
    return photo;
  }
  QString plainPhoto() const { return inDataHome(QStringLiteral("Pictures/a.jpg")); }
  // The copy lies directly in the library folder of the cache; a file in a folder below it would
  // count as a plain file.
  QString cacheCopy() const {
    return AppSupportRoot::platformFolder() + QStringLiteral("/photos_cache/library/ASSET1_0.jpg");
  }
  QString homeTrash() const { return inDataHome(QStringLiteral("Trash")); }
  QString libraryFolder() const { return inDataHome(QStringLiteral("tovrin/Tovrin")); }

  QList<testing::Json> refusals() const {
    QList<testing::Json> lines = jsonLines(currentLog());
    // Keeps only the fallback warnings. A line without an "ev" field reads as an empty name and is
    // dropped as well.
    lines.removeIf([](const testing::Json& line) { return line.value("ev", "") != "system_trash_refused"; });
    return lines;
  }
  std::vector<bridge::TrashEntryDto> trash() const { return awaitTask(listTrash()); }

  DiagnosticsLog log_;
};

// The prediction of goesToSystemTrash, the result of the delete and the entry in the listing must
// all agree on where the photo went. Both photos share one trash, so the second pass also shows
// that a new entry is listed last.
TEST_F(PhotoDeletionRealLibraryTest, APlainPhotoGoesToTheHomeTrashAndACacheCopyToTheApplicationTrash) {
  const struct {
    const char* name;
    QString path;
    bool systemTrash;
  } cases[] = {
      {"a plain photo", plainPhoto(), true},
      {"an export-cache copy", cacheCopy(), false},
  };
  for (const auto& c : cases) {
    const bridge::PhotoDto photo = photoAt(c.path);
    EXPECT_EQ(goesToSystemTrash(c.path), c.systemTrash) << c.name;
    const TrashedPhoto trashed = awaitTask(deletePhotoAndTrash(photo, log_));
    EXPECT_EQ(trashed.systemTrash, c.systemTrash) << c.name;
    EXPECT_FALSE(QFile::exists(c.path)) << c.name;
    const std::vector<bridge::TrashEntryDto> entries = trash();
    // Has to stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(entries.empty()) << c.name;
    EXPECT_EQ(QString::fromStdString(entries.back().id), trashed.entryId) << c.name;
    EXPECT_EQ(entries.back().inSystemTrash, c.systemTrash) << c.name;
  }
  EXPECT_TRUE(QFile::exists(homeTrash() + QStringLiteral("/files/a.jpg")));
  // A cache copy belongs in the application trash from the start, so its way there is no fallback
  // and logs no warning.
  EXPECT_TRUE(refusals().isEmpty());
}

// A process with root's rights may write despite missing mode bits, so the refusal can be provoked
// only after giving that right up. That happens in a child process to leave the other tests of
// this one unaffected.
TEST_F(PhotoDeletionRealLibraryTest, ARefusingSystemTrashFallsBackWithItsReason) {
  const testing::ChildTestRun run =
      testing::runTestsInChild(QStringLiteral("PhotoDeletionRealLibraryTest.RefusalInAChildBoundByModeBits"), {});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  // The exit code alone is not enough: a child that skipped its test, or whose filter matched
  // none, also ends with 0 but reports no passed test.
  EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
}

// Run by the test above in a child process; skipped elsewhere.
TEST_F(PhotoDeletionRealLibraryTest, RefusalInAChildBoundByModeBits) {
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in a child test run";
  // Before the library's first call starts its worker threads, which inherit the loss.
  testing::lose_mode_bit_override_on_this_thread();
  ASSERT_TRUE(QDir().mkpath(homeTrash()));
  // Read and search without write: the trash can still be found and listed, but no entry can be
  // created in it.
  ASSERT_TRUE(QFile::setPermissions(homeTrash(), QFile::ReadOwner | QFile::ExeOwner));
  const bridge::PhotoDto photo = photoAt(plainPhoto());
  // The prediction does not notice the missing write permission, so the refusal shows up only
  // during the move, which is the case the fallback exists for.
  EXPECT_TRUE(goesToSystemTrash(plainPhoto())) << "the volume has a system Trash";

  const TrashedPhoto trashed = awaitTask(deletePhotoAndTrash(photo, log_));
  // Comes before the first ASSERT that could end the test early, so the folder gets its write
  // permission back in either case.
  QFile::setPermissions(homeTrash(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(trashed.systemTrash);
  EXPECT_FALSE(QFile::exists(plainPhoto()));
  const std::vector<bridge::TrashEntryDto> entries = trash();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].inSystemTrash);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(entries[0].trashedPath)));
  const QList<testing::Json> lines = refusals();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].value("lvl", ""), "warn") << lines[0].dump();
  ASSERT_TRUE(lines[0].contains("f")) << lines[0].dump();
  // The reason carries the system's own text for the refused write, so a fallback with another
  // cause would fail here.
  EXPECT_NE(lines[0]["f"].value("reason", "").find("Permission denied"), std::string::npos) << lines[0].dump();
}

// A missing file is an error of the photo and not a refusal by the Trash: it reaches the caller
// with the system's text and leaves no trash entry behind.
TEST_F(PhotoDeletionRealLibraryTest, AnUnmovablePhotoRaisesTheLibrarysText) {
  bridge::PhotoDto photo;
  photo.id = 1;
  photo.path = inDataHome(QStringLiteral("Pictures/gone.jpg")).toStdString();
  try {
    awaitTask(deletePhotoAndTrash(photo, log_));
    ADD_FAILURE() << "a missing photo was trashed";
  } catch (const KernelLibDeclaredError& error) {
    EXPECT_STREQ(error.what(), "No such file or directory (os error 2)");
  }
  EXPECT_TRUE(trash().empty());
}

// Outcomes line up with the photos given, while the trash lists only what was moved. With the
// second of four photos missing, outcomes 0, 2 and 3 belong to entries 0, 1 and 2. Entries of both
// trashes share that one list in the order of the batch, and the failure does not keep the later
// photos from moving.
TEST_F(PhotoDeletionRealLibraryTest, ABatchMovesEachPhotoItsWayAndAnswersAFailureInItsPlace) {
  const bridge::PhotoDto plain = photoAt(plainPhoto(), 1);
  bridge::PhotoDto missing;
  missing.id = 2;
  missing.path = inDataHome(QStringLiteral("Pictures/gone.jpg")).toStdString();
  const bridge::PhotoDto copy = photoAt(cacheCopy(), 3);
  const bridge::PhotoDto second = photoAt(inDataHome(QStringLiteral("Pictures/b.jpg")), 4);

  const std::vector<TrashedPhotoOutcome> outcomes =
      awaitTask(deletePhotosAndTrash({plain, missing, copy, second}, log_));
  // The sizes are asserted because the loop below indexes both lists with fixed numbers.
  ASSERT_EQ(outcomes.size(), 4u);
  const std::vector<bridge::TrashEntryDto> entries = trash();
  ASSERT_EQ(entries.size(), 3u);
  const struct {
    std::size_t outcome;
    std::size_t entry;
    bool systemTrash;
  } moved[] = {{0, 0, true}, {2, 1, false}, {3, 2, true}};
  for (const auto& m : moved) {
    ASSERT_TRUE(outcomes[m.outcome].trashed.has_value()) << m.outcome;
    EXPECT_FALSE(outcomes[m.outcome].failure) << m.outcome;
    EXPECT_EQ(outcomes[m.outcome].trashed->systemTrash, m.systemTrash) << m.outcome;
    EXPECT_EQ(outcomes[m.outcome].trashed->entryId, QString::fromStdString(entries[m.entry].id)) << m.outcome;
  }
  ASSERT_FALSE(outcomes[1].trashed.has_value());
  try {
    std::rethrow_exception(outcomes[1].failure);
  } catch (const KernelLibDeclaredError& error) {
    EXPECT_STREQ(error.what(), "No such file or directory (os error 2)");
  }
  EXPECT_FALSE(QFile::exists(plainPhoto()));
  EXPECT_FALSE(QFile::exists(cacheCopy()));
  // The missing photo is reported in its outcome only; it must not be logged as a refusal by the
  // system Trash.
  EXPECT_TRUE(refusals().isEmpty());
}

TEST_F(PhotoDeletionRealLibraryTest, APermanentDeleteWithoutConsentStoresAndTouchesNothing) {
  const bridge::PhotoDto photo = photoAt(plainPhoto(), 7);
  try {
    // The consent names photo 8 while the photo is 7: a consent counts for the ids it lists, not
    // for whatever photo it is passed with.
    awaitTask(permanentlyDeletePhoto(photo, PermanentDeleteConsent{8}));
    ADD_FAILURE() << "deleted without consent";
  } catch (const PermanentDeleteNotConfirmed& error) {
    EXPECT_STREQ(error.what(), "photo 7 was not confirmed for permanent delete");
  }
  EXPECT_TRUE(QFile::exists(plainPhoto()));
  EXPECT_FALSE(QFile::exists(libraryFolder() + QStringLiteral("/index.db"))) << "no decision was stored";

  // With consent the decision is stored first; the library then refuses a photo on the
  // trash's own drive, and the file stays.
  try {
    // Now the consent matches, so the call gets as far as the library. Photo and trash share the
    // temporary folder's drive, where a move is always possible, and the library insists on that
    // move.
    awaitTask(permanentlyDeletePhoto(photo, PermanentDeleteConsent{7}));
    ADD_FAILURE() << "deleted a photo on the trash's drive";
  } catch (const KernelLibDeclaredError& error) {
    EXPECT_STREQ(error.what(), "on the same drive as the trash: move it to the trash instead");
  }
  EXPECT_TRUE(QFile::exists(plainPhoto()));
  // The index exists although the delete failed, which shows that the decision was written before
  // the file was to be touched.
  EXPECT_TRUE(QFile::exists(libraryFolder() + QStringLiteral("/index.db")));
}

// The exception carries the finished deletes along with the cause, and its text joins their number
// with the cause's own message.
TEST(PartialCommitExceptionTest, CountsTheCommittedPhotos) {
  const PartialCommitException error({CommittedDelete{}, CommittedDelete{}, CommittedDelete{}},
                                     std::make_exception_ptr(std::runtime_error("disk full")));
  EXPECT_STREQ(error.what(), "Commit failed after 3 photos: disk full");
  EXPECT_EQ(error.committed().size(), 3);
}

}  // namespace
}  // namespace tovrin::app
