// Tests of "cannot read" and "cannot write" cases run as root in CI, and root
// ignores file mode bits. This runs such a case in a child process without that
// power.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin::testing {

// Takes from the calling thread the power to ignore file mode bits (root keeps its
// identity but loses CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH). Threads it starts
// afterwards inherit the loss; threads already running keep their power. For a
// process of its own (a child test run, tests/support/child_test_run.h), called
// before the threads that do the file work exist.
inline void lose_mode_bit_override_on_this_thread() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  syscall(SYS_capget, &header, data);
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[0].effective &= ~(1u << cap);
  syscall(SYS_capset, &header, data);
}

// Runs `body` in a child process that lacks the power to ignore file mode bits
// and answers whether it returned true.
inline bool in_child_bound_by_mode_bits(bool (*body)(const void*), const void* arg) {
  const pid_t child = fork();
  if (child == 0) {
    lose_mode_bit_override_on_this_thread();
    _exit(body(arg) ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tovrin::testing
