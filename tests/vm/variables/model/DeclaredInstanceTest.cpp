// Class variables held by value that running code declares get an instance
// of their own class; arrays and structures are initialised from values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/model/DeclaredInstance.h"

namespace {

using composite::SClass;
using composite::SEntry;
using composite::SVariable;

CInstance* pHeldInstance(const SVariable& v) { return CObjectSlot(const_cast<uint8_t*>(v.storage.data())).pInstance(); }

// Gives the class a constructor entry (freed with the class's entries).
void AddConstructor(SClass& c) {
  auto* pConstructor = new CMethodEntry(c.p, u"Constructeur", 0);
  c.p->m_methods.push_back(pConstructor);
  c.p->m_pConstructor = pConstructor;
}

int32_t& Member(CInstance* p, uint32_t i) {
  return *reinterpret_cast<int32_t*>(p->pDataBase() + p->pDescription()->nDataDisplacement() + 4 * i);
}

TEST(DeclaredInstance, AClassVariableByValueOwnsAnInstanceThatAssignmentsCopyInto) {
  SClass order(u"Order", 2);
  {
    SVariable v(order.Type(37));
    ASSERT_EQ(pHeldInstance(v), nullptr);
    ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
    CInstance* pOwn = pHeldInstance(v);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(pOwn->pDescription(), order.p);
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 1);
    ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
    EXPECT_EQ(pHeldInstance(v), pOwn) << "an instance held is kept";

    CInstance* pSource = CInstance::pCreate(order.p, nullptr, u"s", nullptr);
    Member(pSource, 1) = 42;
    SEntry source;
    SetInstanceEntry(&source.e, pSource, nullptr);
    CInstance::Release(pSource, 0, nullptr, nullptr);  // the entry keeps it
    ASSERT_TRUE(v.bSet(source)) << v.error.nCode;
    EXPECT_EQ(pHeldInstance(v), pOwn) << "the value is copied, not shared";
    EXPECT_EQ(Member(pOwn, 1), 42);
  }
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0) << "the variable's instance goes with its storage";
}

// A construction run again on the same variable gives up the instance it
// constructed and starts from a new one; an instance made afresh (the slot
// was emptied) counts as not constructed yet.
TEST(DeclaredInstance, ASecondConstructionStartsFromANewInstance) {
  SClass order(u"Order", 1);
  AddConstructor(order);
  {
    SVariable v(order.Type(37));
    ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
    Member(pHeldInstance(v), 0) = 7;
    ASSERT_TRUE(bReadyForConstruction(*v.p, nullptr, &v.error));
    EXPECT_EQ(Member(pHeldInstance(v), 0), 7) << "the first construction keeps the declared instance";
    MarkConstructed(*v.p);  // its constructor ran
    ASSERT_TRUE(bReadyForConstruction(*v.p, nullptr, &v.error));
    ASSERT_NE(pHeldInstance(v), nullptr);
    EXPECT_EQ(Member(pHeldInstance(v), 0), 0) << "a new instance";
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 1) << "the constructed one was destroyed";
    EXPECT_NE(v.p->nGetFlags() & kVarStorageReady, 0u);

    v.p->FreeVariableStorage();
    ASSERT_EQ(v.p->bInitVariable(0, nullptr, &v.error), 1);
    ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
    Member(pHeldInstance(v), 0) = 5;
    ASSERT_TRUE(bReadyForConstruction(*v.p, nullptr, &v.error));
    EXPECT_EQ(Member(pHeldInstance(v), 0), 5) << "an instance made after a release is constructed in place";
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 1);
  }
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
}

// Records the instances whose destructor runs.
class CDestructorLog final : public IInstanceProcedures {
 public:
  CDestructorLog() : m_pSaved(pInstanceProcedures()) { SetInstanceProcedures(this); }
  ~CDestructorLog() { SetInstanceProcedures(m_pSaved); }
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return false; }
  int32_t nDestruct(CInstance* pInstance, CExecContext*) noexcept override {
    destructed.push_back(pInstance);
    return 1;
  }
  bool bDestructed(CInstance* p) const { return std::find(destructed.begin(), destructed.end(), p) != destructed.end(); }
  std::vector<CInstance*> destructed;

 private:
  IInstanceProcedures* m_pSaved;
};

