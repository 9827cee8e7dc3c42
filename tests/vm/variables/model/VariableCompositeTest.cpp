// Variables of the composite codes over the real objects: dynamic and fixed
// arrays, structures inline and by reference, procedure values, queues and
// class instances, set up at library start, assigned, copied, shared,
// read and released by their codes' rules.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "common/strings/CRefString.h"
#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "tests/vm/variables/arrays/ValueLists.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/code/conversions/SlotAdaptations.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/variables/procedures/ProcedureList.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

using namespace composite;

int32_t Element(const CArray* pArray, uint32_t i) { return LoadStorage<int32_t>(pArray->pData() + 4 * i); }
void SetElement(CArray* pArray, uint32_t i, int32_t n) { StoreStorage(pArray->pData() + 4 * i, n); }

TEST(DynamicArrayVariable, SharesOnAssignmentCopiesOnCopyAndFillsFromAList) {
  SVariable a(ArrayType(4130, {3})), b(ArrayType(4130, {3}));
  CArray* pA = a.pHeld<CArray>();
  ASSERT_NE(pA, nullptr) << "the declared dimensions made an array";
  ASSERT_EQ(pA->nCount(), 3u);
  SetElement(pA, 0, 7);

  SEntry read;
  ASSERT_TRUE(a.p->bGetPropriete(&read.e, nullptr, &a.error, 0));
  EXPECT_EQ(read.e.nKind(), 4130);
  EXPECT_EQ(read.e.pPointer(), pA);
  EXPECT_EQ(pA->nRefCount(), 2) << "the entry holds its own reference";

  ASSERT_TRUE(b.bSet(read));
  EXPECT_EQ(b.pHeld<CArray>(), pA) << "plain assignment shares";
  ASSERT_TRUE(b.bCopy(read));
  ASSERT_NE(b.pHeld<CArray>(), pA) << "copy assignment copies";
  EXPECT_EQ(Element(b.pHeld<CArray>(), 0), 7);
  SetElement(pA, 0, 8);
  EXPECT_EQ(Element(b.pHeld<CArray>(), 0), 7);

  SList list({4, 5, 6});
  ASSERT_TRUE(b.bSet(list));
  EXPECT_EQ(Element(b.pHeld<CArray>(), 2), 6);

  // Properties and size come from the array.
  IVariable* pCount = b.p->pGetProperty(23, nullptr);
  SEntry count;
  ASSERT_TRUE(pCount->bGetPropriete(&count.e, nullptr, nullptr, 0));
  EXPECT_EQ(count.e.Get<int32_t>(), 3);
  pCount->Release();
  EXPECT_EQ(b.p->nGetSize(nullptr), 3);

  SEntry text;
  text.e.SetInt32(1);
  EXPECT_FALSE(b.bSet(text));
  EXPECT_EQ(b.error.nCode, 1053);
  SEntry null;
  SetNull(&null.e, 4130);
  ASSERT_TRUE(b.bSet(null));
  EXPECT_EQ(b.pHeld<CArray>(), nullptr);
}

TEST(DynamicArrayVariable, OnlyAnArrayOfItsOwnIsReleasedExplicitly) {
  SVariable declared(ArrayType(4130, {2}));
  EXPECT_FALSE(declared.p->bFreeValue(nullptr, &declared.error)) << "the declared array";
  EXPECT_EQ(declared.error.nCode, 2305);
  EXPECT_NE(declared.pHeld<CArray>(), nullptr);

  SVariable copy(ArrayType(4130, {}));
  SEntry source;
  declared.pHeld<CArray>()->StoreInStackEntry(&source.e);
  ASSERT_TRUE(copy.bCopy(source));
  ASSERT_NE(copy.pHeld<CArray>(), nullptr);
  CXError error;
  EXPECT_TRUE(copy.p->bFreeValue(nullptr, &error)) << "a copy is the variable's own";
  EXPECT_EQ(copy.pHeld<CArray>(), nullptr);
}

