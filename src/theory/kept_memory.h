// Memory for values that are kept long after they are made, and many of
// them: the analyses a library's caller keeps for a whole corpus. Every new
// page of memory costs the process a page fault, and on a virtual machine a
// fault is dear. Spread over many small allocations, a corpus of kept
// values takes a fault for every 4 KiB; gathered in large blocks that the
// system may back with huge pages, it takes a few. So, once an owner has
// kept a good deal, what it keeps goes into large blocks; until then it
// comes from the ordinary allocator, so that a caller keeping one value
// holds no more than that value. A KeptMemory and the room open in it serve
// one thread at a time; closed rooms may be let go on any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace sorvo {

class KeptMemory {
 public:
  static constexpr std::size_t default_ordinary_bytes = std::size_t{256} << 10;
  // The size of a huge page on x86-64; elsewhere, simply a large block.
  static constexpr std::size_t default_block_bytes = std::size_t{2} << 20;

  // What is kept goes into blocks of block_bytes once ordinary_bytes have
  // been kept; a piece larger than a block gets a block of its own.
  explicit KeptMemory(std::size_t ordinary_bytes = default_ordinary_bytes,
                      std::size_t block_bytes = default_block_bytes);
  ~KeptMemory();
  KeptMemory(const KeptMemory&) = delete;
  KeptMemory& operator=(const KeptMemory&) = delete;

 private:
  class Block;

 public:
  // The memory of one kept value and everything it holds: a resource that
  // hands out pieces of its owner's blocks (or of the ordinary allocator)
  // while the value is made, and keeps those blocks for as long as it
  // lives, after the KeptMemory is gone. Once the value is made the room is
  // closed, which must be before the KeptMemory goes: what the value may
  // take after that (a kept value does not grow, but one may be assigned
  // over) comes from the ordinary allocator.
  class Room final : public std::pmr::memory_resource {
   public:
    explicit Room(KeptMemory& owner);
    ~Room() override;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    void close() { owner_ = nullptr; }

   private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* piece, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    bool in_blocks(const void* piece) const;

    KeptMemory* owner_;  // none once closed
    // Whether the pieces come from blocks rather than the ordinary
    // allocator, decided when the room opens.
    bool into_blocks_;
    // The blocks this room's pieces are in.
    std::vector<std::shared_ptr<const Block>> blocks_;
  };

 private:
  void* piece(std::size_t bytes, std::size_t alignment, std::vector<std::shared_ptr<const Block>>& holders);

  std::size_t ordinary_bytes_;
  std::size_t block_bytes_;
  std::size_t kept_bytes_ = 0;
  std::shared_ptr<const Block> current_;
  std::size_t used_ = 0;  // bytes of the current block handed out
};

}  // namespace sorvo
