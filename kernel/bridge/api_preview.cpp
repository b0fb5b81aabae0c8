/*
 * Runs the decoding and re-encoding inside a guard labelled with the function's name. An ordinary
 * decoding error returns through the result as text and does not abort the call.
 */
#include "bridge/api_preview.h"

#include "analysis/decode.h"
#include "bridge/panic_diag.h"

namespace tovrin::api {
namespace {

constexpr uint8_t kPreviewQuality = 92;

}  // namespace

Result<std::vector<uint8_t>, std::string> extract_raw_preview_bytes(const std::string& path) {
  return bridge::panic_diag::guard("extract_raw_preview_bytes", [&]() -> Result<std::vector<uint8_t>, std::string> {
    auto jpeg = decode::decode_and_reencode_jpeg(path, kPreviewQuality);
    if (!jpeg.ok()) return Err{jpeg.error().display()};
    return std::move(jpeg).value();
  });
}

}  // namespace tovrin::api