TEST(FixedArrayVariable, FillsItsElementsFromAListOnly) {
  SVariable v(ArrayType(34, {2, 2}));
  SList first({1, 2}), second({3});
  SList rows(std::vector<const SList*>{&first, &second});
  ASSERT_TRUE(v.bSet(rows));
  EXPECT_EQ(v.Int(0), 1);
  EXPECT_EQ(v.Int(4), 2);
  EXPECT_EQ(v.Int(8), 3);
  EXPECT_EQ(v.Int(12), 0) << "an element the list leaves out";

  SList tooLong({1, 2, 3});
  EXPECT_FALSE(v.bSet(tooLong));
  EXPECT_EQ(v.error.nCode, 2304);
  SEntry number;
  number.e.SetInt32(1);
  EXPECT_FALSE(v.bSet(number));
  EXPECT_EQ(v.error.nCode, 1053);
  SEntry read;
  ASSERT_TRUE(v.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  EXPECT_EQ(read.e.nKind(), 34);
  EXPECT_EQ(read.e.pPointer(), v.storage.data()) << "read in place";
}

TEST(StructureVariables, InlineStructuresCopyAndReferencesShare) {
  SClass point(u"Point", 2), other(u"Other", 2);
  SVariable a(point.Type(36)), b(point.Type(36));
  SList values({3, 4});
  ASSERT_TRUE(a.bSet(values));
  EXPECT_EQ(a.Int(4), 4);

  SEntry readA;
  ASSERT_TRUE(a.p->bGetPropriete(&readA.e, nullptr, nullptr, 0));
  ASSERT_TRUE(b.bSet(readA));
  EXPECT_EQ(b.Int(0), 3);
  EXPECT_EQ(b.Int(4), 4);
  SVariable unrelated(other.Type(36));
  EXPECT_FALSE(unrelated.bSet(readA));
  EXPECT_EQ(unrelated.error.nCode, 1047);

  // A reference (4132) takes a structure of its own from an inline one or
  // from another reference, and reads as a structure reference on it.
  SVariable ref(point.Type(4132)), ref2(point.Type(4132));
  EXPECT_EQ(ref.pHeld<CStructInstance>(), nullptr);
  ASSERT_TRUE(ref.bSet(readA));
  CStructInstance* pStructure = ref.pHeld<CStructInstance>();
  ASSERT_NE(pStructure, nullptr);
  EXPECT_EQ(LoadStorage<int32_t>(pStructure->pData() + 4), 4);
  SEntry readRef;
  ASSERT_TRUE(ref.p->bGetPropriete(&readRef.e, nullptr, nullptr, 0));
  EXPECT_EQ(static_cast<CStructRef*>(readRef.e.pPointer())->pData(), pStructure->pData());
  ASSERT_TRUE(ref2.bSet(readRef));
  ASSERT_NE(ref2.pHeld<CStructInstance>(), nullptr);
  EXPECT_EQ(LoadStorage<int32_t>(ref2.pHeld<CStructInstance>()->pData() + 4), 4);
  // Its copy assignment writes into the structure held.
  SList again({9, 9});
  ASSERT_TRUE(ref.bCopy(again));
  EXPECT_EQ(LoadStorage<int32_t>(pStructure->pData()), 9);
  SEntry null;
  SetNull(&null.e, 4132);
  ASSERT_TRUE(ref.bSet(null));
  EXPECT_EQ(ref.pHeld<CStructInstance>(), nullptr);
  // The entry's reference took the released structure's members over.
  EXPECT_EQ(LoadStorage<int32_t>(static_cast<CStructRef*>(readRef.e.pPointer())->pData()), 9);
  // The value of an empty reference empties the one it is given to.
  SEntry readEmpty;
  ASSERT_TRUE(ref.p->bGetPropriete(&readEmpty.e, nullptr, nullptr, 0));
  ASSERT_TRUE(ref2.bSet(readEmpty)) << ref2.error.nCode;
  EXPECT_EQ(ref2.pHeld<CStructInstance>(), nullptr);
}

// Object description data (35) is built and destroyed as the structure it
// describes. Plain data takes a buffer's bytes; data with a counted member
// (a text) is assigned as a structure: a compatible one is copied member by
// member, its text shared, and a buffer or another structure is refused
// (1047) with the data left as it was. The text goes with the variable.
TEST(StructureVariables, ObjectDescriptionDataTakesBytesOnlyWhenPlain) {
  SClass plain(u"Plain", 2), texted(u"Texted", 2), other(u"Other", 2);
  for (SClass* pClass : {&texted, &other}) pClass->p->m_variables[0]->type = CValueType(16, 0);
  SEntry buffer;
  const int32_t anBytes[2] = {7, 8};
  CRefString bytes;
  ASSERT_EQ(bytes.nAssignBytes(anBytes, sizeof anBytes), 0);
  buffer.e.SetString(bytes, 28);
  CRefString hello, kept;
  ASSERT_EQ(hello.nAssignWideZ(u"hello"), 0);
  ASSERT_EQ(kept.nAssignWideZ(u"kept"), 0);
  SVariable textedSource(texted.Type(36)), otherSource(other.Type(36));
  for (SVariable* pSource : {&textedSource, &otherSource}) {
    new (pSource->storage.data()) CRefString(hello);
    StoreStorage<int32_t>(pSource->storage.data() + 4, 6);
  }
  SEntry textedValue, otherValue;
  ASSERT_TRUE(textedSource.p->bGetPropriete(&textedValue.e, nullptr, nullptr, 0));
  ASSERT_TRUE(otherSource.p->bGetPropriete(&otherValue.e, nullptr, nullptr, 0));
  // Such data read gives its bytes, handle words and all, with no count
  // taken: they must never be taken back as the data.
  SVariable textedData(texted.Type(35));
  new (textedData.storage.data()) CRefString(hello);
  const int32_t nBeforeRead = hello.nRefCount();
  SEntry readBytes;
  ASSERT_TRUE(textedData.p->bGetPropriete(&readBytes.e, nullptr, nullptr, 0));
  EXPECT_EQ(hello.nRefCount(), nBeforeRead) << "reading takes no count";
  const int32_t nHello = hello.nRefCount();
  struct {
    const char* pszRow;
    SClass& description;
    const CStackEntry& source;
    uint32_t nError;  // 0: taken
  } rows[] = {
      {"plain data from a buffer", plain, buffer, 0},
      {"a text member from a buffer", texted, buffer, 1047},
      {"a text member from the bytes read from such data", texted, readBytes.e, 1047},
      {"a text member from a compatible structure", texted, textedValue, 0},
      {"a text member from another structure", texted, otherValue, 1047},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.pszRow);
    const bool bTexted = &row.description == &texted;
    {
      SVariable v(row.description.Type(35));
      if (bTexted) new (v.storage.data()) CRefString(kept);
      StoreStorage<int32_t>(v.storage.data() + 4, 5);
      EXPECT_EQ(v.bSet(row.source), row.nError == 0);
      EXPECT_EQ(v.error.nCode, row.nError);
      EXPECT_EQ(v.Int(4), row.nError ? 5 : bTexted ? 6 : 8);
      if (!bTexted) EXPECT_EQ(v.Int(0), 7);
      if (bTexted) {
        EXPECT_EQ(LoadStorage<void*>(v.storage.data()),
                  LoadStorage<void*>(row.nError ? static_cast<const void*>(&kept) : &hello));
        EXPECT_EQ(kept.nRefCount(), row.nError ? 2 : 1) << "the old text given back when replaced";
        EXPECT_EQ(hello.nRefCount(), nHello + (row.nError ? 0 : 1)) << "the source's text shared";
      }
    }
    EXPECT_EQ(kept.nRefCount(), 1) << "the data's text goes with the variable";
    EXPECT_EQ(hello.nRefCount(), nHello);
  }
}

