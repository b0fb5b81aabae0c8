// KernelLib: the user interface's one connection to libtovrin_bridge.so.
//
// init() opens the library (or takes the one given), checks that it was built
// from the same wire contract as the client (the content hash), and hands it
// the post function of the reply-port registry. The state is stored only when
// every step succeeded, and never changes afterwards: a failed init leaves the
// bridge uninitialised, a second init fails and leaves the first in force.
//
// The first successful init of the process also registers the library's
// shutdown callback, run when the application is about to quit: from then on
// the library drops its frames instead of posting them into a registry that
// is going away. Everything here runs on the user-interface thread.
#pragma once

#include <memory>
#include <optional>

#include "bridge_client/external_library.h"
#include "bridge_client/kernel_lib_api.h"
#include "bridge_client/kernel_lib_wire.h"

namespace tovrin::app {

// What an initialised bridge holds: the entry table and the API calling through it.
struct KernelLibState {
  std::unique_ptr<KernelLibWire> wire;
  std::unique_ptr<KernelLibApi> api;  // refers to *wire
};

class KernelLib {
 public:
  // The process's bridge, made at first use.
  static KernelLib& instance();

  // A bridge of its own, for tests; the application uses instance().
  KernelLib() = default;
  KernelLib(const KernelLib&) = delete;
  KernelLib& operator=(const KernelLib&) = delete;

  // Initialises the bridge with `library`, or with what the default loader
  // finds (library_loader.h) when none is given. Needs a QCoreApplication.
  // Throws:
  //   KernelLibStateError     already initialised; or the content hashes differ (both named)
  //   KernelLibLoadError      no library could be opened
  //   KernelLibArgumentError  kernel_content_hash or kernel_store_post_message is missing
  //   KernelLibLookupError    kernel_init_host_api or kernel_create_shutdown_callback is missing
  void init(std::optional<ExternalLibrary> library = std::nullopt);

  // The start-up step "bridge_init": initialises instance() with the
  // application's own library (kernelLibraryFromAppBundle of the executable's
  // folder), else with the default loader's. Throws what init() throws.
  static void initFromApplication();

  // The state of the initialised bridge. Throws KernelLibStateError before a
  // successful init; nothing of the library is touched then.
  KernelLibState& state();

  bool isInitialised() const { return state_.has_value(); }

 private:
  std::optional<KernelLibState> state_;
};

}  // namespace tovrin::app
