// The embedding network's ONNX bytes, carried inside the library.
#pragma once

#include <cstdint>
#include <span>

namespace tovrin::embedding {

// The ONNX model as embedded at build time; constant for the process's life.
std::span<const uint8_t> embedded_model_bytes();

}  // namespace tovrin::embedding
