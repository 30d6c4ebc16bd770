#include "heap_bytes.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace sitewalk::testing {
namespace {

std::atomic<size_t> liveBytes{0};

// Each block carries its size in front, so that unsized deletes can count it too; the header keeps
// the block aligned as malloc's are.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  liveBytes += size;
  return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  liveBytes -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

size_t LiveHeapBytes() {
  return liveBytes;
}

}  // namespace sitewalk::testing

// Every replaceable form but the over-aligned ones, which keep to their own pair of functions, so
// that no block is ever freed by a form that did not make it (the standard library frees nothrow
// blocks with the plain delete, for one).
void* operator new(size_t size) {
  return sitewalk::testing::Allocate(size);
}
void* operator new[](size_t size) {
  return sitewalk::testing::Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return sitewalk::testing::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* pointer) noexcept {
  sitewalk::testing::Release(pointer);
}
void operator delete[](void* pointer) noexcept {
  sitewalk::testing::Release(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
  sitewalk::testing::Release(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
  sitewalk::testing::Release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  sitewalk::testing::Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  sitewalk::testing::Release(pointer);
}
