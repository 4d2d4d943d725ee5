// The roadmap page: one self-contained HTML file holding a card per tune
// (its title, its header values and a drawing the page's script makes from
// the tune's analysis), a table of contents and the controls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysed_chart.h"
#include "view/tune_data.h"

namespace sorvo::view {

// What a tune's card says above the drawing.
struct CardFacts {
  std::string title;
  std::optional<std::string> key = {};       // as written
  std::string meter = "4/4";                 // or "3/4"
  std::optional<std::string> style = {};     // as written
  std::optional<std::int64_t> tempo = {};    // when the source gives one
  std::optional<std::string> composer = {};  // when the source names one
};

// Text with &, <, >, " and ' written as character references.
std::string html_escaped(std::string_view text);

class Page {
 public:
  void add_tune(const CardFacts& facts, const AnalysedChart& chart);
  // A tune that could not be analysed: a card with the message.
  void add_failure(std::string_view title, std::string_view message);

  // The whole page.
  std::string html() const;

 private:
  void add_contents_entry(std::string_view title, std::string_view facts_html, bool failed);

  std::size_t cards_count_ = 0;
  bool any_drawn_ = false;
  std::string first_title_;
  std::string contents_;
  std::string cards_;
  Explanations explanations_;
};

}  // namespace sorvo::view
