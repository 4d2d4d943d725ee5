/*
 * Analyses chart files on several threads, each thread with its own Analyser, claiming paths
 * through an atomic counter. Each outcome fills the slot of its path, and a failing file becomes a
 * ChartFailure rather than stopping the rest.
 */
#include "python/batch.h"

#include <atomic>
#include <optional>
#include <thread>

#include <sorvo/chart.h>

namespace sorvo::python {

Outcome analyse_file(Analyser& analyser, const std::string& path) {
  try {
    return analyser.analyse(read_chart_file(path));
  } catch (const std::exception& error) {
    return failure_of(error, path);
  }
}

std::vector<Outcome> analyse_files(const std::vector<std::string>& paths, std::size_t threads) {
  std::vector<std::optional<Outcome>> outcomes(paths.size());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    Analyser analyser;
    // next++ hands each index to exactly one thread.
    for (std::size_t i = next++; i < paths.size(); i = next++) outcomes[i] = analyse_file(analyser, paths[i]);
  };
  {
    std::vector<std::jthread> helpers;
    // The calling thread works too, and the jthreads join at the end of the block, before the
    // outcomes are read.
    for (std::size_t t = 1; t < threads && t < paths.size(); ++t) helpers.emplace_back(work);
    work();
  }
  std::vector<Outcome> done;
  done.reserve(paths.size());
  for (std::optional<Outcome>& outcome : outcomes) done.push_back(std::move(*outcome));
  return done;
}

}  // namespace sorvo::python
