/* The C interface of libtovrin_bridge.so: the only symbols the library
 * exports. The user interface (and any test host) loads the library with
 * dlopen, binds these entries by name and calls every API function by number
 * through the two dispatchers. Frames are an action byte followed by the
 * encoded payload (record_codec.h).
 *
 * Contract violations (an unknown function number, arguments that do not
 * decode or do not fill the used length exactly, a negative length) end the
 * process with a message on stderr: the library and its caller are built
 * together, so such a call is a programming error no reply could describe. */
#ifndef TOVRIN_BRIDGE_KERNEL_ABI_H
#define TOVRIN_BRIDGE_KERNEL_ABI_H

#include <stdbool.h>
#include <stdint.h>

#define TOVRIN_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* A frame returned by value from kernel_dispatch_sync. */
typedef struct {
  uint8_t* ptr;
  int32_t len;
} KernelFrame;

/* Frees a posted frame; passed along with every post. */
typedef void (*KernelReleaseFn)(uint8_t* ptr, int32_t len);

/* The host runtime's function that posts one frame to a port. Answers true
 * when the receiver took the frame (it then calls `release` when done with
 * it), false when the port is closed. Must be callable from any thread. */
typedef bool (*KernelPostFn)(int64_t port, uint8_t* ptr, int32_t len, KernelReleaseFn release);

typedef void (*KernelShutdownFn)(void);

/* The 32-bit content hash the library was built with; the caller refuses a
 * library whose hash differs from its own. */
TOVRIN_EXPORT int32_t kernel_content_hash(void);

/* Stores the function through which every reply and scan event is posted; a
 * later call replaces it. Before the first call nothing can be posted. */
TOVRIN_EXPORT void kernel_store_post_message(KernelPostFn post);

/* Accepts the host runtime's native interface table (may be NULL); answers 0. */
TOVRIN_EXPORT int64_t kernel_init_host_api(void* table);

/* Counts one more host runtime and returns the callback it runs when it shuts
 * down. Once the callbacks of all counted runtimes have run, posting accepts
 * and drops every frame. Thread-safe. */
TOVRIN_EXPORT KernelShutdownFn kernel_create_shutdown_callback(void);

/* Runs asynchronous API function `func` (1-14, not 13). Takes ownership of
 * `buf` (from kernel_bytes_new; `capacity` allocated bytes, the first `used`
 * holding the arguments), decodes the arguments on the calling thread, queues
 * the call on the worker pool and returns. Exactly one reply frame is posted
 * to `port` when the call ends. */
TOVRIN_EXPORT void kernel_dispatch_primary(int32_t func, int64_t port, uint8_t* buf, int32_t capacity, int32_t used);

/* Runs synchronous API function 13 on the calling thread and returns its reply
 * frame, which the caller owns and releases with kernel_free_sync_reply.
 * Takes ownership of `buf` like kernel_dispatch_primary. Only another function
 * number ends the process: arguments that do not decode or do not fill `used`
 * exactly are answered with a failure frame. */
TOVRIN_EXPORT KernelFrame kernel_dispatch_sync(int32_t func, uint8_t* buf, int32_t capacity, int32_t used);

/* Releases a frame returned by kernel_dispatch_sync; nothing when len is 0. */
TOVRIN_EXPORT void kernel_free_sync_reply(uint8_t* ptr, int32_t len);

/* A new zero-filled buffer of exactly `len` bytes (NULL for 0). */
TOVRIN_EXPORT uint8_t* kernel_bytes_new(int32_t len);

/* `ptr` grown (added bytes zero-filled) or cut to `new_len`; the returned
 * pointer replaces `ptr`. */
TOVRIN_EXPORT uint8_t* kernel_bytes_resize(uint8_t* ptr, int32_t old_len, int32_t new_len);

/* Releases a buffer from kernel_bytes_new; nothing when len is 0. */
TOVRIN_EXPORT void kernel_bytes_free(uint8_t* ptr, int32_t len);

/* The release callback posted with every frame. */
TOVRIN_EXPORT void kernel_free_reply_buffer(uint8_t* ptr, int32_t len);

/* No API function calls back into the host; present for the host runtime. */
TOVRIN_EXPORT void kernel_deliver_callback_output(void);

#ifdef __cplusplus
}
#endif

#endif /* TOVRIN_BRIDGE_KERNEL_ABI_H */
