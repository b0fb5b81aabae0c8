#include "bridge_client/kernel_lib.h"

#include <QCoreApplication>
#include <string>

#include "bridge/content_hash.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/kernel_lib_api_impl.h"
#include "bridge_client/library_loader.h"
#include "bridge_client/reply_decoding.h"
#include "bridge_client/reply_ports.h"

namespace tovrin::app {
namespace {

// Calls an entry every build of the library has; a library without it was
// most likely not the right file.
template <typename Call>
auto callEssentialEntry(KernelLibWire& wire, Call call) {
  try {
    return call();
  } catch (const KernelLibLookupError& missing) {
    throw KernelLibArgumentError(std::string(missing.what()) +
                                 "\nThe analysis library was most likely not loaded correctly.\n" +
                                 "Library: " + wire.library().description());
  }
}

void checkContentHash(KernelLibWire& wire) {
  const int32_t library = callEssentialEntry(wire, [&] { return wire.contentHash(); });
  if (library != bridge::kContentHash) {
    throw KernelLibStateError("Content hash of the client (" + std::to_string(bridge::kContentHash) +
                              ") and of the analysis library (" + std::to_string(library) +
                              ") differ: the two are out of sync and must be rebuilt together.");
  }
}

// Whether the library's shutdown callback is registered; once per process.
// Read and written on the user-interface thread only.
bool& shutdownHookRegistered() {
  static bool registered = false;
  return registered;
}

// The library's workers may still post while the application quits, so its
// shutdown callback runs on aboutToQuit, while the registry still takes posts;
// then the registry refuses everything that still arrives.
void registerShutdownHook(KernelLibWire& wire) {
  if (shutdownHookRegistered()) return;
  const KernelShutdownFn shutdown = wire.createShutdownCallback();
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [shutdown] {
    shutdown();
    ReplyPorts::instance().shutDown();
  });
  shutdownHookRegistered() = true;
}

}  // namespace

KernelLib& KernelLib::instance() {
  static KernelLib* const lib = new KernelLib();
  return *lib;
}

void KernelLib::initFromApplication() {
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  instance().init(kernelLibraryFromAppBundle(folder));
}

void KernelLib::init(std::optional<ExternalLibrary> library) {
  if (state_) throw KernelLibStateError("The bridge must not be initialised twice.");
  if (QCoreApplication::instance() == nullptr) {
    throw KernelLibStateError("The bridge needs a running application.");
  }
  if (!library) library = loadDefaultKernelLibrary(LoaderPlaces::ofThisProcess());
  auto wire = std::make_unique<KernelLibWire>(std::move(*library));
  checkContentHash(*wire);

  // The registry exists before the library can post to it, and delivers on this
  // thread, as does the decoding of what it delivers.
  ReplyPorts::instance();
  ReplyDecoding::instance();
  callEssentialEntry(*wire, [&] { wire->storePostMessage(&ReplyPorts::postMessage); });
  wire->initHostApi(nullptr);
  registerShutdownHook(*wire);

  auto api = std::make_unique<KernelLibApiImpl>(*wire);
  state_ = KernelLibState{std::move(wire), std::move(api)};
}

KernelLibState& KernelLib::state() {
  if (!state_) {
    throw KernelLibStateError("The bridge has not been initialised: call KernelLib::init first.");
  }
  return *state_;
}

}  // namespace tovrin::app
