/*
 * Forwards each call in two steps: the entry's pointer is fetched under that entry's own lock,
 * then called once the lock is released. A long dispatch therefore holds up no other thread using
 * the table.
 */
#include "bridge_client/kernel_lib_wire.h"

namespace tovrin::app {

int32_t KernelLibWire::contentHash() { return contentHash_.get(library_)(); }

void KernelLibWire::storePostMessage(KernelPostFn post) { storePostMessage_.get(library_)(post); }

int64_t KernelLibWire::initHostApi(void* table) { return initHostApi_.get(library_)(table); }

KernelShutdownFn KernelLibWire::createShutdownCallback() { return createShutdownCallback_.get(library_)(); }

uint8_t* KernelLibWire::bytesNew(int32_t length) { return bytesNew_.get(library_)(length); }

uint8_t* KernelLibWire::bytesResize(uint8_t* bytes, int32_t oldLength, int32_t newLength) {
  return bytesResize_.get(library_)(bytes, oldLength, newLength);
}

void KernelLibWire::bytesFree(uint8_t* bytes, int32_t length) { bytesFree_.get(library_)(bytes, length); }

// A failed lookup throws before the library sees `bytes`, so the buffer is then still the caller's
// to free.
void KernelLibWire::dispatchPrimary(int32_t function, int64_t port, uint8_t* bytes, int32_t capacity, int32_t used) {
  dispatchPrimary_.get(library_)(function, port, bytes, capacity, used);
}

KernelFrame KernelLibWire::dispatchSync(int32_t function, uint8_t* bytes, int32_t capacity, int32_t used) {
  return dispatchSync_.get(library_)(function, bytes, capacity, used);
}

// Pass the frame as dispatchSync returned it, since pointer and length both go back to the
// library.
void KernelLibWire::freeSyncReply(KernelFrame frame) { freeSyncReply_.get(library_)(frame.ptr, frame.len); }

}  // namespace tovrin::app
