/*
 * Builds the roadmap page piece by piece. Each add_tune or add_failure call appends an entry to
 * the table of contents and a card to the tune list, and both use the same running count for the
 * card's id. Labels' explanations from every tune are gathered in one shared list whose numbers
 * the tune data refers to. html() then puts the fixed head, controls, style sheet and script
 * together with the gathered cards and contents. It should be called only after all tunes have
 * been added, since the shared explanations and the count are read there.
 */
#include "view/page.h"

#include "view/page_assets.h"
#include "view/tune_data.h"

namespace sorvo::view {
namespace {

// The controls above the tunes; the script reads and follows them.
constexpr std::string_view controls =
    "<form class=\"controls\" id=\"controls\" onsubmit=\"return false\">\n"
    "<label>Show <select id=\"show\">"
    "<option value=\"both\">chords and labels</option>"
    "<option value=\"chords\">chord names</option>"
    "<option value=\"labels\">labels</option></select></label>\n"
    "<label>Key <select id=\"transpose\"><option value=\"\">as written</option>"
    "<option>C</option><option>Db</option><option>D</option><option>Eb</option><option>E</option>"
    "<option>F</option><option>F#</option><option>Gb</option><option>G</option><option>Ab</option>"
    "<option>A</option><option>Bb</option><option>B</option></select></label>\n"
    "<label>Bars per row <select id=\"bars-per-row\">"
    "<option>2</option><option>3</option><option selected>4</option><option>5</option>"
    "<option>6</option><option>8</option></select></label>\n"
    "</form>\n";

// A header value; one the script changes is marked with a class.
std::string fact(std::string_view name, std::string_view value, std::string_view value_class = {}) {
  // An empty class leaves the b element with no class attribute.
  const std::string marked = value_class.empty() ? "" : " class=\"" + std::string(value_class) + "\"";
  return "<span>" + std::string(name) + " <b" + marked + ">" + html_escaped(value) + "</b></span> ";
}

// The facts shown in the table of contents and searched, as HTML: key and
// style.
std::string contents_facts(const CardFacts& facts) {
  // The key comes first, and the separator before the style is added only when a key is shown
  // before it.
  std::string html = facts.key ? "<span class=\"tune-key\">" + html_escaped(*facts.key) + "</span>" : "";
  if (facts.style) html += (html.empty() ? "" : " \xC2\xB7 ") + html_escaped(*facts.style);
  return html;
}

}  // namespace

// Works byte by byte and matches only the five ASCII characters below, so UTF-8 sequences pass
// through unchanged; "A&B" becomes "A&amp;B".
std::string html_escaped(std::string_view text) {
  std::string out;
  // The output is at least as long as the text, since every byte yields one or more.
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void Page::add_contents_entry(std::string_view title, std::string_view facts_html, bool failed) {
  // The count is not yet raised, so the first entry links to "tune-1"; the card added next uses
  // the raised count and so gets the same id.
  const std::string id = "tune-" + std::to_string(cards_count_ + 1);
  contents_ += "<li" + std::string(failed ? " class=\"failed\"" : "") + "><a href=\"#" + id + "\">" +
               html_escaped(title) + "</a> <span>" + std::string(facts_html) + "</span></li>\n";
  // Kept for the page title when the page holds a single tune.
  if (cards_count_ == 0) first_title_ = title;
  ++cards_count_;
}

void Page::add_tune(const CardFacts& facts, const AnalysedChart& chart) {
  // Must come before the card is written: it raises cards_count_, which the card's id uses.
  add_contents_entry(facts.title, contents_facts(facts), false);
  cards_ += "<section class=\"tune\" id=\"tune-" + std::to_string(cards_count_) + "\">\n<h2>" +
            html_escaped(facts.title) + "</h2>\n<p class=\"facts\">";
  if (facts.composer) cards_ += fact("by", *facts.composer);
  if (facts.key) cards_ += fact("Key", *facts.key, "tune-key");
  cards_ += fact("Meter", facts.meter);
  if (facts.style) cards_ += fact("Style", *facts.style);
  // The tempo is printed as a plain number.
  if (facts.tempo) cards_ += fact("Tempo", std::to_string(*facts.tempo));
  cards_ += "<button type=\"button\" class=\"save\">Save as SVG</button></p>\n"
            "<svg class=\"roadmap\" role=\"img\" aria-label=\"Roadmap of " + html_escaped(facts.title) +
            "\"></svg>\n<script type=\"application/json\" class=\"tune-data\">" + tune_data(chart, explanations_) +
            "</script>\n</section>\n";
  // The first tune is drawn as soon as the browser has read it.
  if (!any_drawn_) cards_ += "<script>drawRoadmap(document.currentScript.previousElementSibling)</script>\n";
  // Only add_tune sets this, so a failed tune before the first drawn one does not take its inline
  // draw call.
  any_drawn_ = true;
}

void Page::add_failure(std::string_view title, std::string_view message) {
  // A failed tune shows this fixed text in the contents instead of its key and style.
  add_contents_entry(title, "could not be analysed", true);
  cards_ += "<section class=\"tune failed\" id=\"tune-" + std::to_string(cards_count_) + "\">\n<h2>" +
            html_escaped(title) + "</h2>\n<p class=\"error\">" + html_escaped(message) + "</p>\n</section>\n";
}

std::string Page::html() const {
  // A failed tune counts as a card too, so one drawn tune with one failure still makes a playlist.
  const bool playlist = cards_count_ > 1;
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      // Nothing is ever fetched: the page holds all it needs.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data: blob:\">\n"
      "<title>" +
      html_escaped(playlist ? "Roadmaps" : "Roadmap: " + first_title_) + "</title>\n<style>\n";
  // The style sheet goes inline, as the security policy above allows only inline styles and
  // scripts.
  page += page_style;
  page += "</style>\n</head>\n<body>\n<header>\n";
  // The controls are the same on every page; the script reads their values.
  page += controls;
  if (playlist) {
    page += "<p class=\"search\"><input type=\"search\" id=\"search\" placeholder=\"Search title, key, style\" "
            "aria-label=\"Search tunes\"> <span id=\"found\"></span></p>\n";
  }
  // The explanations come after every tune has added its own, so every number in the tune data has
  // a text here.
  page += "<div class=\"legend\" id=\"legend\" aria-label=\"Key colours\"></div>\n</header>\n"
          "<div id=\"explanation\" role=\"tooltip\" hidden></div>\n"
          "<script type=\"application/json\" id=\"explanations\">" +
          explanations_.json() + "</script>\n<script>\n";
  // The script comes before the tunes, so it has already run when the first tune's inline call is
  // reached.
  page += page_script;
  page += "</script>\n";
  // A playlist's contents come after its tunes, so that the browser reaches
  // the first tune at once; the style sheet puts them beside the tunes.
  if (playlist) page += "<div class=\"playlist\">\n";
  page += "<main id=\"tunes\">\n" + cards_ + "</main>\n";
  if (playlist) {
    // The heading counts every card, including failed tunes.
    page += "<nav class=\"contents\" aria-label=\"Tunes\">\n<h2>" + std::to_string(cards_count_) +
            " tunes</h2>\n<ol id=\"contents\">\n" + contents_ + "</ol>\n</nav>\n</div>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace sorvo::view
