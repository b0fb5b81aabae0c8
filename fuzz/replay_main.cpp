// The main of a fuzz target in the builds without libFuzzer: it runs the target's entry
// (LLVMFuzzerTestOneInput, after LLVMFuzzerInitialize when the target has one) on every
// file it is given, a folder standing for the regular files in it, in name order. So every
// seed of fuzz/corpus/<target>/ is run as a test of the normal and the sanitizer builds,
// and a crash input kept from a fuzzing run replays the same way. Arguments that begin with
// "-" are libFuzzer's flags and are skipped. Fails when it finds no input at all, so that a
// missing or empty corpus folder is noticed. Single-threaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The files `argument` names: itself, or the regular files of the folder it names.
std::vector<fs::path> inputsOf(const fs::path& argument) {
  if (!fs::is_directory(argument)) return {argument};
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(argument)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The bytes of `file` in a buffer of exactly their size, so that the sanitizers see any
// read past the end; false when it cannot be read.
bool replay(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return false;
  const std::vector<char> contents{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[contents.size()]);
  std::copy(contents.begin(), contents.end(), bytes.get());
  std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), contents.size());
  LLVMFuzzerTestOneInput(bytes.get(), contents.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    for (const fs::path& file : inputsOf(argv[i])) {
      if (!replay(file)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
      }
      ++replayed;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