// The destructor of the instance a class variable held by value lets go
// runs only when that instance was constructed: by its constructor (the
// construction succeeded) or by taking a constructed one's value.
TEST(DeclaredInstance, OnlyAConstructedInstanceGoesWithItsDestructor) {
  SClass order(u"Order", 1);
  AddConstructor(order);
  enum EStep { kConstructionStarted, kConstructed, kValueTaken, kEmptied };
  struct SCase {
    const char* pszWhat;
    std::vector<EStep> steps;
    bool bDestructor;  // for the instance held at the end
  } const cases[] = {
      {"declared only", {}, false},
      {"a construction that failed", {kConstructionStarted}, false},
      {"constructed", {kConstructionStarted, kConstructed}, true},
      {"given a constructed one's value", {kValueTaken}, true},
      {"constructed, emptied and declared again", {kConstructionStarted, kConstructed, kEmptied}, false},
      {"emptied, then given a value", {kEmptied, kValueTaken}, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CDestructorLog log;
    CInstance* pHeld = nullptr;
    CInstance* pEmptied = nullptr;
    bool bEmptiedConstructed = false;
    {
      SVariable v(order.Type(37));
      ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
      for (EStep step : c.steps) {
        switch (step) {
          case kConstructionStarted:
            ASSERT_TRUE(bReadyForConstruction(*v.p, nullptr, &v.error));
            break;
          case kConstructed:
            MarkConstructed(*v.p);
            break;
          case kValueTaken: {
            SEntry source;
            CInstance* pSource = CInstance::pCreate(order.p, nullptr, u"s", nullptr);
            SetInstanceEntry(&source.e, pSource, nullptr);
            CInstance::Release(pSource, 0, nullptr, nullptr);
            ASSERT_TRUE(v.bSet(source)) << v.error.nCode;
            break;
          }
          case kEmptied: {
            bEmptiedConstructed = (v.p->nGetFlags() & kVarConstructed) != 0;
            pEmptied = pHeldInstance(v);
            SEntry null;
            null.e.SetNullInt32();
            ASSERT_TRUE(v.bSet(null)) << v.error.nCode;
            EXPECT_EQ(pHeldInstance(v), nullptr);
            EXPECT_EQ(log.bDestructed(pEmptied), bEmptiedConstructed) << "Null lets the instance go";
            EXPECT_EQ(v.p->nGetFlags() & kVarConstructed, 0u);
            log.destructed.clear();  // its block may serve the next instance
            ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
            break;
          }
        }
      }
      pHeld = pHeldInstance(v);
      ASSERT_NE(pHeld, nullptr);
      EXPECT_EQ(log.bDestructed(pHeld), false);
      v.p->FreeVariableStorage();
      EXPECT_EQ(v.p->nGetFlags() & kVarConstructed, 0u) << "a freed variable is no longer constructed";
      EXPECT_EQ(log.bDestructed(pHeld), c.bDestructor);
    }
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 0) << "every instance is freed, destructed or not";
  }
}

// An explicit delete destroys the instance at once, its destructor
// running only when the instance was constructed; the variable is then
// empty and lets nothing go a second time.
TEST(DeclaredInstance, AnExplicitDeleteRunsTheDestructorOfAConstructedInstanceOnly) {
  SClass order(u"Order", 1);
  AddConstructor(order);
  for (const bool bConstructed : {false, true}) {
    SCOPED_TRACE(bConstructed ? "constructed" : "declared only");
    CDestructorLog log;
    {
      SVariable v(order.Type(37));
      ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
      if (bConstructed) MarkConstructed(*v.p);
      CInstance* pHeld = pHeldInstance(v);
      ASSERT_TRUE(v.p->bFreeValue(nullptr, &v.error)) << v.error.nCode;
      EXPECT_EQ(log.bDestructed(pHeld), bConstructed);
      EXPECT_EQ(log.destructed.size(), bConstructed ? 1u : 0u);
      EXPECT_EQ(pHeldInstance(v), nullptr);
      EXPECT_EQ(order.p->m_nLiveInstances.load(), 0) << "deleted at once";
      EXPECT_EQ(v.p->nGetFlags() & kVarConstructed, 0u);
      v.p->FreeVariableStorage();
      EXPECT_EQ(log.destructed.size(), bConstructed ? 1u : 0u) << "nothing is let go twice";
    }
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
  }
}

