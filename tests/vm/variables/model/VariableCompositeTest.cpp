#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/Source/StackEntry.h"
#include "vm/variables/storage/StorageKinds.h"
#include "vm/variables/storage/StorageValues.h"
#include "vm/variables/model/Variable.h"

namespace {

// A counted object standing for an array held by reference (code 4130).
struct SArray {
  int nRefs = 1;
  int nCount = 0;
};
int gnLive = 0;

SArray* pArrayAt(const void* p) { return LoadStorage<SArray*>(p); }
void Release(SArray* p) {
  if (p && --p->nRefs == 0) {
    delete p;
    --gnLive;
  }
}

const SStorageKind kArrayStorage = {
    [](void* p, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      ++gnLive;
      StoreStorage(p, new SArray);
      return true;
    },
    [](void* p, const CValueType&, CExecContext*) noexcept {
      Release(pArrayAt(p));
      StoreStorage<SArray*>(p, nullptr);
    },
    // Arrays without the copy flag share the source's array.
    [](void* pDest, const void* pSource, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      SArray* pNew = pArrayAt(pSource);
      ++pNew->nRefs;
      Release(pArrayAt(pDest));
      StoreStorage(pDest, pNew);
      return true;
    },
    nullptr,
    nullptr,
    nullptr,
    [](const void* p, const CValueType&, int32_t nProperty, CStackEntry* pOut, CExecContext*, CXError*) noexcept {
      const SArray* pArray = pArrayAt(p);
      if (nProperty == 23) pOut->SetInt32(pArray ? pArray->nCount : 0);
      else if (nProperty == 24) pOut->SetBoolean(!pArray || pArray->nCount == 0);
      else return int(kStoragePropertyNotOwn);
      return int(kStoragePropertyDone);
    },
    nullptr,
    nullptr,
    [](const void* p, const CValueType&) noexcept { return pArrayAt(p) ? pArrayAt(p)->nCount * 4 : 0; },
};

const SStackObjectKind kArrayEntry = {
    [](CStackEntry* p, CExecContext*) noexcept { Release(static_cast<SArray*>(p->pPointer())); },
    [](CStackEntry* p) noexcept { ++static_cast<SArray*>(p->pPointer())->nRefs; },
    nullptr,
};

class VariableComposite : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStorageKind(4130, &kArrayStorage);
    RegisterStackObjectKind(4130, &kArrayEntry);
  }
  void TearDown() override {
    RegisterStorageKind(4130, nullptr);
    RegisterStackObjectKind(4130, nullptr);
    EXPECT_EQ(gnLive, 0) << "every array was released";
  }
};

struct SArrayVariable {
  SArrayVariable() {
    p = pAllocVariable(CValueType(4130, 0), storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, nullptr), 1);
  }
  ~SArrayVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  SArray* pArray() const { return pArrayAt(storage); }
  alignas(8) uint8_t storage[8] = {};
  CVariable* p;
};

TEST_F(VariableComposite, ReadingAndAssigningShareTheReferencedObject) {
  SArrayVariable a, b;
  ASSERT_NE(a.pArray(), nullptr) << "the variable was initialised by the registered kind";
  a.pArray()->nCount = 3;

  CStackEntry entry;
  entry.SetEmpty();
  CXError error;
  ASSERT_TRUE(a.p->bGetPropriete(&entry, nullptr, &error, 0));
  EXPECT_EQ(entry.nKind(), 4130);
  EXPECT_EQ(entry.pPointer(), a.pArray());
  EXPECT_EQ(a.pArray()->nRefs, 2) << "the entry holds its own reference";

  ASSERT_TRUE(b.p->bSetPropriete(entry, nullptr, &error, 0));
  EXPECT_EQ(b.pArray(), a.pArray());
  EXPECT_EQ(a.pArray()->nRefs, 3);
  entry.Clear(nullptr);
  EXPECT_EQ(a.pArray()->nRefs, 2);

  // Null clears the reference; another kind of value is refused.
  CStackEntry text;
  text.SetInt32(5);
  EXPECT_FALSE(b.p->bSetPropriete(text, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, 1053);
  CStackEntry null;
  null.SetEmpty();
  null.m_type.SetCode(4130 | 0x0100);
  ASSERT_TRUE(b.p->bSetPropriete(null, nullptr, &error, 0));
  EXPECT_EQ(b.pArray(), nullptr);
  EXPECT_EQ(a.pArray()->nRefs, 1);

  EXPECT_EQ(a.p->nGetSize(nullptr), 12) << "the size the array gives";

  // Freeing an array (slot 59) is tested on real arrays (VariableHeldObjectsTest).
  EXPECT_EQ(a.p->pGetArrayObject(), a.pArray());
}

TEST_F(VariableComposite, PropertiesOfTheValueComeFromItsKind) {
  SArrayVariable a;
  a.pArray()->nCount = 4;
  struct SCase {
    int32_t nProperty;
    int32_t nExpected;
  };
  for (const SCase& c : {SCase{23, 4}, SCase{24, 0}, SCase{25, 0}}) {
    IVariable* pProperty = a.p->pGetProperty(c.nProperty, nullptr);
    CStackEntry out;
    out.SetEmpty();
    CXError error;
    ASSERT_TRUE(pProperty->bGetPropriete(&out, nullptr, &error, 0)) << c.nProperty;
    EXPECT_EQ(out.Get<int32_t>(), c.nExpected) << c.nProperty;
    pProperty->Release();
  }
  IVariable* pName = a.p->pGetProperty(9, nullptr);
  CStackEntry out;
  out.SetEmpty();
  CXError error;
  EXPECT_FALSE(pName->bGetPropriete(&out, nullptr, &error, 0)) << "not a property of arrays";
  EXPECT_EQ(error.nCode, 1102);
  pName->Release();
}

}  // namespace

