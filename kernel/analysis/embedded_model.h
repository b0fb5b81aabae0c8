// The embedding network's ONNX bytes, carried inside the library.
#pragma once

#include <cstdint>
#include <span>

namespace tovrin::embedding {

// The ONNX model as embedded at build time; constant for the process's life.
std::span<const uint8_t> embedded_model_bytes();

// True when the build had no trained network file and embedded the generated
// stand-in of random weights: embeddings then say little about what photos show.
bool embedded_model_is_stand_in();

}  // namespace tovrin::embedding
