// The other operations of variables: call targets by code, redimensioning,
// the type registry's companion, the native object of code 32, the visit
// of held objects and dates and times stepped without a part.
#include <gtest/gtest.h>

#include <cstring>

#include "common/component/ComponentGlue.h"
#include "common/heapstrings/HeapString.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/variables/model/IndexedName.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace composite;

TEST(CallTarget, FilledByCodeOrRefusedWithTheIndexedName) {
  SClass point(u"Point", 2), order(u"Order", 1);
  const int32_t indices[] = {2, 5};
  // The designator points at the index array and does not contain it, so indices has to live as
  // long as name is used.
  const SNameDesignator name{u"T", 2, indices};

  SVariable inlineStructure(point.Type(36));
  // One reference object serves the whole test. It is released after each successful fill so that
  // the next starts empty.
  CObjectRef ref;
  ASSERT_TRUE(bFillCallTarget(&ref, inlineStructure.storage.data(), inlineStructure.p->m_type, name, nullptr));
  EXPECT_EQ(ref.nKind, uint32_t(kRefRecordData));
  // An inline structure is addressed where it lies, without a copy, so the reference is good only
  // while the variable's storage exists.
  EXPECT_EQ(ref.pObject, inlineStructure.storage.data());
  EXPECT_EQ(ref.pDescription, point.p);
  ref.Release(nullptr);

  SVariable slot(order.Type(37));
  CXError error;
  EXPECT_FALSE(slot.p->bGetCallTarget(&ref, nullptr, &error));
  EXPECT_EQ(error.nCode, 2414) << "the slot holds no instance";
  CInstance* pInstance = CInstance::pCreate(order.p, nullptr, u"o", nullptr);
  ASSERT_TRUE(CObjectSlot(slot.storage.data()).bAssignUnchecked(pInstance, nullptr, nullptr));
  // The slot has its own count by now, so pInstance remains valid for the comparison below.
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  ASSERT_TRUE(slot.p->bGetCallTarget(&ref, nullptr, &error));
  EXPECT_EQ(ref.nKind, uint32_t(kRefInstance));
  EXPECT_EQ(ref.pObject, pInstance);
  ref.Release(nullptr);

  // The code selects the error: 4132 with nothing held gives 2401, code 16 gives 2403 and code 72
  // gives 2451.
  struct {
    CValueType type;
    int32_t nError;
  } refusals[] = {{point.Type(4132), 2401}, {CValueType(16, 0), 2403}, {CValueType(72, 0), 2451}};
  for (auto& r : refusals) {
    SVariable v(r.type);
    CXError refused;
    EXPECT_FALSE(bFillCallTarget(&ref, v.storage.data(), v.p->m_type, name, &refused));
    EXPECT_EQ(refused.nCode, r.nError);
    // A refused fill must leave the reference empty, otherwise a later Release would give back
    // something that was never taken.
    EXPECT_EQ(ref.nKind, uint32_t(kRefEmpty)) << "nothing is held";
  }
  char16_t* pszText = nullptr;
  // The function allocates the text, with the indices joined by commas in brackets, and the caller
  // has to free it.
  FormatIndexedName(name, &pszText);
  EXPECT_EQ(std::u16string(pszText), u"T[2,5]");
  HStrFree(&pszText);
}

TEST(CallTarget, AStructureDescribedByItselfIsNeverSeenAsAClass) {
  // This structure has a description of its own and no class behind it, although its code 36 is
  // the one that yielded a class description in the test above.
  auto* pStructure = new CStructureDescription;
  ASSERT_TRUE(pStructure->bAddMember(u"X", CValueType(8, 0)));
  CValueType type(36, 0);
  type.SetDescription(pStructure);
  uint8_t abData[8] = {};
  CObjectRef ref;
  ASSERT_TRUE(bFillCallTarget(&ref, abData, type, SNameDesignator{u"P", 0, nullptr}, nullptr));
  EXPECT_EQ(ref.nKind, uint32_t(kRefRecordData));
  EXPECT_EQ(ref.pObject, abData);
  // A null description and member table tell users of the reference that there is no class to look
  // members up in. Passing the structure's description here would have it read as the wrong type.
  EXPECT_EQ(ref.pDescription, nullptr);
  EXPECT_EQ(ref.pMemberTable, nullptr);
  ref.Release(nullptr);
  // The type and the test each hold a reference to the structure, so each is released separately.
  type.Release();
  pStructure->Release();
}

