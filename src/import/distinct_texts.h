// Texts gathered once each, in the order first met, in time linear in their
// number however many there are: the unwritable chords of a tune, its notes.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace sorvo::import {

class DistinctTexts {
 public:
  void add(const std::string& text) {
    auto [place, added] = index_.try_emplace(text, texts_.size());
    if (added) {
      texts_.push_back(text);
      times_.push_back(0);
    }
    ++times_[place->second];
  }
  const std::vector<std::string>& texts() const { return texts_; }
  // How often each text was added, in the order of texts().
  const std::vector<int>& times() const { return times_; }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::string> texts_;
  std::vector<int> times_;
};

}  // namespace sorvo::import
