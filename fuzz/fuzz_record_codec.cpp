// Feeds arbitrary bytes to the bridge's decoders: the arguments of every API
// function, decoded and bound exactly as the dispatchers do it, and every
// record the bridge exchanges. Nothing may crash, abort or throw anything but
// the refusal of a message: the codec's RecordFormatError, which argument
// decoding turns into an InternalFailure (the dispatchers turn that into a
// contract violation or a failure reply). Whatever a record decoder accepts
// must encode to bytes that decode and encode again to the very same bytes.
//
// Input: byte 0 chooses the function or record, byte 1 how many bytes at the
// end of an argument buffer lie past its used length; the rest is the buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/dispatch_table.h"
#include "bridge/frame_post.h"
#include "bridge/function_numbers.h"
#include "bridge/internal_failure.h"
#include "bridge/record_codec.h"
#include "bridge/records.h"

namespace {

using namespace tovrin::bridge;

using Decoder = void (*)(std::span<const uint8_t>, size_t);

// A scan's event sink posts the stream's close frame when the bound call is
// dropped; the frame is taken and freed here like a host would.
bool accept_and_release(int64_t, uint8_t* frame, int32_t length, KernelReleaseFn release) {
  release(frame, length);
  return true;
}

// Decodes and binds the arguments of function `Number` from a buffer whose
// last `slack` bytes lie past the used length, as a dispatch does; the bound
// call is dropped without running.
template <int32_t Number>
void decode_arguments_of(std::span<const uint8_t> buffer, size_t slack) {
  const ApiFunction* function = find_api_function(Number);
  if (function == nullptr) __builtin_trap();
  const size_t used = buffer.size() - std::min(slack, buffer.size());
  try {
    const BoundCall call = decode_arguments(*function, buffer, used);
  } catch (const tovrin::InternalFailure&) {
  }
}

bool same_bytes(const OwnedBytes& a, const OwnedBytes& b) {
  return std::ranges::equal(std::span(a.data(), static_cast<size_t>(a.size())),
                            std::span(b.data(), static_cast<size_t>(b.size())));
}

// Decodes one T from the front of `bytes`; when that succeeds, its encoding
// must decode completely and encode to the same bytes again.
template <typename T>
void round_trip(std::span<const uint8_t> bytes, size_t) {
  std::optional<T> value;
  try {
    RecordReader reader(bytes);
    value = RecordCodec::decode<T>(reader);
  } catch (const RecordFormatError&) {
    return;
  }
  const OwnedBytes encoded = encode_to_bytes(*value);
  RecordReader again(encoded.data(), static_cast<size_t>(encoded.size()));
  const T reread = RecordCodec::decode<T>(again);  // the encoder's output is always accepted
  if (again.remaining() != 0 || !same_bytes(encode_to_bytes(reread), encoded)) __builtin_trap();
}

static_assert(kFunctionCount == 17, "a new function needs its decoder below");

constexpr Decoder kDecoders[] = {
    // The arguments of functions 1 to 17 (bridge/function_numbers.h).
    &decode_arguments_of<1>,
    &decode_arguments_of<2>,
    &decode_arguments_of<3>,
    &decode_arguments_of<4>,
    &decode_arguments_of<5>,
    &decode_arguments_of<6>,
    &decode_arguments_of<7>,
    &decode_arguments_of<8>,
    &decode_arguments_of<9>,
    &decode_arguments_of<10>,
    &decode_arguments_of<11>,
    &decode_arguments_of<12>,
    &decode_arguments_of<13>,
    &decode_arguments_of<14>,
    &decode_arguments_of<15>,
    &decode_arguments_of<16>,
    &decode_arguments_of<17>,
    // The records and the values they are made of.
    &round_trip<ScanOptionsDto>,
    &round_trip<std::vector<ScanRootDto>>,
    &round_trip<ScanEventDto>,
    &round_trip<ScanSummaryDto>,
    &round_trip<PhotoDto>,
    &round_trip<std::vector<GroupDto>>,
    &round_trip<std::vector<DecodeErrorDetailDto>>,
    &round_trip<RegroupResultDto>,
    &round_trip<std::vector<TrashEntryDto>>,
    &round_trip<TrashedPhotoDto>,
    &round_trip<std::vector<TrashPhotoOutcomeDto>>,
    &round_trip<std::vector<TrashRestoreEntryOutcomeDto>>,
    &round_trip<TrashRestoreOutcome>,
    &round_trip<std::optional<std::string>>,
    &round_trip<std::vector<int64_t>>,
    &round_trip<std::vector<uint8_t>>,
    &round_trip<std::optional<double>>,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  store_post_function(&accept_and_release);
  // Every refused message writes its failure line to stderr, thousands a
  // second: close stderr for the target unless the command line says otherwise
  // (a later flag wins). libFuzzer keeps its own output and the sanitizers' reports.
  static char quiet[] = "-close_fd_mask=2";
  static std::vector<char*> arguments(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + 1, quiet);
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Decoder decoder = kDecoders[data[0] % std::size(kDecoders)];
  decoder(std::span(data + 2, size - 2), data[1]);
  return 0;
}
