/*
 * Checks who holds references to a variable while stack entries point to it. A slot filled by
 * SetVariableSlot or PutInVariableSlot adds one reference, which Clear or a successful
 * nDereference gives back, and the tests compare nRefCount between those steps. The fixture owns
 * the first reference and expects its last Release to answer 0, so a test has to clear its slots
 * before the fixture goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/variables/model/ForeignVariable.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

struct SVariable {
  explicit SVariable(CValueType type) {
    p = pAllocVariable(type, storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  ~SVariable() {
    // The value in the storage goes first, while the object is still there to free it; after the
    // Release that answers 0, p must not be used.
    p->FreeVariableStorage();
    EXPECT_EQ(p->Release(), 0) << "a stack slot kept its reference";
  }
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  CXError error;
};

TEST(VariableStackSlotsTest, OperatorsReadTheVariableAndClearingReleasesIt) {
  for (uint16_t nSlotCode : {kSlotVariable, kSlotVariableRef}) {
    SCOPED_TRACE(nSlotCode);
    SVariable variable(CValueType(kTypeInt32, 0));
    CStackEntry five;
    five.SetInt32(5);
    ASSERT_TRUE(variable.p->bSetPropriete(five, nullptr, &variable.error, 0));

    CStackEntry slot;
    SetVariableSlot(&slot, variable.p, nSlotCode);
    // One reference belongs to the fixture and one to the slot.
    EXPECT_EQ(variable.p->nRefCount(), 2);

    CExecContext context;
    CXError error;
    CStackEntry eight, sum;
    eight.SetInt32(8);
    // The operator takes the slot as it is, without nDereference before it: 5 read from the
    // variable plus 8 gives 13.
    ASSERT_EQ(bStackEntriesAdd(&context, slot, eight, &sum, &error), 1);
    EXPECT_EQ(sum.nKind(), kTypeInt32);
    EXPECT_EQ(sum.Get<int32_t>(), 13);
    sum.Clear(&context);

    // A shared copy holds its own reference.
    CStackEntry copy;
    copy.Duplicate(slot);
    copy.Clear(&context);
    slot.Clear(&context);
    EXPECT_EQ(variable.p->nRefCount(), 1);
  }
}

TEST(VariableStackSlotsTest, ResolvingReplacesTheSlotByTheValue) {
  SVariable text(CValueType(kTypeString, 0));
  CRefString value;
  value.nAssignWideZ(u"abc");
  CStackEntry source;
  source.SetString(value);
  ASSERT_TRUE(text.p->bSetPropriete(source, nullptr, &text.error, 0));
  source.Clear(nullptr);

  CStackEntry slot;
  SetVariableSlot(&slot, text.p, kSlotVariableRef);
  CXError error;
  // The answer 2 means that the slot now holds the value itself, so its reference to the variable
  // is gone and the count is back to 1.
  EXPECT_EQ(slot.nDereference(0, nullptr, &error), 2);
  EXPECT_EQ(slot.nKind(), kTypeString);
  EXPECT_EQ(text.p->nRefCount(), 1);
  CRefString read;
  ASSERT_EQ(slot.nToRefString(&read, 0), 0);
  EXPECT_EQ(std::u16string(read.pszGet()), u"abc");
  slot.Clear(nullptr);

  // A variable that cannot be read leaves the slot holding it.
  SVariable empty(CValueType(kTypeCountedObject, 0));
  SetVariableSlot(&slot, empty.p, kSlotVariableRef);
  EXPECT_EQ(slot.nDereference(0, nullptr, &error), 0);
  EXPECT_EQ(slot.nKind(), kSlotVariableRef);
  // The failed read kept the slot's reference, so without this Clear the destructor of "empty"
  // would not see its Release answer 0.
  slot.Clear(nullptr);
}

// A variable slot may hold any variable object: copying, resolving and
// clearing it go through the object's own table (the sanitizer build checks
// that it is never called as a plain variable).
TEST(VariableStackSlotsTest, SlotHoldingAnotherVariableObjectCountsAndReadsThroughItsOwnTable) {
  int deleted = 0;
  auto* pObject = new foreignvariable::CForeignVariable(21, &deleted);
  CStackEntry slot;
  foreignvariable::PutInVariableSlot(&slot, pObject);
  EXPECT_EQ(pObject->nRefCount(), 2);

  CStackEntry copy;
  copy.Duplicate(slot);
  EXPECT_EQ(pObject->nRefCount(), 3);
  copy.Clear(nullptr);
  EXPECT_EQ(pObject->nRefCount(), 2);

  CXError error;
  CStackEntry read;
  // Resolving a duplicate keeps "slot" on the object: the count rises to 3, then falls back to 2.
  read.Duplicate(slot);
  EXPECT_EQ(read.nDereference(0, nullptr, &error), 2);
  EXPECT_EQ(read.nKind(), kTypeInt32);
  EXPECT_EQ(read.Get<int32_t>(), 21);
  EXPECT_EQ(pObject->nRefCount(), 2);

  slot.Clear(nullptr);
  EXPECT_EQ(pObject->nRefCount(), 1);
  EXPECT_EQ(pObject->Release(), 0);
  EXPECT_EQ(deleted, 1);
}

// An object that reads as itself is a value already: resolving its slot
// ends at once and keeps it, and a conversion fails instead of hanging.
TEST(VariableStackSlotsTest, ObjectThatReadsAsItselfResolvesToItsOwnSlot) {
  int deleted = 0;
  auto* pObject = new foreignvariable::CForeignVariable(0, &deleted, true);
  CStackEntry slot;
  foreignvariable::PutInVariableSlot(&slot, pObject);
  CXError error;
  // Of the three answers seen here, 0 is a failed read, 1 a slot kept as it is and 2 a slot
  // replaced by its value.
  EXPECT_EQ(slot.nDereference(0, nullptr, &error), 1);
  EXPECT_EQ(slot.nKind(), kSlotVariable);
  // The cast to IVariable* comes before void* because a base class may lie at another address than
  // the whole object.
  EXPECT_EQ(slot.pPointer(), static_cast<void*>(static_cast<IVariable*>(pObject)));
  EXPECT_EQ(pObject->nRefCount(), 2);
  CTypedValue typed;
  EXPECT_FALSE(slot.bToTypedValue(&typed, 0, nullptr, &error));
  EXPECT_EQ(pObject->nRefCount(), 2);
  slot.Clear(nullptr);
  EXPECT_EQ(pObject->Release(), 0);
  EXPECT_EQ(deleted, 1);
}

}  // namespace
