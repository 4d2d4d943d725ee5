/*
 * Follows a tune's sections bar by bar as the bars are played. play is called once for each played
 * bar, in playing order, and sections returns what was gathered.
 */
#include "import/played_sections.h"

#include <algorithm>

namespace sorvo::import {

void PlayedSections::play(const BarSection& section, bool kept) {
  // The start stays pending across bars left out until a bar is kept.
  start_ = start_ || section.marked;
  if (!kept) return;
  if (start_ || sections_.empty() || sections_.back().label != section.label) {
    sections_.push_back({0, section.label});
    start_ = false;
  }
  ++sections_.back().count;
}

std::vector<Section> PlayedSections::sections() const {
  const bool labelled = std::ranges::any_of(sections_, [](const Section& section) { return !section.label.empty(); });
  return labelled ? sections_ : std::vector<Section>{};
}

}  // namespace sorvo::import

namespace sorvo {

std::string sections_text(const std::vector<Section>& sections) {
  std::string text;
  for (const Section& section : sections) {
    std::string label = section.label;
    // Spaces and control characters become underscores, so each label stays one field of the text.
    std::ranges::replace_if(label, [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }, '_');
    text += (text.empty() ? "" : " ") + label + ":" + std::to_string(section.count);
  }
  return text;
}

}  // namespace sorvo
