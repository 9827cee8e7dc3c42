// The table of objects met while writing and of references met while
// reading: entries found and added, kinds that serve each other, places
// that wait for an object and the fix-up pass that reads every entry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/serialization/ReferenceTable.h"

using namespace testclasses;

namespace {

// Records what the table asks of the format.
class CFakeContext final : public IReferenceContext {
 public:
  bool bRepeatAllowed() const noexcept override { return bRepeat; }
  bool bFillPlace(const SWaitingPlace& place, CInstance* pInstance) noexcept override {
    fills.emplace_back(place.pStorage, pInstance);
    return !bRefuseFill;
  }
  bool bHasEntry(size_t nIndex) noexcept override { return nIndex < nRecords; }
  bool bCheckEntry(SObjectRecord& entry) noexcept override {
    checked.push_back(entry.nId);
    return checked.size() != nFailAt;
  }
  bool bRepeat = true;
  bool bRefuseFill = false;
  size_t nRecords = 0;
  size_t nFailAt = 0;  // the check that fails (1-based), 0 for none
  std::vector<std::pair<uint8_t*, CInstance*>> fills;
  std::vector<uint32_t> checked;
};

class ReferenceTable : public ::testing::Test {
 protected:
  void SetUp() override {
    cls = NewClass(u"Item");
    AddVariable(cls, u"Size", 0);
    Finish(cls);
  }
  void TearDown() override {
    table.Clear();
    EXPECT_EQ(cls->m_nLiveInstances.load(), 0);
    Free({cls});
  }
  CClassDescription* cls = nullptr;
  CReferenceTable table;
  CFakeContext context;
  CXError error;
};

TEST_F(ReferenceTable, WrittenObjectsAreFoundAgainByObjectAndForPlainValuesByDescription) {
  int a = 0, b = 0;
  auto* scopeA = reinterpret_cast<CMemberScope*>(&a);
  auto* scopeB = reinterpret_cast<CMemberScope*>(&b);
  struct SCase {
    const char* name;
    ERecordKind nFirstKind;
    CMemberScope* pFirstSecond;
    ERecordKind nSecondKind;
    CMemberScope* pSecondSecond;
    bool bRepeat;
    int32_t nSecondId;  // -1: refused
  };
  const SCase cases[] = {
      {"instance met twice", kRecordInstance, scopeA, kRecordInstance, scopeA, true, 0},
      {"instance then as object", kRecordInstance, scopeA, kRecordObject, scopeA, true, 0},
      {"instance with another second word", kRecordInstance, scopeA, kRecordInstance, scopeB, true, 0},
      {"plain value of the same description", kRecordStructure, scopeA, kRecordStructure, scopeA, true, 0},
      {"plain value of another description", kRecordStructure, scopeA, kRecordStructure, scopeB, true, 1},
      {"repeat refused", kRecordInstance, scopeA, kRecordInstance, scopeA, false, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CReferenceTable written;
    context.bRepeat = c.bRepeat;
    SObjectRecord* pFirst = written.FindOrAddWrittenObject(context, c.nFirstKind, &a, c.pFirstSecond, 0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->nId, 0u);
    SObjectRecord* pSecond = written.FindOrAddWrittenObject(context, c.nSecondKind, &a, c.pSecondSecond, 0);
    if (c.nSecondId < 0) {
      EXPECT_EQ(pSecond, nullptr);
      EXPECT_EQ(written.nCount(), 1u);
      continue;
    }
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->nId, uint32_t(c.nSecondId));
    EXPECT_EQ(written.nCount(), size_t(c.nSecondId) + 1);
  }
  // Ids are the number of entries so far; flag 0x10 marks the entry; a
  // forced new entry is never found again.
  SObjectRecord* pMarked = table.FindOrAddWrittenObject(context, kRecordInstance, &b, nullptr, kWrittenMarked);
  SObjectRecord* pForced = table.pAddWrittenObject(kRecordStructure, &a, scopeA, 0);
  SObjectRecord* pFound = table.FindOrAddWrittenObject(context, kRecordStructure, &a, scopeA, 0);
  EXPECT_TRUE(pMarked->bMarked);
  EXPECT_FALSE(pForced->bMarked);
  EXPECT_EQ(pForced->nId, 1u);
  EXPECT_EQ(pFound->nId, 2u);
}

TEST_F(ReferenceTable, ReferenceEntriesServeOnlyCompatibleKinds) {
  struct SCase {
    ERecordKind nFirst;
    ERecordKind nSecond;
    bool bServed;
  };
  const SCase cases[] = {
      {kRecordStructure, kRecordStructure, false},  // one place only: its own data
      {kRecordStructure, kRecordInstance, false},
      {kRecordStructRef, kRecordStructRef, true},   // shared
      {kRecordStructRef, kRecordObject, false},
      {kRecordInstance, kRecordObject, true},       // one instance held both ways
      {kRecordObject, kRecordInstance, true},
      {kRecordInstance, kRecordStructure, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.nFirst) + " then " + std::to_string(c.nSecond));
    CReferenceTable read;
    SObjectRecord* pFirst = read.FindOrAddReferenceEntry(2, c.nFirst, nullptr, 10);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->nKind, c.nFirst);
    SObjectRecord* pSecond = read.FindOrAddReferenceEntry(2, c.nSecond, nullptr, 10);
    EXPECT_EQ(pSecond != nullptr, c.bServed);
    if (pSecond) {
      EXPECT_EQ(pSecond->nKind, c.nFirst);  // the first kind stays
    }
  }
  // The ids before a new one get entries of no kind; the limit is exclusive.
  SObjectRecord* pLast = table.FindOrAddReferenceEntry(3, kRecordInstance, nullptr, 4);
  ASSERT_NE(pLast, nullptr);
  EXPECT_EQ(pLast->nId, 3u);
  ASSERT_EQ(table.nCount(), 4u);
  EXPECT_EQ(table[1].nKind, kRecordUnknown);
  EXPECT_EQ(table[1].nId, 1u);
  EXPECT_EQ(table.FindOrAddReferenceEntry(4, kRecordInstance, nullptr, 4), nullptr);
  EXPECT_EQ(table.nCount(), 4u);
}

