/*
 * Composes the load error's full text and keeps the bare description beside it.
 */
#include "kernel/kernel_errors.h"

namespace tovrin::app {

KernelLibLoadError::KernelLibLoadError(const std::string& description)
    : std::runtime_error("the analysis library could not be loaded " + description),
      description_(description) {}

}  // namespace tovrin::app
