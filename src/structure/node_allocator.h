// An allocator for the nodes of element trees. A chart's trees are made and
// let go node by node, tens of thousands of nodes of the same size each time,
// which keeps the general allocator on its slow paths. Nodes let go are kept
// for the next ones, up to a bounded number of each kind, so that a run over
// many charts reuses them while a long chart's nodes still go back to the
// general allocator. The program runs on one thread; so does this.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace sorvo::element {

template <typename T>
class NodeAllocator {
 public:
  using value_type = T;

  NodeAllocator() = default;
  template <typename U>
  NodeAllocator(const NodeAllocator<U>&) {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) {
    std::vector<void*>& kept = kept_nodes().nodes;
    if (n == 1 && !kept.empty()) {
      void* node = kept.back();
      kept.pop_back();
      return static_cast<T*>(node);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }

  void deallocate(T* node, std::size_t n) {
    std::vector<void*>& kept = kept_nodes().nodes;
    if (n == 1 && kept.size() < most_kept) {
      kept.push_back(node);
      return;
    }
    ::operator delete(node);
  }

  friend bool operator==(const NodeAllocator&, const NodeAllocator&) { return true; }

 private:
  static constexpr std::size_t most_kept = 8192;

  struct KeptNodes {
    std::vector<void*> nodes;
    ~KeptNodes() {
      for (void* node : nodes) ::operator delete(node);
    }
  };
  static KeptNodes& kept_nodes() {
    static KeptNodes kept;
    return kept;
  }
};

}  // namespace sorvo::element
