#include "theory/block_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace sorvo {
namespace {

// A list copied into a memory resource holds the same items, every block of
// it taken from that resource and no larger than what it holds; it still
// reaches every item by its index and grows on as before, whether it ends
// within a block or at a block's end.
TEST(BlockList, CopyTakesItsBlocksFromTheGivenMemoryAndGrowsOn) {
  for (int held : {0, 3, 4, 9}) {
    BlockList<int, 4> list;
    for (int i = 0; i < held; ++i) list.push_back(i);
    std::byte buffer[1024];
    std::pmr::monotonic_buffer_resource memory(buffer, sizeof buffer, std::pmr::null_memory_resource());
    BlockList<int, 4> copy(list, &memory);
    EXPECT_EQ(copy, list) << held << " held";
    for (int i = 0; i < held; ++i) {
      const auto* item = reinterpret_cast<const std::byte*>(&copy[i]);
      EXPECT_TRUE(item >= buffer && item < buffer + sizeof buffer) << i;
    }
    for (int i = held; i < held + 6; ++i) copy.push_back(i);
    std::vector<int> items(copy.begin(), copy.end());
    std::vector<int> expected(held + 6);
    for (int i = 0; i < held + 6; ++i) expected[i] = i;
    EXPECT_EQ(items, expected) << held << " held";
    EXPECT_EQ(copy[held + 5], held + 5);
  }
}

}  // namespace
}  // namespace sorvo
