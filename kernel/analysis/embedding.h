// Image embeddings: a 1280-value unit vector per photo from the embedding
// network carried inside the library, run with ONNX Runtime.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "analysis/features.h"
#include "analysis/image.h"

namespace tovrin::embedding {

// Side of the square the network sees.
inline constexpr uint32_t INPUT_SIDE = 224;
// The centre square of the network's input that is blanked out: rows and
// columns 56 to 167, both included.
inline constexpr uint32_t CENTRE_FIRST = 56;
inline constexpr uint32_t CENTRE_END = 168;

// The runnable network: parsed, optimised and planned once. Its runs are
// safe from any number of threads at once (each run has its own state).
class Network;

// The process's one network, loaded at the first call; concurrent first
// callers wait for that one load. Never released. A failed load throws the
// library's InternalFailure "embedded MobileNetV2 ONNX model failed to load
// -- this is a bundled asset and should never fail" and leaves nothing
// loaded, so a later call tries again. Thread-safe.
std::shared_ptr<Network> model();

// Loads a network from ONNX bytes (borrowed for the call) with one thread
// per run. Throws the internal failure above when the bytes do not load.
std::shared_ptr<Network> load_network(std::span<const uint8_t> onnx_bytes);

// The network's input for an image of any layout and size: the image resized
// to 224 x 224 (triangle filter, aspect not kept) in 8-bit RGB, as R, G, B
// planes of ImageNet-normalised floats, the centre square set to the
// normalised value of black. 3 x 224 x 224 values.
std::vector<float> input_tensor_from_image(const Image& image);
// The same from the image already resized to 224 × 224 with the triangle filter.
std::vector<float> input_tensor_from_square(const Image& square);

// Runs the network on one input tensor and returns its second output (the
// pooled features): nothing when the run fails or that output is missing, is
// not of floats or does not hold exactly EMBEDDING_DIM values. Thread-safe.
std::optional<std::vector<float>> run_network(Network& network, std::span<const float> input);

// Scales the values to unit length (sum of squares in order, in floats);
// all-zero values stay as they are.
void normalise(std::vector<float>& values);

// The embedding of a decoded image (any layout and size), loading the network
// on first use: input tensor, run, pooled features, normalised. Nothing when
// the network yields no usable output. Thread-safe.
std::optional<EmbeddingFeatures> extract_embedding_from_image(const Image& image);
// The same from the image already resized to 224 × 224 with the triangle filter.
std::optional<EmbeddingFeatures> extract_embedding_from_square(const Image& square);

}  // namespace tovrin::embedding
