// Holders of a value attached to a known data block, made through the
// context's table: only a block the machine knows takes one (never an
// address inside it or an unknown one), one holder a block, and the holder
// ends when the block is forgotten.
#include <gtest/gtest.h>

#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/native/calls/MemoryCopy.h"
#include "vm/native/calls/ObjectHolders.h"

namespace {

class ObjectHoldersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bRegisterKnownBlock(known, sizeof known)); }
  void TearDown() override { UnregisterKnownBlock(known); }

  IValueInterface* pHolderOf(uintptr_t nValue, void* pBlock) {
    return static_cast<IExecContext&>(context).pNewObjectHolder(nValue, pBlock);
  }

  CExecContext context;
  uint8_t known[16] = {};
  uint8_t unknown[16] = {};
};

TEST_F(ObjectHoldersTest, OnlyTheStartOfAKnownBlockTakesAHolder) {
  const struct {
    const char* pszWhat;
    void* pBlock;
  } refused[] = {
      {"no block", nullptr},
      {"an unknown block", unknown},
      {"inside a known block", known + 1},
      {"one past its end", known + sizeof known},
  };
  for (const auto& c : refused) EXPECT_EQ(pHolderOf(7, c.pBlock), nullptr) << c.pszWhat;

  IValueInterface* pHolder = pHolderOf(0x12345678u, known);
  ASSERT_NE(pHolder, nullptr);
  auto* pSecond = static_cast<CObjectHolderInterface*>(pHolder);
  EXPECT_EQ(pSecond->nValue(), 0x12345678u);
  EXPECT_EQ(pSecond->nListCount(), 0u) << "its own list starts empty";
  EXPECT_EQ(pHolderOf(8, known), nullptr) << "a block holds one holder";
  EXPECT_EQ(pSecond->nValue(), 0x12345678u) << "the first holder stays";
}

TEST_F(ObjectHoldersTest, TheHolderEndsWithItsBlock) {
  IValueInterface* pHolder = pHolderOf(3, known);
  ASSERT_NE(pHolder, nullptr);
  EXPECT_EQ(pHolder->AddRef(), 2) << "the block holds the one reference";
  UnregisterKnownBlock(known);
  EXPECT_EQ(pHolder->Release(), 0) << "the block gave its reference back";
  // Registered again, the block is a new one and takes a new holder; the
  // fixture's end forgets it and frees that holder (the run checks leaks).
  ASSERT_TRUE(bRegisterKnownBlock(known, sizeof known));
  EXPECT_NE(pHolderOf(4, known), nullptr);
}

TEST(ObjectHolderBlocks, ARegisteredAgainBlockDropsItsOldHolder) {
  uint8_t block[8] = {};
  ASSERT_TRUE(bRegisterKnownBlock(block, sizeof block));
  CObjectHolderInterface* pHolder = pNewObjectHolder(1, block);
  ASSERT_NE(pHolder, nullptr);
  EXPECT_EQ(pHolder->AddRef(), 2);
  ASSERT_TRUE(bRegisterKnownBlock(block, sizeof block));
  EXPECT_EQ(pHolder->Release(), 0);
  UnregisterKnownBlock(block);
}

}  // namespace