TEST_F(ReferenceTable, PlacesWaitUntilTheObjectIsKnownThenReceiveItAtOnce) {
  uint8_t first[12] = {}, second[12] = {}, later[12] = {};
  // Read twice before the object exists: two waiting places, no fill yet.
  SObjectRecord* pEntry = table.FindOrAddReference(context, {first, {}}, 0, kRecordInstance, nullptr, 5);
  ASSERT_NE(pEntry, nullptr);
  ASSERT_EQ(table.FindOrAddReference(context, {second, {}}, 0, kRecordObject, nullptr, 5), pEntry);
  EXPECT_EQ(pEntry->places.size(), 2u);
  EXPECT_TRUE(context.fills.empty());
  // The object made for the entry fills both, in order, and is held once.
  CInstance* pItem = CInstance::pCreate(cls, nullptr, u"i", &error);
  ASSERT_NE(pItem, nullptr);
  ASSERT_TRUE(table.bResolveEntry(context, *pEntry, pItem, cls));
  ASSERT_EQ(context.fills.size(), 2u);
  EXPECT_EQ(context.fills[0], std::make_pair(&first[0], pItem));
  EXPECT_EQ(context.fills[1], std::make_pair(&second[0], pItem));
  EXPECT_TRUE(pEntry->places.empty());
  EXPECT_TRUE(pEntry->bHeld);
  // A reference to an object read earlier is filled at once.
  EXPECT_EQ(table.FindOrAddReference(context, {later, {}}, 0, kRecordInstance, nullptr, 5), pEntry);
  ASSERT_EQ(context.fills.size(), 3u);
  EXPECT_EQ(context.fills[2], std::make_pair(&later[0], pItem));
  EXPECT_TRUE(pEntry->places.empty());
  // A place that refuses the object fails the reference.
  context.bRefuseFill = true;
  EXPECT_EQ(table.FindOrAddReference(context, {later, {}}, 0, kRecordInstance, nullptr, 5), nullptr);
  // Clearing gives back the count the entry holds (checked at tear-down).
}

TEST_F(ReferenceTable, FixUpPassReadsEveryRecordInOrderAndStopsAtTheFirstFailure) {
  for (uint32_t id = 0; id < 3; ++id) ASSERT_NE(table.FindOrAddReferenceEntry(id, kRecordObject, nullptr, 9), nullptr);
  struct SCase {
    size_t nRecords;
    size_t nFailAt;
    bool bDone;
    std::vector<uint32_t> checked;
  };
  const SCase cases[] = {
      {3, 0, true, {0, 1, 2}},
      {0, 0, true, {}},
      {5, 0, true, {0, 1, 2, 0, 0}},  // records beyond the entries are no place's
      {3, 2, false, {0, 1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nRecords * 10 + c.nFailAt);
    context.checked.clear();
    context.nRecords = c.nRecords;
    context.nFailAt = c.nFailAt;
    EXPECT_EQ(table.ResolveReferences(context), c.bDone);
    EXPECT_EQ(context.checked, c.checked);
  }
}

// Records what the visit hands over.
class CFakeVisitor final : public IReferenceVisitor {
 public:
  bool bVisitData(const SObjectRecord&, CClassDescription* pClass, const uint8_t* pData) noexcept override {
    seen.push_back({"data", pClass, pData});
    return true;
  }
  bool bVisitObject(const SObjectRecord&, CInstance* pObject) noexcept override {
    seen.push_back({"object", nullptr, pObject});
    return false;
  }
  struct SSeen {
    std::string what;
    CClassDescription* pClass;
    const void* p;
  };
  std::vector<SSeen> seen;
};

TEST_F(ReferenceTable, VisitHandsOverTheObjectByItsKind) {
  CInstance* pItem = CInstance::pCreate(cls, nullptr, u"i", &error);
  ASSERT_NE(pItem, nullptr);
  uint8_t data[4] = {};
  const uint8_t* pInstanceData = pItem->pDataBase() + cls->nDataDisplacement();
  struct SCase {
    ERecordKind nKind;
    void* pObject;
    bool bAnswer;
    const char* what;
    CClassDescription* pClass;
    const void* p;
  };
  const SCase cases[] = {
      {kRecordStructure, data, true, "data", nullptr, data},
      {kRecordStructRef, data, true, "data", nullptr, data},
      {kRecordInstance, pItem, true, "data", cls, pInstanceData},
      {kRecordObject, pItem, false, "object", nullptr, pItem},
      {kRecordUnknown, nullptr, true, nullptr, nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    CFakeVisitor visitor;
    SObjectRecord entry;
    entry.nKind = c.nKind;
    entry.pObject = c.pObject;
    EXPECT_EQ(VisitReference(visitor, entry), c.bAnswer);
    if (!c.what) {
      EXPECT_TRUE(visitor.seen.empty());
      continue;
    }
    ASSERT_EQ(visitor.seen.size(), 1u);
    EXPECT_EQ(visitor.seen[0].what, c.what);
    EXPECT_EQ(visitor.seen[0].pClass, c.pClass);
    EXPECT_EQ(visitor.seen[0].p, c.p);
  }
  CInstance::Release(pItem, 0, nullptr, nullptr);
}

}  // namespace
