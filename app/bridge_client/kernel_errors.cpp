/*
 * Builds the full what() text around a detail and keeps the bare detail beside it: for "disk
 * full", what() is "KernelLibException(disk full)" and text() is "disk full".
 */
#include "bridge_client/kernel_errors.h"

namespace tovrin::app {

KernelLibLoadError::KernelLibLoadError(const std::string& description)
    : std::runtime_error("the analysis library could not be loaded " + description), description_(description) {}

KernelLibException::KernelLibException(const std::string& text)
    : KernelLibReplyError("KernelLibException(" + text + ")"), text_(text) {}

KernelLibPanicException::KernelLibPanicException(const std::string& message)
    : KernelLibReplyError("KernelLibPanicException(" + message + ")"), message_(message) {}

}  // namespace tovrin::app