// Plain object description data takes at most its own size of the buffer's
// bytes and zero-fills the rest; the bytes after it are never touched.
TEST(StructureVariables, PlainObjectDescriptionDataTakesAtMostItsSize) {
  SClass plain(u"Plain", 2);
  const uint8_t abBytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct {
    int32_t nLength;
    int32_t nFirst, nSecond;
  } rows[] = {
      {8, 0x04030201, 0x08070605},  // its exact size
      {7, 0x04030201, 0x00070605},  // one byte short
      {9, 0x04030201, 0x08070605},  // one byte more: cut
      {0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nLength);
    SVariable v(plain.Type(35));
    ASSERT_EQ(v.p->m_type.nStorageSize(), 8u);
    StoreStorage<int32_t>(v.storage.data(), -1);
    StoreStorage<int32_t>(v.storage.data() + 4, -1);
    StoreStorage<int32_t>(v.storage.data() + 8, 0x55aa55aa);
    CRefString bytes;
    ASSERT_EQ(bytes.nAssignBytes(abBytes, row.nLength), 0);
    SEntry source;
    source.e.SetString(bytes, 28);
    EXPECT_TRUE(v.bSet(source));
    EXPECT_EQ(v.Int(0), row.nFirst);
    EXPECT_EQ(v.Int(4), row.nSecond);
    EXPECT_EQ(v.Int(8), 0x55aa55aa) << "past its storage";
  }
}

