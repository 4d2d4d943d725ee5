// Why bytes given as a MusicXML score cannot be read as one.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvo::import::musicxml {

struct ScoreError : std::runtime_error {
  explicit ScoreError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace sorvo::import::musicxml
