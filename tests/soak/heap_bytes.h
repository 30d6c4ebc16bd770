#pragma once

#include <cstddef>

namespace sitewalk::testing {

// Bytes of the heap blocks made by operator new (plain and array forms) that are still alive in
// the whole process: every C++ object, string and vector buffer, shared-pointer control block and
// routine frame. Exact, unlike the allocator's statistics, which also count the freed blocks it
// keeps at hand. Linking heap_bytes.cc replaces the global operator new and delete to keep count.
size_t LiveHeapBytes();

}  // namespace sitewalk::testing