TEST(ProcedureValueVariable, HoldsAListOfItsOwnThatReferenceAssignmentShares) {
  SVariable a(CValueType(61, 0)), b(CValueType(61, 0));
  CProcedureList* pList = a.pHeld<CProcedureList>();
  ASSERT_NE(pList, nullptr);
  bool bNull = false;
  ASSERT_TRUE(a.p->bIsNull(&bNull, nullptr, nullptr));
  EXPECT_TRUE(bNull) << "no procedure yet";
  SEntry read;
  ASSERT_TRUE(a.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  ASSERT_TRUE(b.bRefer(read));
  EXPECT_EQ(b.pHeld<CProcedureList>(), pList);
  SEntry number;
  number.e.SetInt32(3);
  EXPECT_FALSE(b.bRefer(number));
  EXPECT_EQ(b.error.nCode, 1149);
}

// One more reference taken on what a composite variable's storage holds
// (its dynamic array, its structure held by reference, its procedure list),
// and dropped again, the storage keeping its object.
TEST(CompositeVariables, AReferenceIsTakenAndDroppedOnTheObjectTheStorageHolds) {
  SClass point(u"Point", 2);
  SVariable array(ArrayType(4130, {3})), structure(point.Type(4132)), procedures(CValueType(61, 0));
  SVariable inlined(point.Type(36));
  SList values({3, 4});
  ASSERT_TRUE(inlined.bSet(values));
  SEntry read;
  ASSERT_TRUE(inlined.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  ASSERT_TRUE(structure.bSet(read));
  CArray* pArray = array.pHeld<CArray>();
  CStructInstance* pStructure = structure.pHeld<CStructInstance>();
  CProcedureList* pList = procedures.pHeld<CProcedureList>();
  ASSERT_TRUE(pArray && pStructure && pList);
  const int32_t nArray = pArray->nRefCount(), nStructure = pStructure->nRefCount(), nList = pList->nRefCount();
  AddRefStorage(nullptr, array.p->m_type, array.storage.data());
  AddRefStorage(nullptr, structure.p->m_type, structure.storage.data());
  AddRefStorage(nullptr, procedures.p->m_type, procedures.storage.data());
  EXPECT_EQ(pArray->nRefCount(), nArray + 1);
  EXPECT_EQ(pStructure->nRefCount(), nStructure + 1);
  EXPECT_EQ(pList->nRefCount(), nList + 1);
  ReleaseStorage(nullptr, array.p->m_type, array.storage.data());
  ReleaseStorage(nullptr, structure.p->m_type, structure.storage.data());
  ReleaseStorage(nullptr, procedures.p->m_type, procedures.storage.data());
  EXPECT_EQ(array.pHeld<CArray>(), pArray);
  EXPECT_EQ(structure.pHeld<CStructInstance>(), pStructure);
  EXPECT_EQ(procedures.pHeld<CProcedureList>(), pList);
  EXPECT_EQ(pArray->nRefCount(), nArray);
  EXPECT_EQ(pStructure->nRefCount(), nStructure);
  EXPECT_EQ(pList->nRefCount(), nList);
}

TEST(QueueVariable, FilledFromAListCopiedFromAnotherEmptiedByNull) {
  CValueType type = sequencefixtures::DeclaredType(kSequenceQueue, CValueType(8, 0));
  CValueType second;
  second.Assign(type);
  SVariable a(type), b(second);
  ASSERT_NE(a.pHeld<CSequenceContainer>(), nullptr);
  SList values({1, 2, 3});
  ASSERT_TRUE(a.bSet(values));
  EXPECT_EQ(a.pHeld<CSequenceContainer>()->nCount(), 3u);
  SEntry read;
  ASSERT_TRUE(a.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  ASSERT_TRUE(b.bSet(read));
  EXPECT_NE(b.pHeld<CSequenceContainer>(), a.pHeld<CSequenceContainer>());
  EXPECT_EQ(b.pHeld<CSequenceContainer>()->nCount(), 3u);
  SEntry null;
  SetNull(&null.e, 113);
  ASSERT_TRUE(b.bSet(null));
  EXPECT_EQ(b.pHeld<CSequenceContainer>()->nCount(), 0u);
  ASSERT_TRUE(b.bRefer(read));
  EXPECT_EQ(b.pHeld<CSequenceContainer>(), a.pHeld<CSequenceContainer>());
}

TEST(QueueVariable, WithoutDescriptionHoldsNothing) {
  SVariable v(CValueType(113, 0));
  SEntry read;
  EXPECT_FALSE(v.p->bGetPropriete(&read.e, nullptr, &v.error, 0));
  EXPECT_EQ(v.error.nCode, 1081);
}

// An instance of the class in a variable of the code (37: a class given by
// value, 4133: a reference to a class, 16421: to any class, which names none).
struct SInstanceVariable {
  SInstanceVariable(const SClass& cls, uint16_t nCode) : v(nCode == 16421 ? CValueType(nCode, 0) : cls.Type(nCode)) {}
  void Put(CInstance* pInstance) { CObjectSlot(v.storage.data()).bAssignUnchecked(pInstance, nullptr, nullptr); }
  CInstance* pInstance() const { return CObjectSlot(const_cast<uint8_t*>(v.storage.data())).pInstance(); }
  SVariable v;
};

struct SOwnInstance {
  explicit SOwnInstance(const SClass& cls) : p(CInstance::pCreate(cls.p, nullptr, u"i", nullptr)) {}
  ~SOwnInstance() { CInstance::Release(p, 0, nullptr, nullptr); }
  int32_t& Member(uint32_t i) {
    return *reinterpret_cast<int32_t*>(p->pDataBase() + p->pDescription()->nDataDisplacement() + 4 * i);
  }
  CInstance* p;
};

TEST(ClassVariables, ByValueCopiesByReferenceShares) {
  SClass order(u"Order", 2), client(u"Client", 1);
  SOwnInstance source(order), held(order), stranger(client);
  source.Member(1) = 42;
  SEntry sourceEntry;
  SetInstanceEntry(&sourceEntry.e, source.p, nullptr);

  SInstanceVariable byValue(order, 37);
  SEntry read;
  EXPECT_FALSE(byValue.v.p->bGetPropriete(&read.e, nullptr, &byValue.v.error, 0)) << "no instance yet";
  EXPECT_EQ(byValue.v.error.nCode, 2414);
  EXPECT_FALSE(byValue.v.bSet(sourceEntry)) << "nothing to copy into";
  EXPECT_EQ(byValue.v.error.nCode, 2401);
  byValue.Put(held.p);
  ASSERT_TRUE(byValue.v.bSet(sourceEntry));
  EXPECT_EQ(byValue.pInstance(), held.p);
  EXPECT_EQ(held.Member(1), 42) << "the held instance took the source's members";
  SEntry strangerEntry;
  SetInstanceEntry(&strangerEntry.e, stranger.p, nullptr);
  EXPECT_FALSE(byValue.v.bSet(strangerEntry));
  EXPECT_EQ(byValue.v.error.nCode, 2406);
  SEntry empty;
  SetInstanceEntry(&empty.e, nullptr, nullptr);
  EXPECT_FALSE(byValue.v.bSet(empty));
  EXPECT_EQ(byValue.v.error.nCode, 2420);

  SInstanceVariable byReference(order, 4133), any(order, 16421);
  ASSERT_TRUE(byReference.v.bSet(sourceEntry));
  EXPECT_EQ(byReference.pInstance(), source.p);
  ASSERT_TRUE(any.v.bSet(strangerEntry));
  EXPECT_EQ(any.pInstance(), stranger.p) << "any class is taken";
  SEntry number;
  number.e.SetInt32(1);
  EXPECT_FALSE(byReference.v.bSet(number));
  EXPECT_EQ(byReference.v.error.nCode, 2407);
  ASSERT_TRUE(byReference.v.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  EXPECT_EQ(pEntryInstance(read.e), source.p);
}

TEST(ClassVariables, ReleasingTheValueDestroysTheInstanceAtOnce) {
  SClass order(u"Order", 1);
  SInstanceVariable v(order, 4133);
  CInstance* pInstance = CInstance::pCreate(order.p, nullptr, u"i", nullptr);
  pInstance->AddStorageRef();  // keeps the memory to look at afterwards
  v.Put(pInstance);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  ASSERT_TRUE(v.v.p->bFreeValue(nullptr, &v.v.error));
  EXPECT_EQ(v.pInstance(), nullptr);
  EXPECT_TRUE(pInstance->nFlags() & kInstanceDestroyed);
  pInstance->ReleaseStorage();

  SVariable number(CValueType(8, 0));
  EXPECT_FALSE(number.p->bFreeValue(nullptr, &number.error));
  EXPECT_EQ(number.error.nCode, 1041);
}

}  // namespace

namespace {

// One index (from 1) names an element of a fixed array of one dimension:
// it is set and read in the array's own bytes; the boundary rows and an
// array of two dimensions are refused.
TEST(FixedArrayVariable, OneIndexNamesAnElementInTheArraysBytes) {
  SVariable v(ArrayType(34, {3}));
  SEntry value;
  value.e.SetInt32(7);
  const struct {
    int32_t nIndex;
    uint32_t nError;  // 0: the element is reached
  } cases[] = {{1, 0}, {3, 0}, {0, 2304}, {4, 2304}, {-1, 2304}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nIndex);
    SEntry index;
    index.e.SetInt32(c.nIndex);
    v.error.Reset();
    const bool bSet = v.p->bSetMember(value, index, nullptr, &v.error);
    EXPECT_EQ(bSet, c.nError == 0);
    EXPECT_EQ(v.error.nCode, c.nError);
    if (!bSet) continue;
    EXPECT_EQ(v.Int(4 * (c.nIndex - 1)), 7);
    SEntry read;
    ASSERT_TRUE(v.p->bGetMember(&read.e, index, nullptr, &v.error));
    EXPECT_EQ(read.e.Get<int32_t>(), 7);
  }
  EXPECT_EQ(v.Int(4), 0) << "the element between is left alone";
  SEntry index;
  index.e.SetInt32(2);
  IVariable* pElement = v.p->pGetSubElement(index, nullptr, &v.error);
  ASSERT_NE(pElement, nullptr);
  EXPECT_EQ(pElement->pGetData(), v.storage.data() + 4);
  pElement->Release();

  SVariable square(ArrayType(34, {2, 2}));
  EXPECT_EQ(square.p->pGetSubElement(index, nullptr, &square.error), nullptr);
  EXPECT_EQ(square.error.nCode, 2303);
}

// A fixed array of several dimensions takes one index per dimension, each
// from 1 to its size; its elements lie as a list fills them (the order of a
// dynamic array: the last dimension's elements next to each other).
TEST(FixedArrayVariable, SeveralIndicesNameAnElementInTheOrderOfAList) {
  SVariable v(ArrayType(34, {2, 3}));
  SList first({1, 2, 3}), second({4, 5, 6});
  SList rows({&first, &second});
  ASSERT_TRUE(v.p->bSetPropriete(rows.entry, nullptr, &v.error, 0)) << v.error.nCode;
  SList i11({1, 1}), i13({1, 3}), i21({2, 1}), i23({2, 3}), i01({0, 1}), i31({3, 1}), i10({1, 0}), i14({1, 4}),
      i2({2}), i121({1, 2, 1});
  const struct {
    const char* what;
    const SList* index;
    int32_t nValue;   // the element's value
    uint32_t nError;  // 0: the element is reached
  } cases[] = {
      {"1,1", &i11, 1, 0},    {"1,3", &i13, 3, 0},    {"2,1", &i21, 4, 0},    {"2,3", &i23, 6, 0},
      {"0,1", &i01, 0, 2304}, {"3,1", &i31, 0, 2304}, {"1,0", &i10, 0, 2304}, {"1,4", &i14, 0, 2304},
      {"2", &i2, 0, 2303},    {"1,2,1", &i121, 0, 2303},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    v.error.Reset();
    IVariable* pElement = v.p->pGetSubElement(c.index->entry, nullptr, &v.error);
    EXPECT_EQ(v.error.nCode, c.nError);
    if (c.nError) {
      EXPECT_EQ(pElement, nullptr);
      continue;
    }
    ASSERT_NE(pElement, nullptr);
    SEntry read;
    ASSERT_TRUE(pElement->bGetPropriete(&read.e, nullptr, nullptr, 0));
    EXPECT_EQ(read.e.Get<int32_t>(), c.nValue);
    EXPECT_EQ(pElement->pGetData(), v.storage.data() + 4 * (c.nValue - 1));
    EXPECT_EQ(pElement->Release(), 0);
  }
}

// The one index converts to an integer as any value does: a text of
// digits names its element, a text of no number reads as 0 (out of range),
// an empty entry fails its conversion (not as a wrong count of indices); a
// list gives as many indices as it has items. Nothing of the array changes.
TEST(FixedArrayVariable, TheOneIndexConvertsAsAnyValue) {
  SVariable v(ArrayType(34, {3}));
  const struct {
    const char16_t* text;
    uint32_t nError;
  } cases[] = {{u"2", 0}, {u"3", 0}, {u"4", 2304}, {u"two", 2304}, {u"", 2304}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    CRefString text;
    text.nAssignWideZ(c.text);
    SEntry index;
    index.e.SetString(text);
    v.error.Reset();
    IVariable* pElement = v.p->pGetSubElement(index.e, nullptr, &v.error);
    EXPECT_EQ(v.error.nCode, c.nError);
    if (c.nError) {
      EXPECT_EQ(pElement, nullptr);
      continue;
    }
    ASSERT_NE(pElement, nullptr);
    EXPECT_EQ(pElement->pGetData(), v.storage.data() + 4 * (c.text[0] - u'1'));
    pElement->Release();
  }
  SEntry empty;
  v.error.Reset();
  EXPECT_EQ(v.p->pGetSubElement(empty.e, nullptr, &v.error), nullptr);
  EXPECT_EQ(v.error.nCode, 1021u);
  // A list names as many indices as it has items: two are one too many,
  // one names its element.
  SList pair({1, 2}), one({3});
  v.error.Reset();
  EXPECT_EQ(v.p->pGetSubElement(pair.entry, nullptr, &v.error), nullptr);
  EXPECT_EQ(v.error.nCode, 2303u);
  v.error.Reset();
  IVariable* pThird = v.p->pGetSubElement(one.entry, nullptr, &v.error);
  ASSERT_NE(pThird, nullptr) << v.error.nCode;
  EXPECT_EQ(pThird->pGetData(), v.storage.data() + 8);
  pThird->Release();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(v.Int(4 * i), 0);
}

// A list literal is a list of typed values (28 bytes each, not 32-byte
// stack entries): each composite code takes its items one by one, nested
// lists included.
TEST(CompositeVariables, AListOfTypedValuesFillsEachCode) {
  valuelists::CLists l;
  const CStackEntry three = l.Ints({4, 5, 6});

  SVariable dynamic(ArrayType(4130, {3}));
  ASSERT_TRUE(dynamic.bSet(three)) << dynamic.error.nCode;
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Element(dynamic.pHeld<CArray>(), i), int32_t(4 + i));

  SVariable fixed(ArrayType(34, {2, 3}));
  ASSERT_TRUE(fixed.bSet(l.List({l.Ints({1, 2, 3}), three}))) << fixed.error.nCode;
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(fixed.Int(4 * i), int32_t(i + 1)) << i;

  SClass point(u"Point", 2);
  SVariable structure(point.Type(36));
  ASSERT_TRUE(structure.bSet(l.Ints({7, 8}))) << structure.error.nCode;
  EXPECT_EQ(structure.Int(0), 7);
  EXPECT_EQ(structure.Int(4), 8);
  EXPECT_FALSE(structure.bSet(three)) << "one item more than members";
  EXPECT_EQ(structure.error.nCode, 1047);

  SClass order(u"Order", 2);
  SOwnInstance held(order);
  SInstanceVariable byValue(order, 37);
  byValue.Put(held.p);
  ASSERT_TRUE(byValue.v.bSet(l.Ints({9, 10}))) << byValue.v.error.nCode;
  EXPECT_EQ(held.Member(0), 9);
  EXPECT_EQ(held.Member(1), 10);

  SVariable queue(sequencefixtures::DeclaredType(kSequenceQueue, CValueType(8, 0)));
  ASSERT_TRUE(queue.bSet(three)) << queue.error.nCode;
  EXPECT_EQ(queue.pHeld<CSequenceContainer>()->nCount(), 3u);
}

struct SListTakingCode {
  const char* name;
  CValueType type;
};
// The codes that take a list of two items item by item (the structure's
// class is the caller's).
std::vector<SListTakingCode> ListTakingCodes(SClass& point) {
  return {
      {"dynamic array", ArrayType(4130, {2})},
      {"fixed array", ArrayType(34, {2})},
      {"structure", point.Type(36)},
      {"queue", sequencefixtures::DeclaredType(kSequenceQueue, CValueType(8, 0))},
  };
}

// A list with a count but without its block of typed values: every code
// refuses it with an error of its own, none reads through the missing block.
TEST(CompositeVariables, AListWithoutItsBlockIsRefusedWithAnError) {
  CStackEntry noBlock;
  noBlock.SetEmpty();
  noBlock.m_type.SetCode(kTypeValueArray);
  noBlock.Put(uint32_t(2), 4);
  SClass point(u"Point", 2);
  for (const auto& c : ListTakingCodes(point)) {
    SVariable v(c.type);
    EXPECT_FALSE(v.bSet(noBlock)) << c.name;
    EXPECT_NE(v.error.nCode, 0u) << c.name;
  }
}

// A list [1, a class variable without an instance]: loading its second
// item fails with the variable's own error. Every code reports that error,
// not a list-shape error of its own; so does a parameter's collection.
TEST(CompositeVariables, AnItemThatCannotBeLoadedKeepsItsOwnError) {
  alignas(8) uint8_t abNoInstance[16] = {};
  CVariable* pEmpty = pAllocVariable(CValueType(kVtClassInstance, 0), abNoInstance, nullptr, 0);
  CElementValueRef emptyRef(static_cast<IElement*>(pEmpty));
  CTypedValue items[2];
  items[0].SetInt32(1);
  StoreElementInTypedValue(&items[1], &emptyRef);
  CStackEntry list;
  list.SetEmpty();
  list.m_type.SetCode(kTypeValueArray);
  list.Put(CValueArray{items, 2});
  CStackEntry item;
  CXError own;
  ASSERT_FALSE(item.bFromTypedValue(items[1], &own));
  ASSERT_NE(own.nCode, 0);
  SClass point(u"Point", 2);
  for (const auto& c : ListTakingCodes(point)) {
    SVariable v(c.type);
    EXPECT_FALSE(v.bSet(list)) << c.name;
    EXPECT_EQ(v.error.nCode, own.nCode) << c.name;
  }
  std::vector<CStackEntry> values;
  CXError error;
  EXPECT_FALSE(bCollectionValues(nullptr, list, &values, &error)) << "a parameter's collection";
  EXPECT_EQ(error.nCode, own.nCode);
  EXPECT_TRUE(values.empty());
  items[1].SetType(kTypeEmpty);
  pEmpty->Release();
}

}  // namespace
