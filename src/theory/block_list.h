// A list kept in blocks of a fixed number of items, each block allocated
// whole. It grows without copying what it holds (a vector copies its items
// into new storage, and holds the old and the new storage at once), and its
// blocks are small enough to take up the room that a stage's many small
// values let go, so that a long chart's lists do not add to what the
// process holds. An item is reached by its index in a few steps. Its
// blocks come from a memory resource: the ordinary allocator unless a list
// is copied into another (as kept analyses are, see kept_memory.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory_resource>
#include <utility>
#include <vector>

namespace sorvo {

template <typename T, std::size_t BlockSize = 64>
class BlockList {
 public:
  BlockList() = default;
  BlockList(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }
  // A copy whose blocks, each no larger than what it holds, come from memory.
  BlockList(const BlockList& other, std::pmr::memory_resource* memory)
      : blocks_(other.blocks_, memory), size_(other.size_) {}

  void push_back(T item) {
    if (size_ % BlockSize == 0) blocks_.emplace_back().reserve(BlockSize);
    blocks_.back().push_back(std::move(item));
    ++size_;
  }
  const T& operator[](std::size_t i) const { return blocks_[i / BlockSize][i % BlockSize]; }
  T& operator[](std::size_t i) { return blocks_[i / BlockSize][i % BlockSize]; }
  const T& back() const { return blocks_.back().back(); }
  T& back() { return blocks_.back().back(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Walks the items in order.
  template <typename List, typename Item>
  class Walker {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Item*;
    using reference = Item&;

    Walker() = default;
    Walker(List* list, std::size_t index) : list_(list), index_(index) {}
    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    Walker& operator++() {
      ++index_;
      return *this;
    }
    Walker operator++(int) {
      Walker before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Walker& a, const Walker& b) { return a.index_ == b.index_; }

   private:
    List* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = Walker<BlockList, T>;
  using const_iterator = Walker<const BlockList, const T>;

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  friend bool operator==(const BlockList& a, const BlockList& b) { return a.blocks_ == b.blocks_; }

 private:
  // Each block takes its memory from the list's, so a list copied into a
  // memory resource has all of its blocks there.
  std::pmr::vector<std::pmr::vector<T>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace sorvo
