// Kills a forked child at a named fault point (core/fault_point.h), for the
// tests that prove no order of a trash operation's steps loses a photo. Test
// threads only: the kill switch is set before the fork and read in the child.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

#include "core/fault_point.h"

namespace tovrin::testing {

namespace fault_kill_detail {

inline std::string_view g_kill_point;
inline int g_passes_left = 0;

inline void kill_at_point(std::string_view point) {
  if (point == g_kill_point && g_passes_left-- == 0) ::raise(SIGKILL);
}

}  // namespace fault_kill_detail

// Runs `body` in a child that dies by SIGKILL at the given occurrence of
// `point`. True when it died there, false when it ran to the end.
inline bool killed_at(const std::function<void()>& body, std::string_view point, int occurrence) {
  fault_kill_detail::g_kill_point = point;
  fault_kill_detail::g_passes_left = occurrence;
  const pid_t child = ::fork();
  if (child == 0) {
    fault::set_hook_for_testing(fault_kill_detail::kill_at_point);
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace tovrin::testing
