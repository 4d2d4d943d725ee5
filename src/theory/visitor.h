// A visitor for std::visit made of one lambda per alternative.
#pragma once

namespace sorvo {

// Builds a visitor for std::visit out of one lambda per alternative.
template <typename... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};

// Lets the lambdas' types be deduced where aggregate deduction is not
// available (clang before 17).
template <typename... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

}  // namespace sorvo
