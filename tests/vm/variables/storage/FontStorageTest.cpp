#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

const CValueType kFont(kTypeFont, 0);

CFontDesc* pFontAt(const void* storage) { return LoadStorage<CFontDesc*>(storage); }

// A font's storage holds an empty description of its own from the start;
// references are taken and dropped on it, a copy takes the source's fields
// into the destination's own description, and freeing gives it back (the
// leak check sees a lost one).
TEST(FontStorage, AFontIsMadeCountedCopiedAndFreedWithItsStorage) {
  alignas(4) uint8_t a[8] = {}, b[8] = {};
  ASSERT_TRUE(bInitDefaultValue(nullptr, kFont, a));
  CXError error;
  ASSERT_TRUE(bInitStorageRun(b, kFont, u"f", 0, 0, 1, true, 0, nullptr, &error));
  CFontDesc* pA = pFontAt(a);
  CFontDesc* pB = pFontAt(b);
  ASSERT_TRUE(pA && pB);
  EXPECT_NE(pA, pB);
  EXPECT_EQ(pA->nSize, 12) << "an empty description";
  EXPECT_EQ(pA->m_nRefs.load(), 1);

  AddRefStorage(nullptr, kFont, a);
  EXPECT_EQ(pA->m_nRefs.load(), 2);
  ReleaseStorage(nullptr, kFont, a);
  EXPECT_EQ(pA->m_nRefs.load(), 1);
  EXPECT_EQ(pFontAt(a), pA);

  pA->nSize = 24;
  ASSERT_TRUE(bCopyStorage(b, a, kFont, 0, u"f", nullptr, &error));
  EXPECT_EQ(pFontAt(b), pB) << "the destination keeps its own description";
  EXPECT_EQ(pB->nSize, 24);
  EXPECT_EQ(pA->m_nRefs.load(), 1);
  EXPECT_EQ(pB->m_nRefs.load(), 1);

  FreeStorageRun(a, kFont, 1, nullptr);
  FreeStorageRun(b, kFont, 1, nullptr);
  EXPECT_EQ(pFontAt(a), nullptr);
  EXPECT_EQ(pFontAt(b), nullptr);
}

// A font variable takes a font assigned to it and reads it back.
TEST(FontStorage, AFontVariableIsAssignedAndRead) {
  alignas(4) uint8_t storage[8] = {};
  CVariable* pVariable = pAllocVariable(kFont, storage, nullptr, 0);
  ASSERT_NE(pVariable, nullptr);
  CXError error;
  ASSERT_EQ(pVariable->bInitVariable(0, nullptr, &error), 1) << error.nCode;
  CFontDesc* pSource = new CFontDesc;
  pSource->nSize = 30;
  CStackEntry value{};
  value.SetRaw(kTypeFont, &pSource, sizeof pSource, 1);
  EXPECT_TRUE(pVariable->bSetPropriete(value, nullptr, &error, 0)) << error.nCode;
  value.Clear(nullptr);
  CStackEntry read{};
  ASSERT_TRUE(pVariable->bGetPropriete(&read, nullptr, &error, 0));
  ASSERT_EQ(read.nKind(), kTypeFont);
  EXPECT_EQ(static_cast<CFontDesc*>(read.pPointer())->nSize, 30);
  read.Clear(nullptr);
  pVariable->FreeVariableStorage();
  pVariable->Release();
}

}  // namespace
