// Values a memory report walks through their value type: a structure's
// members before its own block, the elements of a fixed array of object
// slots, a dynamic array and a structure reached through two references
// written and walked once.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "tests/vm/startup/dump/ReportRecords.h"
#include "vm/startup/dump/MemoryReport.h"
#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/storage/StructInstance.h"

using reportrecords::Records;
using reportrecords::SSeen;

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A text whose handle is copied into storage bytes (the text keeps its count).
void PutHandle(uint8_t* storage, const CRefString& text) { std::memcpy(storage, &text, sizeof text); }

void PutSlot(uint8_t* storage, const void* instance, uint32_t flags) {
  InitObjectSlot(storage, flags);
  std::memcpy(storage, &instance, sizeof instance);
}

TEST(StoredValuesTest, AStructureRecordsItsTextMemberThenItself) {
  auto* description = new CStructureDescription;
  description->SetName(u"SEntry");
  ASSERT_TRUE(description->bAddMember(u"Label", CValueType(kTypeString, 0)));
  ASSERT_TRUE(description->bAddMember(u"Amount", CValueType(kTypeInt32, 0)));
  CValueType type = composite::TypeWith(kVtStructure, description);
  std::vector<uint8_t> storage(type.nStorageSize(), 0);
  CRefString label;
  ASSERT_EQ(label.nAssignWideZ(u"total"), 0);
  PutHandle(storage.data(), label);

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  const uintptr_t owner = 0x4000, value = Address(storage.data()), text = Address(label.pText());
  report.RecordStoredValue(owner, storage.data(), type, u"Entry");
  const std::vector<SSeen> expected = {
      {kRecordBlock, text, 5 * 2 + 2, kTypeString}, {kRecordLink, value, text, 0},
      {kRecordBlock, value, 0, kVtStructure},       {kRecordLink, owner, value, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_EQ(report.nTotal(), 12u);
  EXPECT_FALSE(report.Error().bIsError());
  type.Release();
}

TEST(StoredValuesTest, AStructureHeldFirstInsideAnotherKeepsBothBlocks) {
  // The inner structure starts where the outer one does: both blocks are
  // written, each once, though they share an address.
  auto* inner = new CStructureDescription;
  inner->SetName(u"SInner");
  ASSERT_TRUE(inner->bAddMember(u"Label", CValueType(kTypeString, 0)));
  CValueType innerType = composite::TypeWith(kVtStructure, inner);
  auto* outer = new CStructureDescription;
  outer->SetName(u"SOuter");
  ASSERT_TRUE(outer->bAddMember(u"Inner", innerType));
  ASSERT_TRUE(outer->bAddMember(u"Amount", CValueType(kTypeInt32, 0)));
  CValueType type = composite::TypeWith(kVtStructure, outer);
  std::vector<uint8_t> storage(type.nStorageSize(), 0);
  CRefString label;
  ASSERT_EQ(label.nAssignWideZ(u"ab"), 0);
  PutHandle(storage.data(), label);

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  const uintptr_t value = Address(storage.data()), text = Address(label.pText());
  report.RecordStoredValue(0x4000, storage.data(), type, u"Entry");
  report.RecordStoredValue(0x5000, storage.data(), type, u"Again");
  const std::vector<SSeen> expected = {
      {kRecordBlock, text, 2 * 2 + 2, kTypeString}, {kRecordLink, value, text, 0},
      {kRecordBlock, value, 0, kVtStructure},       // the inner structure
      {kRecordBlock, value, 0, kVtStructure},       // the outer one
      {kRecordLink, 0x4000, value, 0},
      {kRecordLink, value, text, 0},                // met again: links only
      {kRecordLink, 0x5000, value, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_FALSE(report.Error().bIsError());
  type.Release();
  innerType.Release();
}

TEST(StoredValuesTest, AnArrayOfInstancesRecordsEachOwnedInstanceOnce) {
  auto* description = new CArrayDescription;
  description->SetElementType(CValueType(kVtClassInstance, 0));
  const int32_t count = 4;
  ASSERT_TRUE(description->bSetDimensions(1, &count, nullptr));
  CValueType type = composite::TypeWith(kVtFixedArray, description);
  ASSERT_EQ(type.nStorageSize(), 4 * CObjectSlot::kSize);
  std::vector<uint8_t> storage(type.nStorageSize(), 0);
  // Instances without a class: only their blocks and links are recorded.
  CInstance* first = CInstance::pNew(nullptr);
  CInstance* second = CInstance::pNew(nullptr);
  CInstance* fixed = CInstance::pNew(nullptr);
  ASSERT_TRUE(first && second && fixed);
  PutSlot(storage.data(), first, 0);
  PutSlot(storage.data() + 12, second, kSlotComposition);
  PutSlot(storage.data() + 24, first, 0);      // the same instance again
  PutSlot(storage.data() + 36, fixed, kSlotFixed);  // not owned here

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  const uintptr_t owner = 0x4000, a = Address(first), b = Address(second);
  report.RecordStoredValue(owner, storage.data(), type, u"Items");
  const std::vector<SSeen> expected = {
      {kRecordBlock, a, 0, kVtClassInstance}, {kRecordLink, owner, a, 0},
      {kRecordBlock, b, 0, kVtClassInstance}, {kRecordLink, owner, b, 0},
      {kRecordLink, owner, a, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_FALSE(report.Error().bIsError());
  type.Release();
  for (CInstance* instance : {first, second, fixed}) CInstance::Release(instance, 0, nullptr, nullptr);
}

TEST(StoredValuesTest, AnInstancesMembersAreWalkedOnceFromTheInstance) {
  composite::SClass shape(u"CCustomer", 2);
  shape.p->m_variables[0]->type = CValueType(kTypeString, 0);
  shape.p->m_nInstanceSize = 8;
  CInstance* instance = CInstance::pNew(shape.p);
  ASSERT_NE(instance, nullptr);
  auto* text = new (instance->pDataBase() + shape.p->nDataDisplacement()) CRefString;
  ASSERT_EQ(text->nAssignWideZ(u"Ann"), 0);
  CValueType type(kVtClassInstance, 0);
  uint8_t slots[2][CObjectSlot::kSize];
  PutSlot(slots[0], instance, 0);
  PutSlot(slots[1], instance, 0);

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  report.RecordStoredValue(0x100, slots[0], type, u"Buyer");
  report.RecordStoredValue(0x200, slots[1], type, u"Payer");
  uint8_t typed[sizeof(void*)];  // a value of the class's own type holds the instance itself
  std::memcpy(typed, &instance, sizeof instance);
  report.RecordStoredValue(0x300, typed, CValueType(kVtNamedType, 0), u"Typed");
  const uintptr_t object = Address(instance), chars = Address(text->pText());
  const std::vector<SSeen> expected = {
      {kRecordBlock, object, 0, kVtClassInstance}, {kRecordLink, 0x100, object, 0},
      {kRecordBlock, chars, 3 * 2 + 2, kTypeString}, {kRecordLink, object, chars, 0},
      {kRecordLink, 0x200, object, 0},  // met again: not walked again
      {kRecordLink, 0x300, object, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_EQ(report.nTotal(), 8u);
  CInstance::Release(instance, 0, nullptr, nullptr);
}

// A container of one text: a list (113) or an associative array (62); the
// pointer its variables store, released at the end.
struct SContainer {
  uint16_t code;
  void* object = nullptr;
  void (*release)(void*) = nullptr;
};
constexpr char16_t kLongText[] = u"a text long enough to be allocated on its own";

SContainer ListOfOneText() {
  sequencefixtures::Sequence list(kSequenceList, CValueType(kTypeString, 0));
  CStackEntry entry = TextEntry(kLongText);
  EXPECT_TRUE(list.p && list->bAddOne(entry, nullptr, nullptr));
  entry.Clear(nullptr);
  SContainer made{kVtMemberObject, list.p,
                  [](void* p) { static_cast<IVariable*>(static_cast<CSequenceContainer*>(p))->Release(); }};
  list.p = nullptr;
  return made;
}

SContainer TableOfOneText(CExecContext& context) {
  CAssociativeArray* table = pMakeArray(kTypeString, kTypeInt32);
  EXPECT_TRUE(table && bPut(*table, IntKey(1), TextEntry(kLongText), &context));
  return {kVtArray, table, [](void* p) { static_cast<CAssociativeArray*>(p)->Release(); }};
}

TEST(StoredValuesTest, AContainerReferencedTwiceGivesItsOwnBlockAndItsTextOnce) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  for (const SContainer& container : {ListOfOneText(), TableOfOneText(context)}) {
    SCOPED_TRACE(container.code);
    ASSERT_NE(container.object, nullptr);
    uint8_t reference[sizeof(void*)];
    std::memcpy(reference, &container.object, sizeof container.object);
    const CValueType type(container.code, 0);

    CVisitedBlocks visited;
    CMemoryReport report(visited, kReportWriteOnce, nullptr);
    report.Open();
    report.RecordStoredValue(0x100, reference, type, u"Names");
    report.RecordValue(reference, container.code, u"Alias");  // the interface's form: linked from the value
    const uintptr_t block = Address(container.object), from = Address(reference);
    const std::vector<SSeen> seen = Records(report);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (SSeen{kRecordBlock, block, seen[0].second, container.code}));
    EXPECT_GT(seen[0].second, 0u) << "the container's own size";
    EXPECT_EQ(seen[1], (SSeen{kRecordLink, 0x100, block, 0}));
    EXPECT_EQ(seen[2].kind, kRecordBlock);
    EXPECT_EQ(seen[2].type, kTypeString);
    EXPECT_EQ(seen[2].second, 45u * 2 + 2);
    EXPECT_EQ(seen[3], (SSeen{kRecordLink, block, seen[2].first, 0})) << "the text hangs from the container";
    EXPECT_EQ(seen[4], (SSeen{kRecordLink, from, block, 0})) << "met again: its link alone";
    EXPECT_FALSE(report.Error().bIsError());
    container.release(container.object);
  }
}

TEST(StoredValuesTest, AStructureReferencedTwiceIsWrittenAndWalkedOnce) {
  const struct {
    uint32_t mode;
    size_t records;  // the structure, its text and their links, then the second link
    uint64_t total;
  } cases[] = {
      {kReportWriteOnce, 5, 8 + 4 + 8},
      {kReportCountOnly, 0, 8 + 4 + 8},
  };
  for (const auto& c : cases) {
    composite::SClass shape(u"SShared", 2);
    shape.p->m_variables[0]->type = CValueType(kTypeString, 0);
    CStructInstance* structure = CStructInstance::pNew(shape.p);
    ASSERT_NE(structure, nullptr);
    auto* text = new (structure->pData()) CRefString;
    ASSERT_EQ(text->nAssignWideZ(u"x"), 0);
    CValueType type = shape.Type(kVtDynamicStructure);
    uint8_t references[2][sizeof(void*)];
    std::memcpy(references[0], &structure, sizeof structure);
    std::memcpy(references[1], &structure, sizeof structure);

    CVisitedBlocks visited;
    CMemoryReport report(visited, c.mode, nullptr);
    report.Open();
    report.RecordStoredValue(0x100, references[0], type, u"First");
    report.RecordStoredValue(0x200, references[1], type, u"Second");
    const uintptr_t data = Address(structure->pData()), chars = Address(text->pText());
    const std::vector<SSeen> seen = Records(report);
    ASSERT_EQ(seen.size(), c.records) << c.mode;
    if (c.records) {
      const std::vector<SSeen> expected = {
          {kRecordBlock, data, 8, kVtStructure}, {kRecordLink, 0x100, data, 0},
          {kRecordBlock, chars, 4, kTypeString}, {kRecordLink, data, chars, 0},
          {kRecordLink, 0x200, data, 0},
      };
      EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(report.nTotal(), c.total) << "the second reference counts the structure again, not its members";
    type.Release();
    ReleaseStructureInstance(structure, nullptr);
  }
}

TEST(StoredValuesTest, ADynamicArrayReferencedTwiceWalksItsTextsOnce) {
  auto* description = new CArrayDescription;
  description->SetElementType(CValueType(kTypeString, 0));
  const int32_t count = 2;
  ASSERT_TRUE(description->bSetDimensions(1, &count, nullptr));
  CXError error;
  CArray* array = description->pInstantiate(nullptr, &error);
  description->Release();
  ASSERT_NE(array, nullptr);
  auto* first = reinterpret_cast<CRefString*>(array->pElementAtLinear(0));
  ASSERT_EQ(first->nAssignWideZ(u"ab"), 0);  // the second element stays empty: no block
  uint8_t reference[sizeof(void*)];
  std::memcpy(reference, &array, sizeof array);
  const CValueType type(kVtDynamicArray, 0);

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  report.RecordStoredValue(0x100, reference, type, u"List");
  report.RecordStoredValue(0x200, reference, type, u"Alias");
  const uintptr_t block = Address(array), text = Address(first->pText());
  const uint64_t bytes = array->nByteSize();
  const std::vector<SSeen> expected = {
      {kRecordBlock, block, bytes, kVtDynamicArray}, {kRecordLink, 0x100, block, 0},
      {kRecordBlock, text, 2 * 2 + 2, kTypeString},  {kRecordLink, block, text, 0},
      {kRecordLink, 0x200, block, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_EQ(report.nTotal(), 2 * bytes + 6);
  array->Release(nullptr);
}

TEST(StoredValuesTest, ALongChainOfStructureReferencesIsWalkedWhole) {
  // Each structure refers to the next through its one member: the walk
  // must reach the end of a chain far longer than the stack could follow.
  constexpr uint32_t kLength = 200000;
  composite::SClass shape(u"SNode", 1);
  shape.p->m_variables[0]->type = CValueType(kVtDynamicStructure, 0);
  shape.p->m_nInstanceSize = sizeof(void*);
  std::vector<CStructInstance*> nodes(kLength);
  for (uint32_t i = kLength; i-- > 0;) {
    nodes[i] = CStructInstance::pNew(shape.p);
    ASSERT_NE(nodes[i], nullptr);
    const CStructInstance* next = i + 1 < kLength ? nodes[i + 1] : nullptr;
    std::memcpy(nodes[i]->pData(), &next, sizeof next);
  }
  uint8_t reference[sizeof(void*)];
  std::memcpy(reference, &nodes[0], sizeof nodes[0]);
  CValueType type = shape.Type(kVtDynamicStructure);

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportCountOnly, nullptr);
  report.RecordStoredValue(0x100, reference, type, u"Head");
  EXPECT_EQ(report.nTotal(), uint64_t(kLength) * sizeof(void*));
  EXPECT_FALSE(report.Error().bIsError());
  type.Release();
  for (CStructInstance* node : nodes) {
    std::memset(node->pData(), 0, sizeof(void*));
    ReleaseStructureInstance(node, nullptr);
  }
}

TEST(StoredValuesTest, AMissingArrayRecordsNothing) {
  const CArray* none = nullptr;
  uint8_t reference[sizeof(void*)];
  std::memcpy(reference, &none, sizeof none);
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  report.RecordStoredValue(0x100, reference, CValueType(kVtDynamicArray, 0), u"Empty");
  EXPECT_TRUE(Records(report).empty());
  EXPECT_EQ(report.nTotal(), 0u);
}

}  // namespace

namespace {

// What a component's RecordValue gives for a value of each kind is what the
// stored-value walk gives for it: a dynamic array with its text, a
// structure reached through a reference with its member, an owned instance,
// and nothing for a shared one or a plain number.
TEST(StoredValuesTest, ARecordedValueIsWalkedByItsCode) {
  auto* description = new CArrayDescription;
  description->SetElementType(CValueType(kTypeString, 0));
  const int32_t count = 1;
  ASSERT_TRUE(description->bSetDimensions(1, &count, nullptr));
  CXError error;
  CArray* array = description->pInstantiate(nullptr, &error);
  description->Release();
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(reinterpret_cast<CRefString*>(array->pElementAtLinear(0))->nAssignWideZ(u"ab"), 0);
  composite::SClass shape(u"SPair", 1);
  shape.p->m_variables[0]->type = CValueType(kTypeString, 0);
  CStructInstance* structure = CStructInstance::pNew(shape.p);
  ASSERT_NE(structure, nullptr);
  ASSERT_EQ((new (structure->pData()) CRefString)->nAssignWideZ(u"x"), 0);
  CInstance* instance = CInstance::pNew(nullptr);
  ASSERT_NE(instance, nullptr);

  uint8_t arrayRef[sizeof(void*)], structureRef[sizeof(void*)], owned[CObjectSlot::kSize], shared[CObjectSlot::kSize];
  std::memcpy(arrayRef, &array, sizeof array);
  std::memcpy(structureRef, &structure, sizeof structure);
  PutSlot(owned, instance, 0);
  PutSlot(shared, instance, kSlotWeak);
  int32_t number = 5;
  const struct {
    const char* name;
    const void* value;
    uint16_t code;
    size_t records;
  } cases[] = {
      {"dynamic array", arrayRef, kVtDynamicArray, 4},
      {"structure reference", structureRef, kVtDynamicStructure, 4},
      {"owned instance", owned, kVtClassInstance, 2},
      {"shared instance", shared, kVtClassInstance, 0},
      {"number", &number, kTypeInt32, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVisitedBlocks visitedByValue, visitedByWalk;
    CMemoryReport byValue(visitedByValue, kReportWriteOnce, nullptr), byWalk(visitedByWalk, kReportWriteOnce, nullptr);
    byValue.Open();
    byWalk.Open();
    byValue.RecordValue(c.value, c.code | 0x0100, u"Value");
    byWalk.RecordStoredValue(Address(c.value), c.value, CValueType(c.code, 0), u"Value");
    EXPECT_EQ(Records(byValue).size(), c.records);
    EXPECT_EQ(Records(byValue), Records(byWalk));
    EXPECT_EQ(byValue.nTotal(), byWalk.nTotal());
    EXPECT_FALSE(byValue.Error().bIsError());
  }
  array->Release(nullptr);
  ReleaseStructureInstance(structure, nullptr);
  CInstance::Release(instance, 0, nullptr, nullptr);
}

}  // namespace
