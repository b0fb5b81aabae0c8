#include "analysis/embedding.h"

#include <onnxruntime_cxx_api.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/embedded_model.h"
#include "analysis/pixel_convert.h"
#include "analysis/resize.h"
#include "core/internal_failure.h"

namespace tovrin::embedding {

class Network {
 public:
  Network(Ort::Env env, Ort::Session session) : env_(std::move(env)), session_(std::move(session)) {
    Ort::AllocatorWithDefaultOptions allocator;
    input_name_ = session_.GetInputNameAllocated(0, allocator).get();
    for (size_t i = 0; i < session_.GetOutputCount(); ++i) {
      output_names_.push_back(session_.GetOutputNameAllocated(i, allocator).get());
    }
    for (const std::string& name : output_names_) output_name_ptrs_.push_back(name.c_str());
  }

  // Every output of the graph, in graph order. Throws Ort::Exception.
  std::vector<Ort::Value> run(std::span<const float> input) {
    const std::array<int64_t, 4> shape{1, 3, INPUT_SIDE, INPUT_SIDE};
    // The runtime only reads its inputs; its API takes them as mutable.
    Ort::Value tensor = Ort::Value::CreateTensor<float>(cpu_memory_, const_cast<float*>(input.data()), input.size(),
                                                        shape.data(), shape.size());
    const char* input_name = input_name_.c_str();
    return session_.Run(Ort::RunOptions{nullptr}, &input_name, &tensor, 1, output_name_ptrs_.data(),
                        output_name_ptrs_.size());
  }

 private:
  Ort::Env env_;  // outlives the session
  Ort::Session session_;
  // Held with the network rather than in a static, so that it lives exactly
  // as long as the network: the process's network is never torn down, and
  // workers still running at exit must not meet a destroyed description.
  Ort::MemoryInfo cpu_memory_ = Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeCPU);
  std::string input_name_;
  std::vector<std::string> output_names_;
  std::vector<const char*> output_name_ptrs_;
};

namespace {

constexpr const char* kLoadFailure =
    "embedded MobileNetV2 ONNX model failed to load -- this is a bundled asset and should never fail";

constexpr std::array<float, 3> kMean{0.485f, 0.456f, 0.406f};
constexpr std::array<float, 3> kStd{0.229f, 0.224f, 0.225f};
constexpr size_t kPlane = size_t(INPUT_SIDE) * INPUT_SIDE;

// The normalised value of every 8-bit sample, per channel: (v / 255 - mean) / std.
using NormalisedLevels = std::array<std::array<float, 256>, 3>;
const NormalisedLevels& normalised_levels() {
  static const NormalisedLevels levels = [] {
    NormalisedLevels table;
    for (int c = 0; c < 3; ++c) {
      for (int v = 0; v < 256; ++v) table[c][v] = (float(v) / 255.0f - kMean[c]) / kStd[c];
    }
    return table;
  }();
  return levels;
}

// The runtime's environment with its telemetry off. The runtime starts its
// telemetry when the environment is made, keeping a device id and an event
// database in ~/.cache/Microsoft and sending them out; the library writes
// nothing outside its data folder, so the variable the runtime reads at that
// moment turns it off first. Switching the events off on the environment
// covers a runtime that ignores the variable for its events.
Ort::Env quiet_environment() {
  ::setenv("ORT_DISABLE_TELEMETRY", "1", /*overwrite=*/1);
  Ort::Env env(ORT_LOGGING_LEVEL_ERROR, "tovrin-embedding");
  env.DisableTelemetryEvents();
  return env;
}

}  // namespace

std::shared_ptr<Network> load_network(std::span<const uint8_t> onnx_bytes) {
  try {
    Ort::Env env = quiet_environment();
    Ort::SessionOptions options;
    // The parallelism is across photos: one thread per run, no spinning.
    options.SetIntraOpNumThreads(1);
    options.SetInterOpNumThreads(1);
    options.SetExecutionMode(ExecutionMode::ORT_SEQUENTIAL);
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
    options.AddConfigEntry("session.intra_op.allow_spinning", "0");
    Ort::Session session(env, onnx_bytes.data(), onnx_bytes.size(), options);
    return std::make_shared<Network>(std::move(env), std::move(session));
  } catch (const Ort::Exception&) {
    throw InternalFailure(kLoadFailure);
  }
}

std::shared_ptr<Network> model() {
  // A function-local static: the first caller loads, concurrent first callers
  // wait, and an exception leaves it unset so that a later call tries again.
  // Deliberately never destroyed: workers may still be running the network
  // while the process exits and static objects are torn down.
  static const auto* const network = new std::shared_ptr<Network>(load_network(embedded_model_bytes()));
  return *network;
}

std::vector<float> input_tensor_from_image(const Image& image) {
  return input_tensor_from_square(resize::triangle(image, INPUT_SIDE, INPUT_SIDE));
}

std::vector<float> input_tensor_from_square(const Image& square) {
  const Image rgb = to_rgb8(square);
  const NormalisedLevels& levels = normalised_levels();
  std::vector<float> tensor(3 * kPlane);
  const uint8_t* pixel = rgb.pixels.data();
  for (size_t i = 0; i < kPlane; ++i, pixel += 3) {
    for (int c = 0; c < 3; ++c) tensor[c * kPlane + i] = levels[c][pixel[c]];
  }
  // The embedding describes the surroundings of the photo's centre: the
  // centre square reads as black whatever the photo shows there.
  for (int c = 0; c < 3; ++c) {
    for (uint32_t y = CENTRE_FIRST; y < CENTRE_END; ++y) {
      float* row = &tensor[c * kPlane + size_t(y) * INPUT_SIDE];
      std::fill(row + CENTRE_FIRST, row + CENTRE_END, levels[c][0]);
    }
  }
  return tensor;
}

std::optional<std::vector<float>> run_network(Network& network, std::span<const float> input) {
  try {
    std::vector<Ort::Value> outputs = network.run(input);
    if (outputs.size() < 2 || !outputs[1].IsTensor()) return std::nullopt;
    const Ort::TensorTypeAndShapeInfo info = outputs[1].GetTensorTypeAndShapeInfo();
    if (info.GetElementType() != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT || info.GetElementCount() != EMBEDDING_DIM) {
      return std::nullopt;
    }
    const float* values = outputs[1].GetTensorData<float>();
    return std::vector<float>(values, values + EMBEDDING_DIM);
  } catch (const Ort::Exception&) {
    return std::nullopt;
  }
}

void normalise(std::vector<float>& values) {
  float squares = 0.0f;
  for (float v : values) squares += v * v;
  if (!(squares > 0.0f)) return;
  const float length = std::sqrt(squares);
  for (float& v : values) v /= length;
}

std::optional<EmbeddingFeatures> extract_embedding_from_image(const Image& image) {
  return extract_embedding_from_square(resize::triangle(image, INPUT_SIDE, INPUT_SIDE));
}

std::optional<EmbeddingFeatures> extract_embedding_from_square(const Image& square) {
  const std::vector<float> input = input_tensor_from_square(square);
  std::optional<std::vector<float>> values = run_network(*model(), input);
  if (!values) return std::nullopt;
  normalise(*values);
  return EmbeddingFeatures{std::move(*values)};
}

}  // namespace tovrin::embedding