// A variable that only views another's storage (a member or an element)
// knows nothing of its construction, the instance does: a delete through
// it destroys a constructed instance with its destructor, as the owner
// would.
TEST(DeclaredInstance, AnExplicitDeleteThroughAViewRunsTheDestructor) {
  SClass order(u"Order", 1);
  AddConstructor(order);
  CDestructorLog log;
  {
    SVariable owner(order.Type(37));
    ASSERT_TRUE(bGiveDeclaredInstance(*owner.p, nullptr, &owner.error));
    MarkConstructed(*owner.p);
    CInstance* pHeld = pHeldInstance(owner);
    CValueType type = order.Type(37);
    CVariable* pView = pAllocVariable(type, owner.storage.data(), nullptr, 0);
    type.Release();
    pView->m_nFlags |= kVarStorageReady | kVarNotOwned;
    ASSERT_TRUE(pView->bFreeValue(nullptr, &owner.error)) << owner.error.nCode;
    EXPECT_TRUE(log.bDestructed(pHeld));
    EXPECT_EQ(pHeldInstance(owner), nullptr);
    pView->Release();
  }
  EXPECT_EQ(log.destructed.size(), 1u);
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
}

// A delete that reaches the instance without its variable (a view of the
// storage, or a reference of its own as a stack slot holds) runs the
// destructor only when the instance was constructed; the members go all
// the same and nothing is let go twice.
TEST(DeclaredInstance, ADeleteWithoutTheVariableRunsTheDestructorOfAConstructedInstanceOnly) {
  SClass order(u"Order", 1);
  AddConstructor(order);
  for (const bool bConstructed : {false, true}) {
    for (const bool bThroughView : {false, true}) {
      SCOPED_TRACE(std::string(bConstructed ? "constructed" : "declared only") +
                   (bThroughView ? ", view" : ", reference"));
      CDestructorLog log;
      {
        SVariable owner(order.Type(37));
        ASSERT_TRUE(bGiveDeclaredInstance(*owner.p, nullptr, &owner.error));
        if (bConstructed) MarkConstructed(*owner.p);
        CInstance* pHeld = pHeldInstance(owner);
        if (bThroughView) {
          CValueType type = order.Type(37);
          CVariable* pView = pAllocVariable(type, owner.storage.data(), nullptr, 0);
          type.Release();
          pView->m_nFlags |= kVarStorageReady | kVarNotOwned;
          ASSERT_TRUE(pView->bFreeValue(nullptr, &owner.error)) << owner.error.nCode;
          pView->Release();
        } else {
          pHeld->AddRef();
          CInstance::ReleaseExplicit(pHeld, kReleaseDestroyNow, nullptr);
        }
        EXPECT_EQ(log.bDestructed(pHeld), bConstructed);
        owner.p->FreeVariableStorage();
      }
      EXPECT_EQ(log.destructed.size(), bConstructed ? 1u : 0u);
      EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
    }
  }
}

// A class without a constructor has nothing to run first: its instance
// goes with its destructor though no construction ever ran.
TEST(DeclaredInstance, AnInstanceOfAClassWithoutConstructorGoesWithItsDestructor) {
  SClass plain(u"Plain", 1);
  CDestructorLog log;
  {
    SVariable v(plain.Type(37));
    ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
    CInstance* pHeld = pHeldInstance(v);
    ASSERT_NE(pHeld, nullptr);
    v.p->FreeVariableStorage();
    EXPECT_TRUE(log.bDestructed(pHeld));
  }
  EXPECT_EQ(plain.p->m_nLiveInstances.load(), 0);
}

// A class variable held by value that takes another instance by reference
// does not make it one that was never constructed: its destructor runs
// when its last holder lets it go.
TEST(DeclaredInstance, AnInstanceTakenByReferenceKeepsItsDestructor) {
  SClass order(u"Order", 1);
  CDestructorLog log;
  CInstance* pShared = CInstance::pCreate(order.p, nullptr, u"s", nullptr);
  {
    SVariable v(order.Type(37));
    ASSERT_TRUE(bGiveDeclaredInstance(*v.p, nullptr, &v.error));
    SEntry source;
    SetInstanceEntry(&source.e, pShared, nullptr);
    ASSERT_TRUE(v.bRefer(source)) << v.error.nCode;
    EXPECT_EQ(pHeldInstance(v), pShared);
    v.p->FreeVariableStorage();
  }
  EXPECT_FALSE(log.bDestructed(pShared)) << "still held here";
  CInstance::Release(pShared, 0, nullptr, nullptr);
  EXPECT_TRUE(log.bDestructed(pShared));
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
}

TEST(DeclaredInstance, AConstructionLeavesOtherVariablesAlone) {
  SClass order(u"Order", 1);
  for (uint16_t nCode : {uint16_t(8), uint16_t(4133)}) {
    SCOPED_TRACE(nCode);
    SVariable v(nCode == 8 ? CValueType(8, 0) : order.Type(nCode));
    ASSERT_TRUE(bReadyForConstruction(*v.p, nullptr, &v.error));
    ASSERT_TRUE(bReadyForConstruction(*v.p, nullptr, &v.error));
    EXPECT_EQ(v.p->nGetFlags() & kVarConstructed, 0u);
    EXPECT_EQ(pHeldInstance(v), nullptr);
  }
}

