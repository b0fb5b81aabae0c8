/*
 * Works out where per-user files live from a process-wide override, the environment and the
 * password database. data_root prefers the override, and app_data_dir builds on it and is the one
 * function here that creates folders. home_trash_dir goes straight to the XDG location, so
 * redirecting the data root does not move the trash. An override affects only calls made after it
 * is set.
 */
#include "core/app_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "core/os_error.h"
#include "core/process_lifetime.h"

namespace tovrin::app_data {
namespace {

struct Override {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
};

// For the life of the process: a call may still ask for the folder while it exits
// (core/process_lifetime.h).
Override& override_cell() { return process_lifetime<Override>(); }

std::optional<std::filesystem::path> home_dir() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the password entry of the real user id is tried next.
  if (home && *home) return std::filesystem::path(home);
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return std::filesystem::path(entry->pw_dir);
  return std::nullopt;
}

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::optional<std::filesystem::path> xdg_data_home() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, because its meaning would change with the working directory.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg);
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / ".local" / "share";
}

// The path in double quotes with quote, backslash and control characters escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, pass through unchanged; as negative
  // chars they would test below 0x20 and be escaped.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", c);
          out += escaped;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

void set_app_data_root(const std::filesystem::path& path) {
  Override& cell = override_cell();
  std::lock_guard lock(cell.mutex);
  if (!cell.root) cell.root = path;
}

std::optional<std::filesystem::path> data_root() {
  {
    Override& cell = override_cell();
    std::lock_guard lock(cell.mutex);
    if (cell.root) return cell.root;
  }
  auto base = xdg_data_home();
  if (!base) return std::nullopt;
  return *base / "tovrin";
}

Result<std::filesystem::path, std::string> app_data_dir(const std::string& name) {
  auto root = data_root();
  if (!root) return Err{std::string("no home directory available on this OS -- cannot resolve an app-data location")};
  std::filesystem::path dir = *root / name;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // An error is passed over when the folder is there all the same.
  if (error && !std::filesystem::is_directory(dir)) {
    return Err{"failed to create app-data directory " + quoted(dir.string()) + ": " + os_error_text(error.value())};
  }
  return dir;
}

std::optional<std::filesystem::path> home_trash_dir() {
  auto base = xdg_data_home();
  if (!base) return std::nullopt;
  return *base / "Trash";
}

}  // namespace tovrin::app_data
