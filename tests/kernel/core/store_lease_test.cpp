/*
 * Checks when a lease gets back a connection used before and when it gets a new one. A lease is
 * given back by the end of an inner scope; the next one is then judged by its connection pointer,
 * its row count or its transaction state. Because a connection can outlive its lease, every test
 * works in a folder of its own and meets no idle connection of another test.
 */
#include "core/store_lease.h"

#include <gtest/gtest.h>

#include "core/sqlite_statement.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

StoreLease lease(const fs::path& path) {
  auto leased = StoreLease::of(path);
  EXPECT_TRUE(leased.ok()) << (leased.ok() ? "" : leased.error().message);
  return std::move(leased).value();
}

int64_t count_photos(Store& store) {
  auto stmt = Statement::prepare(store.connection(), "SELECT COUNT(*) FROM photos");
  EXPECT_TRUE(stmt.ok());
  EXPECT_EQ(stmt->step(), SQLITE_ROW);
  return sqlite3_column_int64(stmt->get(), 0);
}

void add_photo(Store& store, const std::string& path) {
  PhotoUpsert photo;
  photo.path = path;
  ASSERT_TRUE(Store::upsert_photo_on(store.connection(), photo).ok());
}

TEST(StoreLease, TheNextLeaseOfTheSameIndexReusesTheConnectionAndSeesOtherWriters) {
  TempDir dir;
  sqlite3* first = nullptr;
  {
    StoreLease store = lease(dir / "index.db");
    // Kept past the lease only to compare addresses; the database is not reached through it.
    first = store->connection();
    add_photo(*store, "/a.jpg");
  }
  auto other = Store::open(dir / "index.db");  // another process's connection, as far as SQLite knows
  ASSERT_TRUE(other.ok());
  add_photo(*other, "/b.jpg");
  StoreLease again = lease(dir / "index.db");
  EXPECT_EQ(again->connection(), first);
  EXPECT_EQ(count_photos(*again), 2);
}

TEST(StoreLease, LeasesHeldAtOnceHaveTheirOwnConnections) {
  TempDir dir;
  StoreLease one = lease(dir / "index.db");
  StoreLease two = lease(dir / "index.db");
  EXPECT_NE(one->connection(), two->connection());
  TempDir elsewhere;
  { StoreLease idle = lease(dir / "index.db"); }
  // The idle connection given back just above belongs to the first index and must not be handed
  // out for this path.
  StoreLease other_index = lease(elsewhere / "index.db");
  add_photo(*other_index, "/elsewhere.jpg");
  EXPECT_EQ(count_photos(*one), 0) << "another folder's index is another database";
}

// A connection to a file that was since deleted or replaced would read and
// write a database nobody else sees any more.
TEST(StoreLease, AnIndexDeletedOrReplacedSinceIsOpenedAnew) {
  TempDir dir;
  const fs::path path = dir / "index.db";
  for (const bool replaced : {false, true}) {
    {
      StoreLease store = lease(path);
      add_photo(*store, "/old.jpg");
    }
    // The log and shared-memory files go with the index, or SQLite could meet an old log beside a
    // new file. Removing one that is absent is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.native() + suffix);
    if (replaced) {
      auto newer = Store::open(path);
      ASSERT_TRUE(newer.ok());
      add_photo(*newer, "/new.jpg");
      add_photo(*newer, "/newer.jpg");
    }
    StoreLease store = lease(path);
    // A connection to the old file would count 1, so both 0 and 2 show that the path was opened
    // anew.
    EXPECT_EQ(count_photos(*store), replaced ? 2 : 0) << (replaced ? "replaced" : "deleted");
    EXPECT_TRUE(fs::exists(path));
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.native() + suffix);
  }
}

TEST(StoreLease, AConnectionLeftInATransactionIsClosedNotReused) {
  TempDir dir;
  {
    StoreLease store = lease(dir / "index.db");
    // The lease ends with this transaction open. Reused as it is, the connection would still see
    // its uncommitted row and the count below would be 1.
    ASSERT_TRUE(exec(store->connection(), "BEGIN").ok());
    add_photo(*store, "/uncommitted.jpg");
  }
  StoreLease store = lease(dir / "index.db");
  EXPECT_TRUE(sqlite3_get_autocommit(store->connection()));
  EXPECT_EQ(count_photos(*store), 0);
}

}  // namespace
}  // namespace tovrin
