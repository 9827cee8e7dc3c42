// Saved values of the composite codes (slots 65 and 66): the value in the
// binary serialization form inside the saved stream, answered as form 1.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A variable holding an associative array of integers under integer keys.
struct SAssociativeVariable {
  SAssociativeVariable() {
    // Comes first, before any array or typed variable is created.
    BindOwnValueOperations();
    auto* pDeclared = new CAssociativeArray(CValueType(kTypeInt32, 0), kTypeInt32, 0, 0);
    // Holds the declared array while the type is built from it; the matching Release ends this
    // function's own hold.
    pDeclared->AddRef();
    bMakeAssociativeType(pDeclared, &type);
    pDeclared->Release();
    p = pAllocVariable(type, storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  // The variable and its storage go before the type they were allocated with.
  ~SAssociativeVariable() {
    p->FreeVariableStorage();
    p->Release();
    type.Release();
  }
  // The cast is valid only because the constructor gave the variable an associative type.
  CAssociativeArray& Array() const { return *static_cast<CAssociativeArray*>(p->pGetAssocArrayObject()); }
  CValueType type;
  alignas(8) uint8_t storage[8] = {};
  CVariable* p = nullptr;
  CXError error;
};

TEST(VariableSavedComposites, AssociativeArrayIsSavedInTheSerializedForm) {
  SAssociativeVariable source;
  CStackEntry value = IntEntry(70);
  ASSERT_TRUE(source.Array().bSetPair(IntKey(7), IntKey(7), value, nullptr, &source.error));
  CRefString saved;
  int32_t nForm = 0;
  ASSERT_TRUE(source.p->bSaveValue(&saved, 0, nullptr, &source.error, &nForm)) << source.error.nCode;
  EXPECT_EQ(nForm, 1) << "the serialized form";

  SAssociativeVariable target;
  // Reset so that the 1 checked below must have been written by the load and is not left over from
  // the save.
  nForm = 0;
  ASSERT_EQ(target.p->nLoadValue(saved, 0, nullptr, &target.error, &nForm), 1) << target.error.nCode;
  EXPECT_EQ(nForm, 1);
  // The round trip must bring back exactly the one pair stored in source, key 7 with value 70.
  EXPECT_EQ(target.Array().nCount(), 1u);
  EXPECT_EQ(nGetInt(target.Array(), IntKey(7), nullptr), 70);

  // Another code answers 3; a cut form is refused.
  alignas(8) uint8_t number[8] = {};
  CVariable* pNumber = pAllocVariable(CValueType(kTypeInt32, 0), number, nullptr, 0);
  EXPECT_EQ(pNumber->nLoadValue(saved, 0, nullptr, nullptr, &nForm), 3);
  pNumber->Release();
  CRefString cut;
  // Drops the last three bytes, so the stream starts correctly and ends too early. The test asks
  // only that the load does not answer 1.
  cut.nAssignBytes(saved.pBytes(), int32_t(saved.nByteLength()) - 3);
  SAssociativeVariable damaged;
  EXPECT_NE(damaged.p->nLoadValue(cut, 0, nullptr, &damaged.error, &nForm), 1);
}

}  // namespace
