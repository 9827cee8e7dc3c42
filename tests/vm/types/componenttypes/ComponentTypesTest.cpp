/*
 * Checks how component members are found by name, read, written, mapped onto each other, walked
 * and dumped. The fixture registers a small component in a dictionary, and its context joins that
 * dictionary to the fake node, so a path or binding found through the context ends in the node and
 * in a FakeObject's map. Mapping tests also install process-wide mappers, which have to be removed
 * before the local mapper goes out of scope. Two tests need no fixture: the table of declared
 * codes and the choice of an enumeration style.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "tests/vm/types/componenttypes/ComponentTypesFixture.h"
#include "vm/types/componenttypes/ComponentBindings.h"
#include "vm/types/componenttypes/ComponentPathNodes.h"
#include "vm/types/componenttypes/ComponentWalks.h"
#include "vm/types/componenttypes/DeclaredCodes.h"
#include "vm/types/componenttypes/MappingServices.h"
#include "vm/types/dictionary/VMPropertyAccessor.h"
#include "common/datetime/DateTime.h"
#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using namespace componenttypes_test;

// Two types of component 70: "Agenda" (Size, Owner holding an Agenda, a
// failing Broken; a one-index indexer and a collection "Entries") and
// "Note" (Size and Title).
class ComponentTypesTest : public ::testing::Test {
 protected:
  // Builds the model in a fixed order: names first, because the records store their numbers, then
  // the types, then Seal and registration, and only then the lookups by key. Members are filled in
  // here for Agenda and Note but not for Bag.
  void SetUp() override {
    uint32_t size = model.Names(u"Taille", u"Size"), owner = model.Names(u"Proprio", u"Owner");
    uint32_t broken = model.Names(u"Casse", u"Broken"), title = model.Names(u"Titre", u"Title");
    uint32_t item = model.Names(u"Element", u"Item"), entries = model.Names(u"Entrees", u"Entries");
    agendaProps[0] = Property(size, 1, kPropertyShown);
    // Number 50 makes FakeNode answer with its held object instead of an integer, and 99 below
    // makes it fail.
    agendaProps[1] = Property(owner, 50, 0);
    agendaProps[1].valueType = 0;
    agendaProps[2] = Property(broken, 99, 0);
    agendaOps[0].name = item;
    agendaOps[0].kind = 8;
    // Entries sits at position 1, which is why the walk test stores its sub-object under key 1.
    agendaOps[1].name = entries;
    agendaOps[1].kind = 4;
    agendaOps[1].bits2 = 0x2;
    noteProps[0] = Property(size, 1, 0);
    noteProps[1] = Property(title, 2, 0);
    STypeRecord& agenda = model.AddType("+:070:0:MODEL:Agenda", model.Names(u"Agenda", u"Agenda"));
    agenda.propertyCount = 3;
    // The record keeps only the array's address as an integer, so the arrays are fixture members
    // that stay in place for the whole test, and each count must match its array.
    agenda.properties = reinterpret_cast<uintptr_t>(agendaProps);
    agenda.operationCount = 2;
    agenda.operations = reinterpret_cast<uintptr_t>(agendaOps);
    STypeRecord& note = model.AddType("+:070:1:MODEL:Note", model.Names(u"Note", u"Note"));
    note.propertyCount = 2;
    note.properties = reinterpret_cast<uintptr_t>(noteProps);
    bagOps[0].name = model.Names(u"Contenu", u"Content");
    bagOps[0].kind = 6;
    STypeRecord& bag = model.AddType("+:070:2:MODEL:Bag", model.Names(u"Sac", u"Bag"));
    bag.operationCount = 1;
    bag.operations = reinterpret_cast<uintptr_t>(bagOps);
    model.Seal();
    ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));
    agendaType = Type(u"+:070:0");
    noteType = Type(u"+:070:1");
    bagType = Type(u"+:070:2");
    dictionary.EnsureComponentTypeMembers(*agendaType);
    dictionary.EnsureComponentTypeMembers(*noteType);
  }
  // Starts from a zeroed record and gives getter and setter the same nonzero value; the path test
  // expects such a property to be both readable and writable.
  static SPropertyMemberRecord Property(uint32_t names, uint32_t number, uint8_t bits) {
    SPropertyMemberRecord record{};
    record.name = names;
    record.memberNumber = number;
    record.getter = record.setter = 1;
    record.bits = bits;
    return record;
  }
  // The key is the front part of the name given to AddType, so "+:070:1" finds Note. The cast is
  // unchecked, so the key must designate a component type.
  CComponentType* Type(const char16_t* key) {
    return static_cast<CComponentType*>(dictionary.pFindOrCreateType(key)->pNamedType());
  }

  FakeComponent model{70};
  CLanguageDictionary dictionary;
  SPropertyMemberRecord agendaProps[3] = {}, noteProps[2] = {};
  SOperationMemberRecord agendaOps[2] = {}, bagOps[1] = {};
  CComponentType* agendaType = nullptr;
  CComponentType* bagType = nullptr;
  CComponentType* noteType = nullptr;
  FakeNode node;
  // Points at the fixture's own node, so an object put into node.held is seen by the calls made
  // with this context.
  SComponentContext context{&dictionary, &node};
  CXError error;
};

// Each code is mapped with the flag off (narrow) and on (wide). Only 121, 130, 122 and 131 differ:
// 121 gives 19 or 16. In the last two rows the bit 0x0100 is dropped, so 0x0100 with 104 gives 9,
// while 0x1000 survives even though its low byte 21 maps to 0.
TEST(DeclaredCodesTest, MapsLowByteAndKeepsHighBits) {
  struct Case {
    uint16_t code;
    uint16_t narrow, wide;
  } cases[] = {{8, 8, 8},       {21, 0, 0},     {147, 0, 0},    {32, 50, 50},   {140, 50, 50},   {73, 31, 31},
               {86, 80, 80},    {94, 78, 78},   {97, 38, 38},   {99, 77, 77},   {104, 9, 9},     {121, 19, 16},
               {130, 19, 16},   {122, 18, 110}, {131, 18, 110}, {0x0100 | 104, 9, 9},
               {0x1000 | 21, 0x1000, 0x1000}};
  for (const Case& c : cases) {
    EXPECT_EQ(nMapDeclaredCode(c.code, false), c.narrow) << c.code;
    EXPECT_EQ(nMapDeclaredCode(c.code, true), c.wide) << c.code;
  }
}

TEST_F(ComponentTypesTest, PropertyPathReadsWritesAndFailsThroughHandlers) {
  FakeObject object(agendaType);
  // Lower-case "size" finds the property through its second name, and "Casse" further down finds
  // one through its first name, so either name works and case does not matter.
  CComponentPathNode* path = pGetComponentTypeMemberPath(context, *agendaType, u"size", 0, &error);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->bReadable() && path->bWritable());
  CStackEntry value;
  value.SetInt32(42);
  EXPECT_TRUE(path->bWrite(context, &object, value, &error));
  EXPECT_EQ(object.values[1], 42);
  // Emptied so that the 42 read back can only come from the object's map.
  value.SetEmpty();
  EXPECT_TRUE(path->bRead(context, &object, &value, &error));
  EXPECT_EQ(value.Get<int32_t>(), 42);
  path->Release();

  CComponentPathNode* broken = pGetComponentTypeMemberPath(context, *agendaType, u"Casse", 0, &error);
  ASSERT_NE(broken, nullptr);
  // The path itself is found; the failure comes at read time, when nGet returns 0x10000 for member
  // 99.
  EXPECT_FALSE(broken->bRead(context, &object, &value, &error));
  broken->Release();
}

// Names the type does not know, and the empty name, go to the machine's
// own properties: read and written on the holder's element variable.
TEST_F(ComponentTypesTest, UnknownAndEmptyNamesReachTheMachinesProperties) {
  // Component 0 is registered in the same dictionary, and its DatePart property gets index 7, the
  // number the accessor must report below.
  FakeComponent vm{0};
  vm.AddProperty(vm.Names(u"PartieDate", u"DatePart"), 7, {12, 12});
  vm.Seal();
  ASSERT_TRUE(dictionary.bRegisterComponent(vm, true, nullptr));
  SDateTime stored{{5, 3, 2021}, 0};
  // The variable works directly on stored, as the write below changes that struct, so stored has
  // to outlive it.
  CVariable* element = pAllocVariable(CValueType(kTypeDateTime, 0), &stored, nullptr, 0);
  ASSERT_NE(element, nullptr);
  FakeObject object(agendaType);
  object.element = element;

  CComponentPathNode* datePart = pGetComponentTypeMemberPath(context, *agendaType, u"DatePart", 0, &error);
  ASSERT_NE(datePart, nullptr);
  // The cast proves that the name led to a machine property node, not to one for Agenda's own
  // properties.
  auto* vmNode = dynamic_cast<CComponentVmPropertyPathNode*>(datePart);
  ASSERT_NE(vmNode, nullptr);
  EXPECT_EQ(vmNode->Accessor().nMemberIndex(), 7);
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(datePart->bRead(context, &object, &value, &error));
  CRefString text;
  ASSERT_EQ(value.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"20210305");
  // Eight digits followed by two zero units; sizeof passes the whole array, 20 bytes, as the
  // value's length.
  const char16_t digits[10] = u"20240229";
  CStackEntry newDate;
  newDate.SetRaw(kTypeDateText, digits, sizeof digits, 0);
  ASSERT_TRUE(datePart->bWrite(context, &object, newDate, &error));
  EXPECT_EQ(stored.date.nYear, 2024);
  EXPECT_EQ(stored.date.nDay, 29);
  datePart->Release();

  // An empty name gives a node without a property, marked by index -1, and reading it yields the
  // variable's own value, still of the date-time kind.
  CComponentPathNode* self = pGetComponentTypeMemberPath(context, *agendaType, u"", 0, &error);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(static_cast<CComponentVmPropertyPathNode*>(self)->Accessor().nMemberIndex(), -1);
  value.Clear(nullptr);
  ASSERT_TRUE(self->bRead(context, &object, &value, &error));
  EXPECT_EQ(value.nKind(), kTypeDateTime);
  // The same node serves another object: nodes keep no holder, which is passed in with each read.
  // Here pElementVariable returns null, so the read fails.
  FakeObject bare(agendaType);
  EXPECT_FALSE(self->bRead(context, &bare, &value, &error)) << "a holder without an element variable";
  EXPECT_EQ(error.nCode, 1180u);
  self->Release();

  // A fresh error object, since the shared one already holds 1180 from the failed read above.
  CXError unknown;
  EXPECT_EQ(pGetComponentTypeMemberPath(context, *agendaType, u"Unknown", 0, &unknown), nullptr);
  EXPECT_EQ(unknown.nCode, 1180u);
  // A result of 0 means that each reference pElementVariable added during the reads and writes was
  // given back.
  EXPECT_EQ(element->Release(), 0);
}

TEST_F(ComponentTypesTest, PropertyHoldingAnObjectExtendsToAnIndexedElement) {
  FakeObject owner(agendaType), held(agendaType);
  // Must be set before pResolve, which reads Owner through the node and receives this pointer.
  node.held = &held;
  // The owner property's value type designates the Agenda type itself.
  agendaType->propertyTable[0][1]->valueType.Assign(*dictionary.pFindOrCreateType(u"+:070:0"));

  auto* path = static_cast<CComponentPropertyPathNode*>(
      pGetComponentTypeMemberPath(context, *agendaType, u"Proprio", 0, &error));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->ValueType(false).nCode(), kVtNamedType);
  // Extending an object-valued property appends an index node behind it, reachable through pNext.
  // The test releases only path, so index is used only while path is alive.
  auto* index = dynamic_cast<CComponentIndexPathNode*>(path->pExtend(context, u"[2]", kElementIndexed, &error));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(path->pNext(), index);
  EXPECT_EQ(index->Indices(), std::vector<int32_t>{2});
  // A further indexed element replaces the node's index list.
  EXPECT_EQ(index->pExtend(context, u"[7]", kElementIndexed, &error), index);
  EXPECT_EQ(index->Indices(), std::vector<int32_t>{7});

  // Resolving stops at the object the last node applies to: it reads Owner on owner and returns
  // held with one reference added. The index node is then read on held, and [7] gives 7 * 100 =
  // 700.
  IComponentObject* resolved = path->pResolve(context, &owner, &error);
  EXPECT_EQ(resolved, &held);
  CStackEntry value;
  value.SetEmpty();
  EXPECT_TRUE(index->bRead(context, resolved, &value, &error));
  EXPECT_EQ(value.Get<int32_t>(), 700);
  resolved->Release();
  EXPECT_EQ(held.refs, 1);
  path->Release();
  agendaType->propertyTable[0][1]->valueType.Assign(CValueType());  // break the type's self-reference
}

TEST_F(ComponentTypesTest, IndexAndNamedItemErrors) {
  // Agenda's indexer takes one index, so both two and none are refused. Size is refused as an
  // instance element although a property has that name, because Agenda has no operation for named
  // items.
  struct Case {
    const char16_t* element;
    int32_t kind;
    int32_t code;
  } cases[] = {{u"[1,2]", kElementIndexed, kErrNoIndexer}, {u"[]", kElementIndexed, kErrNoIndexer},
               {u"Size", kElementInstance, kErrNoInstanceItem}};
  for (const Case& c : cases) {
    CXError caseError;
    EXPECT_EQ(pGetComponentTypeMemberPath(context, *agendaType, c.element, c.kind, &caseError), nullptr);
    EXPECT_EQ(caseError.nCode, c.code);
  }
  std::vector<int32_t> indices;
  // Parsing stops at the first part that is not a number and keeps what came before it, so
  // "[3,14,x]" gives 2. Ten numbers give 9, the upper limit, and text without an opening bracket
  // gives -1.
  EXPECT_EQ(nParseIndexList(u"[3,14,x]", &indices), 2);
  EXPECT_EQ(indices, (std::vector<int32_t>{3, 14}));
  EXPECT_EQ(nParseIndexList(u"[1,2,3,4,5,6,7,8,9,10]", &indices), 9);
  EXPECT_EQ(nParseIndexList(u"1", &indices), -1);
}

TEST_F(ComponentTypesTest, MappingPairsPropertiesOfTheSameName) {
  SMappingResult result;
  // Success builds two lists, one per direction, and result is the one whose first side is the
  // type passed first, here Note.
  ASSERT_EQ(nMapWithComponentType(context, *noteType, *agendaType, &error, &result), 2);
  ASSERT_EQ(result.lists.size(), 2u);
  ASSERT_NE(result.result, nullptr);
  EXPECT_EQ(result.result->pFirstSide(), noteType);
  ASSERT_EQ(result.result->Pairs().size(), 1u);  // Size; Title has no counterpart
  auto* own = static_cast<CComponentBinding*>(result.result->Pairs()[0].pFirst);
  auto* other = static_cast<CComponentBinding*>(result.result->Pairs()[0].pSecond);
  // The binding carries the first of the two names, whichever language a caller would use for
  // lookup.
  EXPECT_EQ(own->Name(), u"Taille");

  FakeObject note(noteType), agenda(agendaType);
  // The 9 is read from agenda through the second binding and written to note through the first;
  // Size has member number 1 in both types, so it lands in note.values[1].
  agenda.values[1] = 9;
  CStackEntry value;
  value.SetEmpty();
  EXPECT_EQ(other->nRead(context, &agenda, &value, &error), 1);
  EXPECT_EQ(own->nWrite(context, &note, value, &error), 1);
  EXPECT_EQ(note.values[1], 9);
  EXPECT_EQ(own->nQuery(&note, nullptr, &error), 2);

  IMappedMember* holder = nullptr;
  CNameKey missing;
  missing.source = u"Nothing";
  // Runs after source is set and before the lookup that uses the key.
  UpdateNameKey(missing);
  // Note has no operation that accepts arbitrary names, so an unknown one gives 1 and leaves the
  // holder null; Bag answers 0 in the dynamic write test.
  EXPECT_EQ(nFindComponentMember(context, *noteType, missing, &holder, {}), 1);
  EXPECT_EQ(holder, nullptr);
}

// Builds the lists with the named side first, as an outside mapper may.
class FakeOutsideMapper final : public IOutsideDescriptionMapper {
 public:
  // Records its arguments even when told to fail, and on failure sets the error and leaves out
  // untouched.
  bool bMapOutsideDescription(const char16_t* name, const void* key, CComponentType& type, SMapping* out,
                              CXError* error) noexcept override {
    seenName = name;
    seenKey = key;
    if (fail) {
      error->SetError(VmModuleInfo(), kErrBothDynamic, u"Note", u"Contact");
      return false;
    }
    // The key pointer stands for the named side in both lists. This one starts with the key and
    // the next with the type, and the test expects the latter to be chosen as result.
    out->pSourceFirst = std::make_unique<CPairList>(key, &type);
    out->pTargetFirst = std::make_unique<CPairList>(&type, key);
    return true;
  }
  std::u16string seenName;
  const void* seenKey = nullptr;
  bool fail = false;
};

TEST_F(ComponentTypesTest, MappingWithANamedSideGoesThroughTheOutsideMapper) {
  SMappingResult result;
  EXPECT_EQ(nMapWithNamedSide(*noteType, u"Contact", &error, &result), 1);  // no mapper installed
  EXPECT_TRUE(result.lists.empty());

  FakeOutsideMapper mapper;
  // The mapper is installed through a free function, not the context, so it stays in force until
  // replaced; the reset at the end keeps later tests from reaching a destroyed local.
  SetOutsideDescriptionMapper(&mapper);
  ASSERT_EQ(nMapWithNamedSide(*noteType, u"Contact", &error, &result), 2);
  EXPECT_EQ(mapper.seenName, u"Contact");
  ASSERT_EQ(result.lists.size(), 2u);
  ASSERT_EQ(result.namedSides.size(), 1u);
  EXPECT_EQ(mapper.seenKey, result.namedSides[0].get());  // the key owns the copy of the name
  EXPECT_EQ(*result.namedSides[0], u"Contact");
  ASSERT_NE(result.result, nullptr);
  EXPECT_EQ(result.result->pFirstSide(), noteType);

  mapper.fail = true;
  SMappingResult failed;
  // A failed mapping returns 1, as a missing mapper does, but passes on the mapper's error and
  // drops the copied name along with the lists.
  EXPECT_EQ(nMapWithNamedSide(*noteType, u"Contact", &error, &failed), 1);
  EXPECT_EQ(error.nCode, int32_t(kErrBothDynamic));
  EXPECT_TRUE(failed.lists.empty());
  EXPECT_TRUE(failed.namedSides.empty());
  SetOutsideDescriptionMapper(nullptr);
}

class FakeDynamicMember final : public IDynamicMember {
 public:
  // Empty because the member is a local of the test, not a counted object.
  void Release() noexcept override {}
  bool bRead(CStackEntry* out, CXError*) noexcept override {
    out->SetInt32(value);
    return true;
  }
  bool bWrite(const CStackEntry&, CXError*) noexcept override {
    ++writes;
    return true;
  }
  int32_t nVisit(void*) noexcept override { return 1; }
  int32_t value = 0;
  int writes = 0;
};

class FakeNestedMapper final : public INestedObjectMapper {
 public:
  int32_t nMapNested(IDynamicMember&, const CStackEntry&, CXError*) noexcept override {
    ++calls;
    return answer;
  }
  int32_t answer = kNestedNoSubObject;
  int calls = 0;
};

TEST_F(ComponentTypesTest, DynamicWritesMapSubObjectsAndAssignPlainValues) {
  IMappedMember* holder = nullptr;
  CNameKey key;
  key.source = u"Anything";
  UpdateNameKey(key);
  // Bag has no properties, only its one operation, so even an arbitrary name is found and yields a
  // binding. Which member it means is settled later, by asking the object.
  ASSERT_EQ(nFindComponentMember(context, *bagType, key, &holder, {}), 0);
  auto* binding = static_cast<CComponentBinding*>(holder);
  FakeObject bag(bagType);
  FakeDynamicMember member;
  // Without this, nFindNamedMember would report the name as not found and the writes below would
  // have no target.
  bag.dynamic = &member;
  CStackEntry value;
  value.SetInt32(5);

  EXPECT_EQ(binding->nWrite(context, &bag, value, &error), 1);  // no nested mapper: plain write
  EXPECT_EQ(member.writes, 1);

  FakeNestedMapper nested;
  SetNestedObjectMapper(&nested);
  struct SCase {
    int32_t nestedAnswer;
    int32_t expected;
    int writes;
  };
  // Only the answer that there is no sub-object falls back to a plain write: result 1 and one
  // write. A mapped sub-object also gives 1 but must not be written again, and a failure gives 3
  // with no write.
  for (const SCase& c : {SCase{kNestedNoSubObject, 1, 1}, SCase{kNestedMapped, 1, 0}, SCase{kNestedFailed, 3, 0}}) {
    nested.answer = c.nestedAnswer;
    // Reset in each round so the count belongs to one case; nested.calls runs on, hence 3 after
    // the loop.
    member.writes = 0;
    EXPECT_EQ(binding->nWrite(context, &bag, value, &error), c.expected) << c.nestedAnswer;
    EXPECT_EQ(member.writes, c.writes) << c.nestedAnswer;
  }
  EXPECT_EQ(nested.calls, 3);
  // Removed before nested goes out of scope, as later writes would still call it.
  SetNestedObjectMapper(nullptr);
  holder->Release();
}

TEST_F(ComponentTypesTest, WalksHonourInclusionBitsAndDumpCollections) {
  struct Members final : IComponentMemberVisitor {
    bool bBegin(uint32_t*) noexcept override { return true; }
    bool bCheck() noexcept override { return true; }
    bool bEnd(uint32_t) noexcept override { return true; }
    // The comma expression records the index and then returns true.
    bool bVisitProperty(int32_t i, void*) noexcept override { return properties.push_back(i), true; }
    bool bVisitOperation(int32_t i, void*) noexcept override { return operations.push_back(i), true; }
    std::vector<int32_t> properties, operations;
  } members;
  ASSERT_TRUE(bWalkComponentMembers(context, *agendaType, members, nullptr));
  // Of the three properties only Size carries kPropertyShown, so Owner and the failing Broken are
  // left out; of the operations, Entries is visited and the indexer is not.
  EXPECT_EQ(members.properties, std::vector<int32_t>{0});
  EXPECT_EQ(members.operations, std::vector<int32_t>{1});

  struct Dumper final : IComponentDumper {
    void* pDumpValue(const char16_t* name, const CStackEntry& value) noexcept override {
      // Turns the value into a single character, so test values must stay within 0 to 9.
      names.push_back(prefix + name + u"=" + char16_t(u'0' + value.Get<int32_t>()));
      return this;
    }
    // Declines to dump an element by itself; the elements then arrive through pBeginChild.
    bool bDumpElement(IComponentObject*, const char16_t*, void**) noexcept override { return false; }
    void* pBeginChild(const char16_t* name, IComponentDumper** child) noexcept override {
      names.push_back(name);
      // Replaces the prefix instead of extending it, which suits one level of nesting, and the
      // outer object's Size is dumped before any child sets it.
      prefix = std::u16string(name) + u".";
      *child = this;
      return this;
    }
    void* pGroup() noexcept override { return this; }
    void AddChild(void*, void*) noexcept override { ++children; }
    std::vector<std::u16string> names;
    std::u16string prefix;
    int children = 0;
  } dumper;
  FakeObject agenda(agendaType), entries(agendaType);
  FakeObject a(agendaType), b(agendaType), c(agendaType);
  a.values[1] = 1, b.values[1] = 2, c.values[1] = 3;
  // Makes entries report a collection, since an empty one is returned as null. Elements are
  // fetched from 0 but named from 1, so a becomes "Entrees[1]" and its value 1 appears as
  // "Entrees[1].Taille=1". The three objects have no sub-objects of their own, which ends the
  // descent.
  entries.elements.items = {&a, &b, &c};
  agenda.subObjects[1] = &entries;
  agenda.values[1] = 5;
  ASSERT_TRUE(bDumpComponentObject(context, *agendaType, dumper, &agenda, &error));
  EXPECT_EQ(dumper.names, (std::vector<std::u16string>{u"Taille=5", u"Entrees[1]", u"Entrees[1].Taille=1",
                                                        u"Entrees[2]", u"Entrees[2].Taille=2", u"Entrees[3]",
                                                        u"Entrees[3].Taille=3"}));
  // The reference pSubObject added for the dump has been released.
  EXPECT_EQ(entries.refs, 1);
}

TEST(EnumerationAdapterTest, PicksTheStyleTheCollectionOffers) {
  FakeElements empty;
  CEnumerationAdapter adapter;
  InitEnumerationAdapter(&adapter, &empty);
  // The indexed style is chosen because pIndexed returns an object, even with no items in it; the
  // end then shows on both nFirst and nNext.
  ASSERT_EQ(adapter.pActive, &adapter.indexed);
  IElementHolder* holder = nullptr;
  EXPECT_EQ(adapter.pActive->nFirst(&holder, nullptr, nullptr), kEnumEnd);
  EXPECT_EQ(adapter.pActive->nNext(&holder, nullptr, nullptr), kEnumEnd);
  DestroyEnumerationAdapter(&adapter);

  // Offers only the second enumerator object and serves as that enumerator itself. Its nFirst
  // returns kEnumFailed, a result that the adapter must pass on unchanged.
  struct Forwarded final : IComponentCollection, IComponentEnumerator {
    IComponentEnumerator* pSecondEnumeratorObject() noexcept override { return this; }
    int32_t nFirst(IElementHolder**, void*, CXError*) noexcept override { return ++firsts, kEnumFailed; }
    int32_t nNext(IElementHolder**, void*, CXError*) noexcept override { return kEnumEnd; }
    void Release() noexcept override { ++releases; }
    int firsts = 0, releases = 0;
  } forwarded;
  InitEnumerationAdapter(&adapter, &forwarded);
  ASSERT_EQ(adapter.pActive, &adapter.second);
  EXPECT_EQ(adapter.pActive->nFirst(&holder, nullptr, nullptr), kEnumFailed);
  DestroyEnumerationAdapter(&adapter);
  EXPECT_EQ(forwarded.firsts, 1);
  // Destroying the adapter releases the enumerator it obtained exactly once.
  EXPECT_EQ(forwarded.releases, 1);

  // A null collection is accepted and leaves no active style, so pActive has to be checked before
  // use.
  InitEnumerationAdapter(&adapter, nullptr);
  EXPECT_EQ(adapter.pActive, nullptr);
}

}  // namespace
