// A class registered without memory for one of the table's rows leaves the
// table as it was: its rows stay in step.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "tests/support/ThrowingAllocator.h"
#include "vm/code/project/ClassTable.h"

namespace {

using throwingallocator::gnFailingSize;

TEST(ClassTableNoMemoryTest, ARowThatCannotGrowAddsNothing) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  auto* library = reinterpret_cast<CProjectLibrary*>(uintptr_t(0x1000));
  // Growing from four rows to five: the library and description rows, as
  // exact room for five or as doubled room for eight.
  const size_t failingSizes[] = {5 * sizeof(CProjectLibrary*), 8 * sizeof(CProjectLibrary*),
                                 5 * sizeof(std::vector<uint8_t>), 8 * sizeof(std::vector<uint8_t>)};
  for (size_t failing : failingSizes) {
    CClassTable table;
    for (const char16_t* name : {u"C0", u"C1", u"C2", u"C3"}) ASSERT_TRUE(table.bRegister(name, nullptr));
    gnFailingSize = failing;
    bool bAdded = false;
    try {
      bAdded = table.bRegister(u"C4", library);
    } catch (const std::bad_alloc&) {
    }
    gnFailingSize = 0;
    const bool bFound = table.pFind(u"C4") != nullptr;
    EXPECT_EQ(bFound, bAdded) << failing << " bytes";
    EXPECT_EQ(table.Names().size(), bAdded ? 5u : 4u) << failing << " bytes";
    EXPECT_EQ(table.pLibraryOf(u"C4"), bAdded ? library : nullptr) << failing << " bytes";
    EXPECT_EQ(table.ClassesOf(library).size(), bAdded ? 1u : 0u) << failing << " bytes";
  }
}

}  // namespace