TEST(Redimension, ADynamicArrayGetsANewArrayOtherCodesAreRefused) {
  SVariable v(ArrayType(4130, {3}));
  CArray* pOld = v.pHeld<CArray>();
  ASSERT_NE(pOld, nullptr);
  const int32_t sizes[] = {2, 4};
  ASSERT_TRUE(v.p->bRedimension(sizes, 2, nullptr, &v.error)) << v.error.nCode;
  // The held pointer is fetched again because redimensioning replaces the array. pOld must not be
  // followed after that call. Sizes 2 and 4 give 2 * 4 = 8 elements in two dimensions.
  CArray* pNew = v.pHeld<CArray>();
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->nCount(), 8u);
  EXPECT_EQ(pNew->nDimensions(), 2u);

  SVariable text(CValueType(16, 0));
  // The same sizes are refused for a type that is no array, so the failure comes from the type and
  // not from the arguments.
  EXPECT_FALSE(text.p->bRedimension(sizes, 2, nullptr, &text.error));
  EXPECT_EQ(text.error.nCode, int32_t(kErrCodeTooRecent));
}

// The registry's companion answers a value and counts its references.
class Companion final : public ITypeCompanion {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  void Reserved2() noexcept override {}
  void Reserved3() noexcept override {}
  void Reserved4() noexcept override {}
  void Reserved5() noexcept override {}
  void Reserved6() noexcept override {}
  void Reserved7() noexcept override {}
  void Reserved8() noexcept override {}
  // A value that differs from 0 tells an answer of the companion from the answer given when no
  // registry is installed.
  uintptr_t nValue() noexcept override { return 77; }
  void StorageFreed(void*) noexcept override { ++freed; }
  int refs = 0, freed = 0;
};

class Registry final : public ITypeRegistry {
 public:
  uintptr_t CheckMode(uintptr_t, uintptr_t) noexcept override { return 0; }
  void* Reserved1() noexcept override { return nullptr; }
  // The comma counts the request and then returns the companion. No reference is added here, so
  // the count of 1 checked later is the variable's own doing.
  void* Companion(void*) noexcept override { return ++asked, &companion; }
  void* Reserved3() noexcept override { return nullptr; }
  void* FindOrCreateType(const char16_t*, uintptr_t) noexcept override { return nullptr; }
  // The word class is needed because the member function of the same name hides the type inside
  // this class.
  class Companion companion;
  int asked = 0;
};

TEST(TypeRegistryQuery, AskedOnceKeptAsTheAttachedObjectAndReleased) {
  // The registry is declared outside the block so that it and its companion are still there when
  // the variable returns its reference.
  Registry registry;
  {
    SVariable v(CValueType(8, 0));
    // The answer without a registry must not be kept: the same variable asks again once one is
    // installed.
    EXPECT_EQ(v.p->nQueryTypeRegistry(), 0) << "no registry installed";
    SetVariableTypeRegistry(&registry);
    EXPECT_EQ(v.p->nQueryTypeRegistry(), 77);
    EXPECT_EQ(v.p->nQueryTypeRegistry(), 77);
    // Two queries led to one request, so the companion from the first was kept and used again.
    EXPECT_EQ(registry.asked, 1);
    EXPECT_EQ(registry.companion.refs, 1);
    EXPECT_EQ(v.p->pAttachedObject(), &registry.companion);
  }
  // The installed registry is global and this one is a local, so it has to be taken out before the
  // test ends or later tests would reach a dead object.
  SetVariableTypeRegistry(nullptr);
  EXPECT_EQ(registry.companion.refs, 0) << "the variable gave its reference back";
}

class NativeObject final : public IHeldObject {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  // The count starts at 1 for the test's own reference, and Release deletes nothing.
  int refs = 1;
};

