// Its own program: the network must not be loaded before this test runs.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "analysis/embedding.h"

namespace tovrin {
namespace {

TEST(EmbeddingNetwork, LoadsOnceUnderConcurrentFirstUse) {
  constexpr int kThreads = 8;
  std::barrier start(kThreads);
  std::vector<std::shared_ptr<embedding::Network>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = embedding::model();
    });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& network : seen) {
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network, seen[0]);
  }
  EXPECT_EQ(embedding::model(), seen[0]);
}

}  // namespace
}  // namespace tovrin
