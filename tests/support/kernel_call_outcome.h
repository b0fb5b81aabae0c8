// The end of a call into the library's client, as text, so that tables of cases can
// compare values and errors alike.
#pragma once

#include <functional>
#include <string>

#include "bridge_client/kernel_errors.h"

namespace tovrin::testing {

// What `run` ended with: its value, or the kind and text of the library error it threw.
inline std::string outcomeOf(const std::function<std::string()>& run) {
  using namespace tovrin::app;
  try {
    return run();
  } catch (const KernelLibDeclaredError& error) {
    return std::string("declared: ") + error.what();
  } catch (const KernelLibPanicException& error) {
    return "panic: " + error.message();
  } catch (const KernelLibUnexpectedReplyError& error) {
    return std::string("unexpected: ") + error.what();
  } catch (const KernelLibStreamClosedError&) {
    return "stream closed";
  } catch (const KernelLibFormatError& error) {
    return std::string("format: ") + error.what();
  } catch (const KernelLibException& error) {
    return "exception: " + error.text();
  }
}

}  // namespace tovrin::testing
