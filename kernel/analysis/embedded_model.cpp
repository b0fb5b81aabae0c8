#include "analysis/embedded_model.h"

// Defined by the generated assembler file (embedded_model.cmake).
extern "C" {
extern const uint8_t tovrin_embedded_model_begin[];
extern const uint8_t tovrin_embedded_model_end[];
}

namespace tovrin::embedding {

std::span<const uint8_t> embedded_model_bytes() { return {tovrin_embedded_model_begin, tovrin_embedded_model_end}; }

}  // namespace tovrin::embedding
