// The build embeds only the network it expects: cmake/EmbeddedModel.cmake
// refuses a file whose sha256 differs from the one named, run here the way
// the build runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

const std::filesystem::path kModel = TOVRIN_MODEL_PATH;
const std::string kCheckScript = std::string(TOVRIN_SOURCE_DIR) + "/cmake/EmbeddedModel.cmake";

struct CmakeRun {
  int status;
  std::string output;
};

// Runs `arguments` with cmake, stdout and stderr together.
CmakeRun cmake(const std::string& arguments) {
  // The single quotes around the program path keep a path with spaces in one piece for the shell.
  // The arguments go in unquoted, so each caller quotes its own paths.
  const std::string command = "'" TOVRIN_CMAKE_COMMAND "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  // A process ended by a signal has no exit code and gets -1, as a failed popen does, so 0 stands
  // only for a normal exit with code 0.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Runs the check alone, with no configure step. cmake sees only the -D definitions that come
// before -P, so `extra` must stay in front of the script.
CmakeRun check_script(const std::filesystem::path& model, const std::string& extra = "") {
  return cmake("-DTOVRIN_MODEL_PATH='" + model.string() + "' " + extra + " -P '" + kCheckScript + "'");
}

// A copy of the embedded network with the byte in its middle changed.
std::filesystem::path changed_copy(const TempDir& dir) {
  const std::filesystem::path copy = dir / "mobilenetv2-imagenet.onnx";
  std::filesystem::copy_file(kModel, copy);
  std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
  const std::streamoff middle = std::streamoff(std::filesystem::file_size(copy) / 2);
  file.seekg(middle);
  // Flipping the lowest bit gives a different byte whatever was there, and the file keeps its
  // size, so only its content can give it away.
  const char byte = char(file.get() ^ 0x01);
  // Reading moved the shared file position one byte on, and a stream must be repositioned between
  // a read and a write; without this seek the next byte would be the target.
  file.seekp(middle);
  file.put(byte);
  return copy;
}

std::string sha256_of(const std::filesystem::path& file) {
  // The tool prints 64 hex digits, then the file name; only the digits are kept.
  const CmakeRun run = cmake("-E sha256sum '" + file.string() + "'");
  return run.output.substr(0, 64);
}

TEST(EmbeddedModelCheck, AcceptsTheNetworkOfTheSourceTree) {
  const CmakeRun run = check_script(kModel);
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(EmbeddedModelCheck, TheBuildRefusesAFileWithOneByteChanged) {
  TempDir dir;
  const std::filesystem::path copy = changed_copy(dir);
  // A full configure of the source tree, with its build directory inside the temporary one, shows
  // that the build itself runs the check.
  const CmakeRun run = cmake("-S '" TOVRIN_SOURCE_DIR "' -B '" + (dir / "build").string() + "' -DTOVRIN_MODEL_PATH='" +
                             copy.string() + "'");
  EXPECT_NE(run.status, 0);
  // The expected sum is computed from the source tree's network, so this also ties the sum named
  // in the build to that file.
  for (const std::string& line :
       {std::string("The embedding network is not the expected file:"), "  file           " + copy.string(),
        "  its sha256     " + sha256_of(copy), "  expected       " + sha256_of(kModel) + " (TOVRIN_MODEL_SHA256)",
        std::string("  set TOVRIN_MODEL_SHA256 to its sha256.")}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

// A packager embeds another network by naming its sha256.
TEST(EmbeddedModelCheck, AcceptsAnotherFileWhoseSha256IsNamed) {
  TempDir dir;
  const std::filesystem::path copy = changed_copy(dir);
  const CmakeRun run = check_script(copy, "-DTOVRIN_MODEL_SHA256=" + sha256_of(copy));
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(EmbeddedModelCheck, RefusesAMissingFile) {
  TempDir dir;
  const CmakeRun run = check_script(dir / "absent.onnx");
  EXPECT_NE(run.status, 0);
  for (const std::string& line : {std::string("The embedding network does not exist (TOVRIN_MODEL_PATH):"),
                                  "  " + (dir / "absent.onnx").string()}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

}  // namespace
}  // namespace tovrin
