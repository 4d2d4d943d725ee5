#include "theory/block_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace sorvo {
namespace {

// A list shrunk to what it holds, within a block or at a block's end, still
// reaches every item by its index and grows on as before.
TEST(BlockList, ShrunkListKeepsItsItemsAndGrowsOn) {
  for (int held : {0, 3, 4, 9}) {
    BlockList<int, 4> list;
    for (int i = 0; i < held; ++i) list.push_back(i);
    list.shrink_to_fit();
    for (int i = held; i < held + 6; ++i) list.push_back(i);
    std::vector<int> items(list.begin(), list.end());
    std::vector<int> expected(held + 6);
    for (int i = 0; i < held + 6; ++i) expected[i] = i;
    EXPECT_EQ(items, expected) << held << " held";
    EXPECT_EQ(list[held + 5], held + 5);
  }
}

// A list copied into a memory resource holds the same items, every block of
// it taken from that resource, and grows on.
TEST(BlockList, CopyTakesItsBlocksFromTheGivenMemory) {
  BlockList<int, 4> list;
  for (int i = 0; i < 10; ++i) list.push_back(i);
  std::byte buffer[1024];
  std::pmr::monotonic_buffer_resource memory(buffer, sizeof buffer, std::pmr::null_memory_resource());
  BlockList<int, 4> copy(list, &memory);
  EXPECT_EQ(copy, list);
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const auto* item = reinterpret_cast<const std::byte*>(&copy[i]);
    EXPECT_TRUE(item >= buffer && item < buffer + sizeof buffer) << i;
  }
  copy.push_back(10);
  EXPECT_EQ(copy[10], 10);
}

}  // namespace
}  // namespace sorvo
