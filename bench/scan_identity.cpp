// Records the observable outcome of a scan of one folder (see
// tests/support/scan_fingerprint.h) into a text file, so that a change to the
// analysis can be proven to leave every result bit-identical: record with the
// unchanged library, record again after the change, compare the two files.
//
// Usage: scan_identity FOLDER OUTPUT [--rescan]
//   --rescan  also scans the unchanged folder a second time and appends that
//             scan's outcome and a dump of the whole index it leaves.
// The index and thumbnails go to a temporary data folder, removed at the end.
// Loads libtovrin_bridge.so of the build folder this program sits in.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scan_fingerprint.h"
#include "support/temp_dir.h"

namespace tovrin::testing {
namespace {

// One scan of `folder`, its fingerprint, and how long it took.
std::string scan_and_fingerprint(const std::filesystem::path& folder, const std::filesystem::path& library,
                                 const char* label) {
  const auto start = std::chrono::steady_clock::now();
  const std::optional<bridge::ScanSummaryDto> summary = run_bridge_scan(folder);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!summary) throw std::runtime_error(std::string(label) + " failed");
  std::fprintf(stderr, "%s: %.3f s, %lld photos\n", label, seconds, static_cast<long long>(summary->totalPhotos));
  auto store = Store::open(library / "index.db");
  if (!store.ok()) throw std::runtime_error("cannot open the index");
  auto rows = store->all_photos();
  if (!rows.ok()) throw std::runtime_error("cannot read the index");
  return scan_fingerprint(*summary, rows.value(), folder, library / "thumbnails");
}

int run(int argc, char** argv) {
  if (argc < 3 || (argc == 4 && std::strcmp(argv[3], "--rescan") != 0) || argc > 4) {
    std::fprintf(stderr, "usage: %s FOLDER OUTPUT [--rescan]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]).lexically_normal();
  const bool rescan = argc == 4;
  TempDir data_home;
  setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  const std::filesystem::path library = data_home.path() / "tovrin" / "Tovrin";

  std::string text = scan_and_fingerprint(folder, library, "first scan");
  if (rescan) {
    text += "## rescan\n" + scan_and_fingerprint(folder, library, "rescan");
    text += "## index\n" + index_dump(library / "index.db", folder);
  }
  std::ofstream(argv[2], std::ios::binary) << text;
  return 0;
}

}  // namespace
}  // namespace tovrin::testing

int main(int argc, char** argv) {
  try {
    return tovrin::testing::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scan_identity: %s\n", e.what());
    return 1;
  }
}
