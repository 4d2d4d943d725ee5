// Charts analysed on several threads at once give what they give on one.
// Built on its own under ThreadSanitizer too (SORVO_THREAD_SANITIZE), which
// reports any state that the threads share without order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "driver/command.h"

namespace sorvo {
namespace {

std::vector<std::string> example_charts() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(SORVO_SOURCE_DIR "/examples")) {
    if (entry.path().extension() == ".vrel") paths.push_back(entry.path().string());
  }
  return paths;
}

// The text the program prints for the chart.
std::string analysis_of(const std::string& path, analysis::Analyser& analyser) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  driver::process_file(path, out, analyser);
  std::fclose(out);
  std::string analysis(text, size);
  std::free(text);
  return analysis;
}

TEST(ParallelAnalysis, ThreadsAnalysingAtOnceAgreeWithOneThread) {
  const std::vector<std::string> charts = example_charts();
  ASSERT_GT(charts.size(), 1u);
  constexpr std::size_t thread_count = 4;
  constexpr std::size_t rounds = 8;
  // The threads start before anything has been analysed, so that the tables
  // built on first use are built while they race for them. Each takes the
  // charts in its own order, with a cache of its own.
  std::vector<std::map<std::string, std::vector<std::string>>> seen(thread_count);
  {
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < thread_count; ++t) {
      threads.emplace_back([&, t] {
        analysis::Analyser analyser;
        for (std::size_t round = 0; round < rounds; ++round) {
          for (std::size_t c = 0; c < charts.size(); ++c) {
            const std::string& chart = charts[(c + t) % charts.size()];
            seen[t][chart].push_back(analysis_of(chart, analyser));
          }
        }
      });
    }
  }
  analysis::Analyser analyser;
  for (const std::string& chart : charts) {
    const std::string alone = analysis_of(chart, analyser);
    EXPECT_FALSE(alone.empty()) << chart;
    for (std::size_t t = 0; t < thread_count; ++t) {
      ASSERT_EQ(seen[t][chart].size(), rounds) << chart;
      for (const std::string& analysis : seen[t][chart]) EXPECT_EQ(analysis, alone) << chart << " on thread " << t;
    }
  }
}

}  // namespace
}  // namespace sorvo