namespace {

// A procedure value (code 61) whose sub-objects take properties 36 and 37,
// with an element of its own.
struct SProcedure {
  int32_t anSubObjects[2] = {0, 0};
};

class CProcedureElement final : public CElementDefaults {
 public:
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  IElement* pGetValueElement() noexcept override { return this; }
  int32_t nGetElementKind() noexcept override { return 40; }
  int32_t nRefs = 1;
};
CProcedureElement gElement;

const SStorageKind kProcedureStorage = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](void* p, const CValueType&, int32_t nProperty, const CStackEntry& source, CExecContext*, CXError*) noexcept {
      if (nProperty != 36 && nProperty != 37) return int(kStoragePropertyNotOwn);
      LoadStorage<SProcedure*>(p)->anSubObjects[nProperty - 36] = source.Get<int32_t>();
      return int(kStoragePropertyDone);
    },
    [](const void* p, const CValueType&) noexcept -> IElement* {
      if (!LoadStorage<SProcedure*>(p)) return nullptr;
      gElement.AddRef();
      return &gElement;
    },
    nullptr,
};

TEST(VariableCompositeProcedure, SubObjectPropertiesAndTheElementComeFromTheKind) {
  RegisterStorageKind(61, &kProcedureStorage);
  SProcedure procedure;
  alignas(8) uint8_t storage[8] = {};
  CVariable* p = pAllocVariable(CValueType(61, 0), storage, nullptr, 0);
  ASSERT_EQ(p->bInitVariable(0, nullptr, nullptr), 1);
  EXPECT_EQ(p->pGetElement(), nullptr) << "no procedure yet";
  StoreStorage(storage, &procedure);

  CStackEntry value;
  value.SetInt32(12);
  CXError error;
  for (int32_t nProperty : {36, 37}) {
    IVariable* pProperty = p->pGetProperty(nProperty, &error);
    ASSERT_TRUE(pProperty->bSetPropriete(value, nullptr, &error, 0)) << nProperty;
    pProperty->Release();
  }
  EXPECT_EQ(procedure.anSubObjects[0], 12);
  EXPECT_EQ(procedure.anSubObjects[1], 12);
  IVariable* pOther = p->pGetProperty(23, &error);
  EXPECT_FALSE(pOther->bSetPropriete(value, nullptr, &error, 0)) << "other properties keep the variable's rules";
  pOther->Release();

  IElement* pElement = p->pGetElement();
  ASSERT_EQ(pElement, &gElement);
  EXPECT_EQ(gElement.nRefs, 2) << "the caller got a reference";
  EXPECT_EQ(static_cast<IVariableValue*>(p)->pGetValueElement(), &gElement);
  EXPECT_EQ(gElement.nRefs, 3);
  gElement.nRefs = 1;

  StoreStorage<void*>(storage, nullptr);
  p->FreeVariableStorage();
  p->Release();
  RegisterStorageKind(61, nullptr);
}

}  // namespace

namespace {

TEST_F(VariableComposite, FreeingAReferencePairReleasesItsObject) {
  for (uint16_t nCode : {uint16_t(37), uint16_t(4133), uint16_t(16421)}) {
    RegisterStorageKind(nCode, &kArrayStorage);
    alignas(8) uint8_t storage[12] = {};
    CVariable* p = pAllocVariable(CValueType(nCode, 0), storage, nullptr, 0);
    ASSERT_EQ(p->bInitVariable(0, nullptr, nullptr), 1);
    ASSERT_EQ(gnLive, 1);
    CXError error;
    ASSERT_TRUE(p->bFreeValue(nullptr, &error)) << nCode;
    EXPECT_EQ(gnLive, 0) << nCode;
    EXPECT_TRUE(p->bFreeValue(nullptr, &error)) << "nothing referenced any more";

    // A property of the pair frees nothing.
    IVariable* pProperty = p->pGetProperty(21, nullptr);
    ASSERT_NE(pProperty, nullptr);
    EXPECT_FALSE(pProperty->bFreeValue(nullptr, &error));
    EXPECT_EQ(error.nCode, 1041);
    pProperty->Release();
    p->FreeVariableStorage();
    p->Release();
    RegisterStorageKind(nCode, nullptr);
  }
}

}  // namespace
