#include "theory/kept_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <memory_resource>
#include <numeric>
#include <utility>
#include <vector>

namespace sorvo {
namespace {

using Numbers = std::pmr::vector<int>;

Numbers numbers(std::size_t count, std::pmr::memory_resource* memory = std::pmr::new_delete_resource()) {
  Numbers made(count, memory);
  std::iota(made.begin(), made.end(), 0);
  return made;
}

// A kept value with its room, which outlives it. Assigning one would let
// the room go before the value, so it cannot be assigned.
struct Kept {
  explicit Kept(std::unique_ptr<KeptMemory::Room> room) : room(std::move(room)) {}
  Kept(Kept&&) = default;
  Kept& operator=(Kept&&) = delete;
  std::unique_ptr<KeptMemory::Room> room;
  std::unique_ptr<Numbers> value;
};

Kept keep(KeptMemory& memory, std::size_t count) {
  Kept kept(std::make_unique<KeptMemory::Room>(memory));
  kept.value = std::make_unique<Numbers>(numbers(count, kept.room.get()));
  kept.room->close();
  return kept;
}

// Once the memory has kept its ordinary share, the values of the rooms
// opened after follow one another in a block; a value larger than a block
// gets one of its own, and the block goes on after it. Every value stays
// whole after the memory is gone, and a block as long as any value in it.
TEST(KeptMemory, ValuesShareBlocksAndOutliveTheirMemory) {
  auto memory = std::make_unique<KeptMemory>(64, 1024);
  std::vector<Kept> kept;
  // The first value goes to the ordinary allocator, and fills the ordinary
  // share.
  for (std::size_t count : {16, 16, 16, 1000, 16, 16}) kept.push_back(keep(*memory, count));
  memory.reset();
  EXPECT_EQ(kept[2].value->data(), kept[1].value->data() + 16);
  EXPECT_EQ(kept[4].value->data(), kept[2].value->data() + 16);
  EXPECT_EQ(kept[5].value->data(), kept[4].value->data() + 16);
  for (std::size_t i = 1; i < 4; ++i) {
    kept[i].value.reset();
    kept[i].room.reset();
  }
  for (std::size_t i : {0, 4, 5}) EXPECT_EQ(*kept[i].value, numbers(kept[i].value->size()));
  // What is assigned over a kept value after its room closed is ordinary
  // memory, and is let go as such.
  *kept.back().value = numbers(100);
  EXPECT_EQ(*kept.back().value, numbers(100));
}

// A room that fills a block goes on in the next one, and holds both.
TEST(KeptMemory, ARoomCanSpanBlocks) {
  std::unique_ptr<KeptMemory::Room> room;
  std::vector<Numbers> kept;
  {
    KeptMemory memory(0, 256);
    room = std::make_unique<KeptMemory::Room>(memory);
    for (int i = 0; i < 10; ++i) kept.push_back(numbers(20, room.get()));
    room->close();
  }
  for (const Numbers& value : kept) EXPECT_EQ(value, numbers(20));
}

}  // namespace
}  // namespace sorvo
