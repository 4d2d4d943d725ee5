// Reads a chart file, analyses it and prints every chord the analysis hears:
// its bar, its symbol, its label, its reading in words and the key it is
// read in.
//
//   embed examples/late_tram_home.vrel
#include <sorvo/sorvo.h>

#include <iomanip>
#include <iostream>
#include <string>
#include <variant>

namespace {

// Merges the lambdas into one visitor: each one's call operator is brought into scope, so
// std::visit picks the lambda whose parameter matches the alternative held.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

// Gives one phrase for each kind of reading. Every lambda returns std::string, so std::visit has a
// single return type.
std::string in_words(const sorvo::Function& function) {
  using namespace sorvo::reading;
  return std::visit(
      Overloaded{
          [](const OnDegree& on) { return "degree " + on.numeral.text() + ", " + std::string(sorvo::kind_name(on.kind)); },
          [](const Dominant& dominant) { return "dominant of " + dominant.target.text(); },
          [](const TritoneSubstitute& substitute) { return "tritone substitute to " + substitute.target.text(); },
          [](const UnresolvedDominant& dominant) { return "dominant on " + dominant.numeral.text() + ", unresolved"; },
          [](const NoReading&) { return std::string("no reading in the key"); }},
      function);
}

}  // namespace

// Returns 2 for a wrong argument count and 1 for any sorvo::Error.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: embed CHART\n";
    return 2;
  }
  try {
    const sorvo::Analysis analysis = sorvo::analyse(sorvo::read_chart_file(argv[1]));
    // Fetched once before the loop because each chord refers into them by index, through
    // chord.written and chord.region.
    const std::vector<sorvo::Analysis::Written> written = analysis.written();
    const std::vector<sorvo::Analysis::Region> regions = analysis.regions();
    std::cout << analysis.name() << '\n' << std::left;
    for (const sorvo::Analysis::Chord& chord : analysis.chords()) {
      // Bars count from 0, so bar 0 is printed as 1, and an empty label is printed as "-".
      // std::left, set once above, left-aligns every padded field.
      std::cout << "bar " << std::setw(3) << written[chord.written].bar + 1 << std::setw(9) << chord.symbol
                << std::setw(9) << (chord.label.empty() ? "-" : chord.label) << std::setw(30)
                << in_words(chord.reading.function) << "in " << regions[chord.region].key << '\n';
    }
  } catch (const sorvo::Error& error) {
    std::cerr << "embed: " << error.what() << '\n';
    return 1;
  }
}
