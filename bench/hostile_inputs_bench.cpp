// Time and peak memory of the whole per-file path (reading, analysis,
// printing) on generated charts of hostile shapes, valid and invalid, and of
// the importer on inputs made to hurt it, at several sizes. Each run happens
// in a child process (child_process.h); the counters set its peak memory
// against a bound linear in the file's size: 40 times it plus 30 MB for
// charts, 120 times it plus 30 MB for the importer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "driver/command.h"
#include "import/importer.h"
#include "report/input.h"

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

// Runs the per-file path on path in a child, writing the analysis to
// /dev/null; an error ends the child with status 2, as it ends the program,
// and running out of memory with status 3.
sorvo::bench::Run run_file(const std::string& path) {
  return sorvo::bench::run_in_child([&] {
    std::FILE* out = std::fopen("/dev/null", "w");
    sorvo::analysis::Analyser analyser;
    sorvo::driver::process_file(path, out, analyser);
    std::fclose(out);
    return 0;
  });
}

// The inputs of the importer found to hurt it: bars that each close a repeat
// (the end of the repeat group was searched again and again), a long repeat
// played nine times and again after a D.C. (the most an iReal form repeats),
// a **jazz section named over and over in the expansion list (both forms are
// cut at the most a tune may grow to), distinct missing sections and distinct
// ignored tokens (each a note of the report).
std::string bars_closing_repeats(std::size_t size) {
  return fill("irealbook://Repeats=Me=Swing=C=n=", size, [](std::size_t) { return std::string("C}"); });
}

std::string nine_times_and_da_capo(std::size_t size) {
  return fill("irealbook://Nine=Me=Swing=C=n={", size, [](std::size_t) { return std::string("C|"); }) +
         "D%3C9x%3E}E%3CD.C.%3EZ";
}

const std::string jazz_head = "!!!OTL: Bomb\n**jazz\n*M4/4\n*C:\n";

std::string section_named_over_and_over(std::size_t size) {
  const std::string names = fill("*>[A", size / 2, [](std::size_t) { return std::string(",A"); }) + "]\n*>A\n";
  return fill(jazz_head + names, size, [](std::size_t) { return std::string("=\n1C\n"); }) + "*-\n";
}

std::string missing_sections(std::size_t size) {
  return fill(jazz_head + "*>[A", size, [](std::size_t n) { return ",L" + std::to_string(n); }) + "]\n*>A\n=\n1C\n*-\n";
}

std::string ignored_tokens(std::size_t size) {
  return fill("irealbook://Tokens=Me=Swing=C=n=C", size, [](std::size_t n) { return "%20?" + std::to_string(n); }) + "|";
}

// Imports path in a child as sorvo-import does, writing the charts to
// /dev/null.
sorvo::bench::Run import_file(const std::string& path) {
  return sorvo::bench::run_in_child([&] {
    std::FILE* out = std::fopen("/dev/null", "w");
    for (const sorvo::ImportedTune& tune : sorvo::import::import_text(sorvo::report::read_input(path))) {
      std::fwrite(tune.chart_text.data(), 1, tune.chart_text.size(), out);
    }
    std::fclose(out);
    return 0;
  });
}

constexpr int import_bytes_factor = 120;

template <std::string (*generate)(std::size_t), sorvo::bench::Run (*run)(const std::string&), int bytes_factor>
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
    const sorvo::bench::Run one = run(path.string());
    state.SetIterationTime(one.wall_seconds);
    peak = std::max(peak, one.peak_mebibytes);
    cpu = std::max(cpu, one.cpu_seconds);
    exit_status = one.exit_status;
  }
  std::filesystem::remove(path);
  const double bound = (bytes_factor * static_cast<double>(file_size) + 30e6) / (1024.0 * 1024.0);
  state.counters["input_KiB"] = static_cast<double>(file_size) / 1024.0;
  state.counters["peak_MiB"] = peak;
  state.counters["bound_MiB"] = bound;
  state.counters["cpu_s"] = cpu;
  state.counters["exit"] = exit_status;
  if (exit_status == sorvo::bench::out_of_memory_status) state.SetLabel("out of memory");
  else if (peak > bound) state.SetLabel("over the memory bound");
}

#define HOSTILE_RUN(shape, run, bytes_factor)                                                                    \
  BENCHMARK(HostileInput<shape, run, bytes_factor>)->Name(#shape)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)         \
      ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
#define HOSTILE(shape) HOSTILE_RUN(shape, run_file, 40)
#define HOSTILE_IMPORT(shape) HOSTILE_RUN(shape, import_file, import_bytes_factor)

HOSTILE(long_holds);
HOSTILE(meter_switches);
HOSTILE(one_huge_bar);
HOSTILE(many_roots);
HOSTILE(long_holds_then_unknown_chord);
HOSTILE(many_roots_then_unknown_chord);
HOSTILE(meter_switches_then_bad_line);
HOSTILE(many_roots_then_impossible_interval);

HOSTILE_IMPORT(bars_closing_repeats);
HOSTILE_IMPORT(nine_times_and_da_capo);
HOSTILE_IMPORT(section_named_over_and_over);
HOSTILE_IMPORT(missing_sections);
HOSTILE_IMPORT(ignored_tokens);

}  // namespace