TEST(DeclaredInstance, OtherVariablesAreLeftAloneAndAClassMustBeNamed) {
  SClass order(u"Order", 1);
  struct SCase {
    const char* pszWhat;
    CValueType type;
    bool bDone;
    uint32_t nError;
  } cases[] = {
      {"an integer", CValueType(8, 0), true, 0},
      {"a class reference", order.Type(4133), true, 0},
      {"a class by value naming no class", CValueType(37, 0), false, 1081},
  };
  for (SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    SVariable v(c.type);
    EXPECT_EQ(bGiveDeclaredInstance(*v.p, nullptr, &v.error), c.bDone);
    EXPECT_EQ(v.error.nCode, c.nError);
    EXPECT_EQ(LoadStorage<void*>(v.storage.data()), nullptr) << "nothing is stored";
  }
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
}

// Three stack values.
struct SValues {
  SValues() {
    for (int i = 0; i < 3; ++i) slots[i].SetInt32(10 * (i + 1));
  }
  CStackEntry slots[3];
};

TEST(InitFromValues, FixedArraysAndStructuresTakeTheValuesInOrder) {
  SClass entry(u"SEntry", 3);
  SValues values;
  {
    SVariable fixed(composite::ArrayType(34, {3}));
    ASSERT_TRUE(bInitVariableFromValues(*fixed.p, values.slots, 3, nullptr, &fixed.error)) << fixed.error.nCode;
    EXPECT_EQ(fixed.Int(0), 10);
    EXPECT_EQ(fixed.Int(8), 30);
  }
  {
    SVariable structure(entry.Type(36));
    ASSERT_TRUE(bInitVariableFromValues(*structure.p, values.slots, 2, nullptr, &structure.error));
    EXPECT_EQ(structure.Int(0), 10);
    EXPECT_EQ(structure.Int(4), 20);
    EXPECT_EQ(structure.Int(8), 0) << "a member with no value keeps its own";
  }
}

// A dynamic array's declaration gives the sizes of its dimensions; the
// values after them belong to its element type.
TEST(InitFromValues, DynamicArraysTakeTheSizesOfTheirDimensions) {
  struct SCase {
    const char* pszWhat;
    uint32_t nDimensions;
    int32_t nDeclaredFirst;  // the first dimension's size in the declaration
    std::vector<int32_t> sizes;
    bool bDone;
    uint32_t nCount;
    uint32_t nError;
  } cases[] = {
      {"one dimension", 1, 0, {3}, true, 3, 0},
      {"a constant size given again", 1, 4, {4}, true, 4, 0},
      {"two dimensions and an element's size after them", 2, 0, {2, 3, 7}, true, 6, 0},
      {"no element", 1, 5, {0}, true, 0, 0},
      {"a negative size", 1, 0, {-1}, false, 0, 2329},
      {"one size short", 2, 0, {2}, false, 0, 1081},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    std::vector<CStackEntry> slots(c.sizes.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].SetInt32(c.sizes[i]);
    SVariable dynamic(c.nDimensions == 1 ? composite::ArrayType(4130, {c.nDeclaredFirst})
                                         : composite::ArrayType(4130, {c.nDeclaredFirst, 0}));
    EXPECT_EQ(bInitVariableFromValues(*dynamic.p, slots.data(), uint32_t(slots.size()), nullptr, &dynamic.error),
              c.bDone);
    EXPECT_EQ(dynamic.error.nCode, c.nError);
    if (!c.bDone) continue;
    CArray* pArray = dynamic.pHeld<CArray>();
    ASSERT_NE(pArray, nullptr);
    EXPECT_EQ(pArray->nCount(), c.nCount);
    for (uint32_t i = 0; i < c.nCount; ++i)
      EXPECT_EQ(LoadStorage<int32_t>(pArray->pElementAtLinear(i)), 0) << "the sizes are not elements";
  }
}

TEST(InitFromValues, OtherKindsAreRefusedAsNewerCode) {
  SClass order(u"Order", 1);
  SValues values;
  for (CValueType type : {CValueType(8, 0), CValueType(16, 0), order.Type(37)}) {
    SVariable v(type);
    EXPECT_FALSE(bInitVariableFromValues(*v.p, values.slots, 2, nullptr, &v.error));
    EXPECT_EQ(v.error.nCode, 1050u);
  }
}

}  // namespace
