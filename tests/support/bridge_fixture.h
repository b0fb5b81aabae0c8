// Fixture of the bridge tests: a fresh data root per test (through
// XDG_DATA_HOME, which the library reads on every call) and the process's
// bridge host.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "bridge/function_numbers.h"
#include "core/store.h"
#include "support/bridge_host.h"
#include "support/temp_dir.h"

namespace tovrin::testing {

// The bridge's functions are named by their numbers' table.
using bridge::FunctionNumber;

inline constexpr uint8_t kSuccess = 0;
inline constexpr uint8_t kError = 1;
inline constexpr uint8_t kStreamClosed = 2;
inline constexpr uint8_t kFailure = 3;

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (data_home_ / "data").c_str(), 1);
    // Death tests re-run the program; "threadsafe" keeps the worker threads
    // of this process out of the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  BridgeHost& host() { return BridgeHost::instance(); }
  // The library's data folder of this test.
  std::filesystem::path library_dir() const { return data_home_ / "data" / "tovrin" / "Tovrin"; }
  std::filesystem::path index_path() const { return library_dir() / "index.db"; }

  // Adds a row to the test's index (as an earlier scan would have) and returns its id.
  int64_t seed_photo(const PhotoUpsert& photo) {
    std::filesystem::create_directories(library_dir());
    auto store = Store::open(index_path());
    EXPECT_TRUE(store.ok());
    auto id = Store::upsert_photo_on(store->connection(), photo);
    EXPECT_TRUE(id.ok());
    return id.ok() ? id.value() : 0;
  }
  // Adds the rows in one transaction.
  void seed_photos(const std::vector<PhotoUpsert>& photos) {
    std::filesystem::create_directories(library_dir());
    auto store = Store::open(index_path());
    ASSERT_TRUE(store.ok());
    auto txn = store->begin();
    ASSERT_TRUE(txn.ok());
    for (const PhotoUpsert& photo : photos) ASSERT_TRUE(txn->upsert_photo(photo).ok());
    ASSERT_TRUE(txn->commit().ok());
  }
  int64_t seed_photo(const std::string& path) {
    PhotoUpsert photo;
    photo.path = path;
    return seed_photo(photo);
  }

  // Every row of the test's index, ascending by id.
  std::vector<PhotoRow> index_rows() {
    auto store = Store::open(index_path());
    EXPECT_TRUE(store.ok());
    auto rows = store->all_photos();
    EXPECT_TRUE(rows.ok());
    return rows.ok() ? rows.value() : std::vector<PhotoRow>{};
  }

  TempDir data_home_;
};

}  // namespace tovrin::testing
