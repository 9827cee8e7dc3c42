// The directory heap: 8-byte pieces from 4 KB blocks, large requests alone,
// arena blocks when allowed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "vm/code/containers/ContainerHeap.h"
#include "vm/code/containers/ContainerArena.h"

namespace {

TEST(ContainerHeapTest, CutsAlignedZeroedPiecesAndServesLargeRequests) {
  for (bool useArena : {false, true}) {
    SCOPED_TRACE(useArena);
    CContainerHeap heap(useArena);
    uint8_t* previous = nullptr;
    for (uint32_t n : {1u, 7u, 8u, 13u, 4088u, 5000u, 3u}) {
      auto* piece = static_cast<uint8_t*>(heap.pAlloc(n));
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % 8, 0u);
      for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(piece[i], 0) << n;
      std::memset(piece, 0xAB, n);  // the sanitizer catches a piece overlapping another
      EXPECT_NE(piece, previous);
      EXPECT_EQ(VmContainerArena().bContains(piece), useArena);
      previous = piece;
    }
    EXPECT_EQ(std::u16string(heap.pszCopy(u"name")), u"name");
    heap.FreeAll();
    EXPECT_NE(heap.pAlloc(16), nullptr);
  }
}

}  // namespace
