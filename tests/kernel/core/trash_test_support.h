// Helpers of the trash tests: scoped environment variables, file contents,
// and tmpfs mounts (another volume, a full volume, a read-only volume) made in
// a private mount namespace of the test process, so nothing leaks outside it.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace tovrin::testing {

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool exists_no_follow(const std::filesystem::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A tmpfs mounted over a folder of the test; unmounted when dropped.
class TmpfsMount {
 public:
  // Mounts a tmpfs of `bytes` bytes at `dir` (created if missing). Returns
  // nothing, with the reason in `why`, when this process may not mount
  // (not root, or no mount namespaces).
  static std::unique_ptr<TmpfsMount> make(const std::filesystem::path& dir, std::size_t bytes, std::string* why) {
    if (int code = private_namespace_error()) {
      *why = std::string("cannot enter a private mount namespace: ") + std::strerror(code);
      return nullptr;
    }
    std::filesystem::create_directories(dir);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      *why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return nullptr;
    }
    return std::unique_ptr<TmpfsMount>(new TmpfsMount(dir));
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  ~TmpfsMount() { ::umount2(dir_.c_str(), MNT_DETACH); }

  bool remount_read_only() { return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  const std::filesystem::path& path() const { return dir_; }

 private:
  explicit TmpfsMount(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // Once per process: our own mount namespace whose mounts do not propagate
  // back to the machine's.
  static int private_namespace_error() {
    static const int error = [] {
      if (::unshare(CLONE_NEWNS) != 0) return errno;
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
      return 0;
    }();
    return error;
  }

  std::filesystem::path dir_;
};

}  // namespace tovrin::testing

// Declares `var`, a TmpfsMount at `dir`, or skips the test when mounting is
// not permitted (tests run as root in CI).
#define TOVRIN_TMPFS_OR_SKIP(var, dir, bytes)                                 \
  std::string var##_why;                                                      \
  auto var = ::tovrin::testing::TmpfsMount::make((dir), (bytes), &var##_why); \
  if (!var) GTEST_SKIP() << "skipped, needs root for a tmpfs: " << var##_why
