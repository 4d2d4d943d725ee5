#include "structure/node_allocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorvo::element {
namespace {

struct Node {
  double payload[4];
};

TEST(NodeAllocator, ANodeLetGoServesTheNextOne) {
  NodeAllocator<Node> nodes;
  Node* first = nodes.allocate(1);
  nodes.deallocate(first, 1);
  Node* second = nodes.allocate(1);
  EXPECT_EQ(second, first);
  nodes.deallocate(second, 1);
}

TEST(NodeAllocator, ManyNodesAndArraysComeAndGo) {
  // More nodes than are kept for reuse, and arrays, which never are: under
  // the sanitizers, any node lost or freed twice is reported.
  NodeAllocator<Node> nodes;
  std::vector<Node*> made;
  for (int i = 0; i < 20000; ++i) made.push_back(nodes.allocate(1));
  Node* array = nodes.allocate(3);
  for (Node* node : made) nodes.deallocate(node, 1);
  nodes.deallocate(array, 3);
  for (int i = 0; i < 20000; ++i) made[static_cast<std::size_t>(i)] = nodes.allocate(1);
  for (Node* node : made) nodes.deallocate(node, 1);
}

}  // namespace
}  // namespace sorvo::element
