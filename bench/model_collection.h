// Collections of analysed photos laid out like real ones, for the grouping
// benchmark and the pair search check: two thirds single shots, the rest in
// bursts and look-alike families of 2 to 14 with capture times, every photo
// with an embedding shaped like the network's (model_shaped_embeddings.h).
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/records.h"

namespace tovrin::bench {

// A collection of varied scenes.
inline constexpr float USUAL_SCENES = 1.0f;
// One kind of scene: a collection whose photos are all alike (the loose case,
// where most pairs reach the lowest threshold): deviations at 0.9 of a varied
// collection's leave 85 % of unrelated pairs at 0.55 or more.
inline constexpr float ONE_KIND_OF_SCENE = 0.9f;

// `count` photos; the same count and scale give the same collection. Reads
// the embedding sample (bench_embedding_sample) at the first call.
std::vector<AnalyzedPhoto> model_collection(size_t count, float scene_scale = USUAL_SCENES);

}  // namespace tovrin::bench