TEST(Code32Object, HandedOutWithAReference) {
  NativeObject object;
  for (uint16_t nCode : {uint16_t(32), uint16_t(4128)}) {
    SVariable v(CValueType(nCode, 0));
    EXPECT_EQ(v.p->pGetCode32Object(), nullptr) << "holds none";
    // The pointer is stored without a count, which is why it is cleared again at the end of the
    // loop, before the variable goes.
    StoreStorage<IHeldObject*>(v.storage.data(), &object);
    EXPECT_EQ(v.p->pGetCode32Object(), static_cast<IHeldObject*>(&object));
    EXPECT_EQ(object.refs, 2);
    EXPECT_EQ(v.p->pGetHeldObject(), static_cast<IHeldObject*>(&object)) << "slot 53";
    EXPECT_EQ(object.refs, 3);
    // Two calls handed out a reference each, taking the count from 1 to 3. Both are returned here
    // so that the next code starts from 1 again.
    object.Release();
    object.Release();
    StoreStorage<IHeldObject*>(v.storage.data(), nullptr);
  }
  SVariable other(CValueType(8, 0));
  EXPECT_EQ(other.p->pGetCode32Object(), nullptr);
}

// Records which slot each value went to.
class Recorder final : public IVariableVisitor {
 public:
  bool bVisitValue(const char16_t*, IVariable*, void*) noexcept override { return ++values, true; }
  // The array is counted and reported as done, so its elements are not expected to arrive as
  // separate values.
  int32_t nVisitArray(CArray&, void*) noexcept override { return ++arrays, kVisitorDone; }
  int32_t nVisitInstance(CInstance&, CClassDescription&, void*) noexcept override {
    return ++instances, kVisitorDone;
  }
  int values = 0, arrays = 0, instances = 0;
};

TEST(VariableVisit, HeldObjectsGoToTheirSlotsOtherValuesToSlotZero) {
  SClass order(u"Order", 1);
  // The slot named empty never receives an instance. It is there to show that such a slot is
  // visited as a plain value.
  SVariable array(ArrayType(4130, {2})), number(CValueType(8, 0)), empty(order.Type(37));
  SVariable slot(order.Type(4133));
  CInstance* pInstance = CInstance::pCreate(order.p, nullptr, u"o", nullptr);
  ASSERT_TRUE(CObjectSlot(slot.storage.data()).bAssignUnchecked(pInstance, nullptr, nullptr));
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  Recorder recorder;
  // Pointers are listed so that the variables are not copied. Four visits must give one array, one
  // instance and two values.
  for (SVariable* v : {&array, &number, &empty, &slot}) EXPECT_TRUE(v->p->bVisit(&recorder, nullptr));
  EXPECT_EQ(recorder.arrays, 1);
  EXPECT_EQ(recorder.instances, 1);
  EXPECT_EQ(recorder.values, 2) << "the number and the slot without an instance";
}

TEST(VariableStepping, DatesStepByADayTimesWithoutAPartThroughTheValue) {
  SVariable date(CValueType(kTypeDateText, 0));
  SEntry value;
  // Eight digits in ten units leave two zero units at the end. The size passed on below is in
  // bytes, here 10 * 2 = 20.
  const char16_t digits[10] = u"20240228";
  value.e.SetRaw(kTypeDateText, digits, sizeof digits, 0);
  ASSERT_TRUE(date.bSet(value));
  // The day chosen lies before a leap day: 28 February 2024 steps to the 29th, and a step that
  // ignored leap years would give 1 March.
  ASSERT_TRUE(date.p->bIncrement(nullptr, &date.error));
  SEntry read;
  ASSERT_TRUE(date.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  CRefString text;
  ASSERT_EQ(read.e.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"20240229");

  SVariable time(CValueType(kTypeTimeText, 0));
  // Nine digits and the closing zero fill the ten units exactly.
  const char16_t noon[10] = u"120000000";
  SEntry timeValue;
  timeValue.e.SetRaw(kTypeTimeText, noon, sizeof noon, 0);
  ASSERT_TRUE(time.bSet(timeValue));
  CXError error;
  // The value cannot be stepped: the read-add-write of the base refuses it.
  EXPECT_FALSE(time.p->bIncrement(nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrCompoundAdd));
  // The time is read again because a refused step must not have written anything before it failed.
  SEntry after;
  ASSERT_TRUE(time.p->bGetPropriete(&after.e, nullptr, nullptr, 0));
  ASSERT_EQ(after.e.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"120000000") << "left as it was";
}

}  // namespace
