#include "theory/block_list.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sorvo
