// Time and peak memory of the whole per-file path (reading, analysis,
// printing) on generated charts of hostile shapes, valid and invalid, at
// several sizes. Each run happens in a child process so that its peak resident
// memory can be read on its own; the counters set it against the bound of
// 40 times the file's size plus 30 MB.
//
// The child is forked from the benchmark process, so its peak also counts the
// few megabytes of the parent it starts with: the figures err on the high side.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command.h"

namespace {

// A dominant chord spelled as a long explicit interval list: about 250 bytes.
std::string long_symbol() {
  std::string symbol = "C:3.5.b7";
  for (int n = 0; n < 20; ++n) symbol += ".9.#11.13";
  return symbol;
}

// Adds lines from next_line until the text reaches size bytes.
template <typename NextLine>
std::string fill(std::string text, std::size_t size, NextLine next_line) {
  for (std::size_t n = 0; text.size() < size; ++n) text += next_line(n);
  return text;
}

// The long symbol once, then bar after bar of "_" holding it.
std::string long_holds(std::size_t size) {
  std::string text = "|" + long_symbol() + " |\n";
  return fill(text, size, [](std::size_t) {
    std::string line = "|";
    for (int bar = 0; bar < 32; ++bar) line += " _ |";
    return line + "\n";
  });
}

// A new meter on every other line, 3/4 and 4/4 in turn.
std::string meter_switches(std::size_t size) {
  return fill("", size, [](std::size_t n) -> std::string {
    if (n % 2 == 0) return "Meter: 3/4\n|Dm7 G7 _ | CMaj7 | Em7 A7 _ |\n";
    return "Meter: 4/4\n|Dm7 G7 | CMaj7 | Em7 A7 |\n";
  });
}

// A single bar holding every chord of the chart.
std::string one_huge_bar(std::size_t size) {
  constexpr std::array<std::string_view, 8> cycle = {"Dm7", "G7", "CMaj7", "A7", "Dm7", "Db7", "CMaj7", "C#dim7"};
  std::string text = fill("|", size, [&](std::size_t n) { return std::string(cycle[n % cycle.size()]) + " "; });
  return text + "|\n";
}

// Every root with each accidental, with many chord suffixes, eight bars to a
// line, over and over. The roots E# and B# are left out: some of their
// chords need notes the program cannot spell.
std::vector<std::string> distinct_chords() {
  constexpr std::array<std::string_view, 19> roots = {"C", "C#", "Cb", "D", "D#", "Db", "E", "Eb", "Fb", "F",
                                                      "F#", "G",  "G#", "Gb", "A", "A#", "Ab", "B", "Bb"};
  constexpr std::array<std::string_view, 19> suffixes = {"",    "7",   "m7",  "Maj7", "m7b5", "dim7", "6",
                                                         "m6",  "9",   "13",  "7b9",  "7#9",  "7#5",  "7b5",
                                                         "7sus", "aug", "69", "m",    "m9"};
  std::vector<std::string> chords;
  for (const auto suffix : suffixes)
    for (const auto root : roots) chords.push_back(std::string(root) + std::string(suffix));
  return chords;
}

std::string many_roots(std::size_t size) {
  const std::vector<std::string> chords = distinct_chords();
  return fill("", size, [&](std::size_t n) {
    std::string line = "|";
    for (std::size_t bar = 0; bar < 8; ++bar) line += chords[(n * 8 + bar) % chords.size()] + " |";
    return line + "\n";
  });
}

// The same shapes made invalid only at their very end, so that the whole
// chart is read (and for a chord, analysed) before the error is found.
std::string long_holds_then_unknown_chord(std::size_t size) { return long_holds(size) + "|Cxyz |\n"; }
std::string many_roots_then_unknown_chord(std::size_t size) { return many_roots(size) + "|Cxyz |\n"; }
std::string meter_switches_then_bad_line(std::size_t size) { return meter_switches(size) + "Tempo 120\n"; }
// Two chords a step apart that no interval can spell, found once the chart is
// being analysed.
std::string many_roots_then_impossible_interval(std::size_t size) { return many_roots(size) + "|C## | Dbb7 |\n"; }

struct Run {
  double wall_seconds;
  double cpu_seconds;
  double peak_mebibytes;
  int exit_status;
};

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// The child's address space is capped so that a shape whose memory runs away
// ends in an allocation failure instead of taking the machine.
constexpr rlim_t child_address_space = rlim_t{4} << 30;
constexpr int out_of_memory_status = 3;

// Runs the per-file path on path in a child, writing the analysis to
// /dev/null; an error ends the child with status 2, as it ends the program,
// and running out of memory with status 3.
Run run_in_child(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    const rlimit limit{child_address_space, child_address_space};
    setrlimit(RLIMIT_AS, &limit);
    std::FILE* out = std::fopen("/dev/null", "w");
    int status = 0;
    try {
      sorvo::analysis::Analyser analyser;
      sorvo::driver::process_file(path, out, analyser);
    } catch (const std::bad_alloc&) {
      status = out_of_memory_status;
    } catch (const std::exception&) {
      status = 2;
    }
    std::fclose(out);
    _exit(status);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) std::abort();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  return {wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

template <std::string (*generate)(std::size_t)>
void HostileInput(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("sorvo_hostile_" + std::to_string(getpid()) + ".vrel");
  std::uintmax_t file_size = 0;
  {
    const std::string text = generate(size);
    std::ofstream(path, std::ios::binary) << text;
    file_size = text.size();
  }
  double peak = 0;
  double cpu = 0;
  int exit_status = 0;
  for (auto _ : state) {
    const Run run = run_in_child(path.string());
    state.SetIterationTime(run.wall_seconds);
    peak = std::max(peak, run.peak_mebibytes);
    cpu = std::max(cpu, run.cpu_seconds);
    exit_status = run.exit_status;
  }
  std::filesystem::remove(path);
  const double bound = (40.0 * static_cast<double>(file_size) + 30e6) / (1024.0 * 1024.0);
  state.counters["input_KiB"] = static_cast<double>(file_size) / 1024.0;
  state.counters["peak_MiB"] = peak;
  state.counters["bound_MiB"] = bound;
  state.counters["cpu_s"] = cpu;
  state.counters["exit"] = exit_status;
  if (exit_status == out_of_memory_status) state.SetLabel("out of memory");
  else if (peak > bound) state.SetLabel("over the memory bound");
}

#define HOSTILE(shape)                                                                               \
  BENCHMARK(HostileInput<shape>)->Name(#shape)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->UseManualTime()->Iterations(3) \
      ->Unit(benchmark::kMillisecond)

HOSTILE(long_holds);
HOSTILE(meter_switches);
HOSTILE(one_huge_bar);
HOSTILE(many_roots);
HOSTILE(long_holds_then_unknown_chord);
HOSTILE(many_roots_then_unknown_chord);
HOSTILE(meter_switches_then_bad_line);
HOSTILE(many_roots_then_impossible_interval);

}  // namespace
