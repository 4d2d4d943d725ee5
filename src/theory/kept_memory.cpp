#include "theory/kept_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <functional>
#include <new>

namespace sorvo {
namespace {

// Blocks this large are aligned to it and offered to the system for huge
// pages: 2 MiB, the huge page of x86-64.
constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;

std::size_t rounded_up(std::size_t bytes, std::size_t multiple) { return (bytes + multiple - 1) / multiple * multiple; }

}  // namespace

// One block of memory, let go when the last room holding it (or the
// KeptMemory filling it) is gone.
class KeptMemory::Block {
 public:
  explicit Block(std::size_t bytes)
      : bytes_(bytes),
        alignment_(bytes >= huge_page_bytes ? huge_page_bytes : alignof(std::max_align_t)),
        start_(static_cast<std::byte*>(::operator new(bytes_, std::align_val_t{alignment_}))) {
#ifdef MADV_HUGEPAGE
    // Only advice: where the system gives no huge pages, the block is
    // ordinary memory.
    if (alignment_ == huge_page_bytes) madvise(start_, bytes_, MADV_HUGEPAGE);
#endif
  }
  ~Block() { ::operator delete(start_, std::align_val_t{alignment_}); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  std::byte* start() const { return start_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_;
  std::size_t alignment_;
  std::byte* start_;
};

KeptMemory::KeptMemory(std::size_t ordinary_bytes, std::size_t block_bytes)
    : ordinary_bytes_(ordinary_bytes), block_bytes_(block_bytes) {}

KeptMemory::~KeptMemory() = default;

void* KeptMemory::piece(std::size_t bytes, std::size_t alignment,
                        std::vector<std::shared_ptr<const Block>>& holders) {
  const auto hold = [&](const std::shared_ptr<const Block>& block) {
    if (holders.empty() || holders.back() != block) holders.push_back(block);
  };
  // A piece larger than a block gets one of its own, and the current block
  // stays open for the pieces after it.
  if (bytes > block_bytes_) {
    hold(std::make_shared<const Block>(rounded_up(bytes, block_bytes_)));
    return holders.back()->start();
  }
  std::size_t offset = rounded_up(used_, alignment);
  if (current_ == nullptr || offset + bytes > current_->bytes()) {
    current_ = std::make_shared<const Block>(block_bytes_);
    offset = 0;
  }
  hold(current_);
  used_ = offset + bytes;
  return current_->start() + offset;
}

KeptMemory::Room::Room(KeptMemory& owner)
    : owner_(&owner), into_blocks_(owner.kept_bytes_ >= owner.ordinary_bytes_) {}

KeptMemory::Room::~Room() = default;

void* KeptMemory::Room::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (owner_ == nullptr) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  // Blocks start on a boundary of at least this; no value kept asks more.
  if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
  owner_->kept_bytes_ += bytes;
  if (!into_blocks_) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  return owner_->piece(bytes, alignment, blocks_);
}

void KeptMemory::Room::do_deallocate(void* piece, std::size_t bytes, std::size_t alignment) {
  // A piece of a block goes with its block.
  if (!in_blocks(piece)) std::pmr::new_delete_resource()->deallocate(piece, bytes, alignment);
}

bool KeptMemory::Room::in_blocks(const void* piece) const {
  const auto* byte = static_cast<const std::byte*>(piece);
  return std::any_of(blocks_.begin(), blocks_.end(), [&](const std::shared_ptr<const Block>& block) {
    return std::greater_equal<>()(byte, block->start()) && std::less<>()(byte, block->start() + block->bytes());
  });
}

}  // namespace sorvo
