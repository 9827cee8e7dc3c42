// Member paths of class members: which node a name gives, reading and
// writing through nodes on an instance value, chains through composed
// members, extension on object-typed members, late-bound nodes and the
// value objects that hold the instances.
#include "vm/types/memberaccess/MemberPathNodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/instances/ValueObjects.h"
#include "vm/types/memberaccess/LateBoundMembers.h"

using namespace testclasses;

namespace {

// UpdateNameKey has to run after the source text is set, because it brings the rest of the key in
// line with that text.
struct SKey {
  explicit SKey(const char16_t* name) {
    key.source = name;
    UpdateNameKey(key);
  }
  CNameKey key;
};

// The flags decide what the property's node allows: kPropertyNoSetter makes it read-only,
// kPropertyNoGetter write-only, and 0 leaves both directions open. Type code 8 is also what the
// node for Doors reports, whose value is read as a 32-bit integer.
CPropertyEntry* AddProperty(CClassDescription* d, const char16_t* name, uint32_t flags) {
  auto* p = new CPropertyEntry(d, name, 2, 2);
  p->type.SetCode(8);
  p->nCodeId = 0x700;
  p->nExtra = flags;
  d->m_properties.push_back(p);
  return p;
}

// Reads and writes properties by recording the call.
class RecordingCalls : public IPropertyProxyCalls {
 public:
  bool bRead(CPropertyProxy& proxy, CStackEntry* out, CExecContext*, CXError*) noexcept override {
    seen = proxy.pEntry();
    // The value is fixed and comes from no storage, so a read that yields 77 must have passed
    // through these calls and not through the instance's data.
    out->SetInt32(77);
    return true;
  }
  bool bWrite(CPropertyProxy& proxy, const CStackEntry& value, CExecContext*, CXError*) noexcept override {
    seen = proxy.pEntry();
    written = value.Get<int32_t>();
    return true;
  }
  const CPropertyEntry* seen = nullptr;
  int32_t written = 0;
};

// A car whose Motor slot refers to an engine, both as live instances, with the car held in a value
// object. The other members cover a plain variable, a static one, and properties with both
// accessors or just one.
class MemberPathNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Power", 0);
    torque = AddProperty(engine, u"Torque", 0);
    Finish(engine);
    car = NewClass(u"Car");
    motor = AddVariable(car, u"Motor", 0);
    // Code 37 together with the description makes Motor an object of the engine class. The
    // composition attribute then opens the engine's members to lookups on the car, so Power and
    // Torque resolve there too.
    motor->type.SetCode(37);
    motor->type.SetDescription(engine);
    motor->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
    // Doors starts behind the Motor slot, which takes kSize bytes from offset 0. The Doors()
    // helper adds the same amount and must change with it.
    AddVariable(car, u"Doors", CObjectSlot::kSize);
    // The static flag keeps Fleet out of the instance paths: looking it up gives no node and error
    // 2405.
    AddVariable(car, u"Fleet", 0, 2 | kMemberStatic);
    speed = AddProperty(car, u"Speed", 0);
    AddProperty(car, u"Serial", kPropertyNoSetter);
    AddProperty(car, u"Secret", kPropertyNoGetter);
    Finish(car);
    outer = CInstance::pNew(car);
    inner = CInstance::pNew(engine);
    // The slot takes a count of its own, so inner now has two: the one from pNew and the slot's.
    Slot().bAssignUnchecked(inner, &engine->MemberTable(), nullptr);
    CObjectRef ref;
    ref.SetInstance(outer, nullptr, kRefModeNone);
    // From here outer has two counts, its own and the value object's. Several tests expect 2 again
    // at the end to show that nodes and entries gave back what they took.
    value = new CInstanceValue(ref);
  }
  void TearDown() override {
    // The calls object of a test lives on that test's stack and is gone by now, so the global
    // pointer to it is dropped first. The value object and the slot then give up their counts
    // before the instances' own are released, and the class descriptions go last because the
    // instances were made from them.
    SetPropertyProxyCalls(nullptr);
    value->Release();
    Slot().bAssignUnchecked(nullptr, nullptr, nullptr);
    CInstance::Release(outer, 0, nullptr, nullptr);
    CInstance::Release(inner, 0, nullptr, nullptr);
    Free({car, engine});
  }
  // Wraps the bytes of Motor in place. Motor has offset 0, so its address is just the start of the
  // car's data, nDataDisplacement bytes after the data base.
  CObjectSlot Slot() { return CObjectSlot(outer->pDataBase() + car->nDataDisplacement()); }
  int32_t* Doors() {
    return reinterpret_cast<int32_t*>(outer->pDataBase() + car->nDataDisplacement() + CObjectSlot::kSize);
  }
  // Resolves a name against the class alone, without an instance. The returned node belongs to the
  // caller, who must release it.
  CMemberPathNode* Path(const char16_t* name, CXError* error = nullptr) {
    SKey key(name);
    return pResolveMemberPath(car, key.key, error);
  }

  CClassDescription* engine = nullptr;
  CClassDescription* car = nullptr;
  CVariableEntry* motor = nullptr;
  CPropertyEntry* torque = nullptr;
  CPropertyEntry* speed = nullptr;
  CInstance* outer = nullptr;
  CInstance* inner = nullptr;
  CInstanceValue* value = nullptr;
};

// The spellings doors, SPEED and torque differ from the declared names on purpose: the lookup
// ignores case.
TEST_F(MemberPathNodes, NameGivesTheNodeOfItsMember) {
  struct {
    const char16_t* name;
    bool property;
    bool readable, writable;
    // Length 1 is a member of the car itself, 2 a member of the engine reached through Motor. The
    // other columns describe the head of the chain, so torque has property false: its head is the
    // variable node of Motor, and the property comes second.
    int chainLength;  // 0: no path
  } cases[] = {
      {u"doors", false, true, true, 1},   {u"SPEED", true, true, true, 1},   {u"Serial", true, true, false, 1},
      {u"Secret", true, false, true, 1},  {u"Power", false, true, true, 2},  {u"torque", false, true, true, 2},
      {u"Fleet", false, true, true, 0},   {u"Nothing", false, true, true, 0},
  };
  for (const auto& c : cases) {
    CXError error;
    CMemberPathNode* node = Path(c.name, &error);
    int length = 0;
    for (CMemberPathNode* n = node; n; n = n->pNext()) ++length;
    EXPECT_EQ(length, c.chainLength) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    if (!node) {
      EXPECT_EQ(error.nCode, 2405);
      continue;
    }
    EXPECT_EQ(error.nCode, 0);
    EXPECT_EQ(dynamic_cast<CPropertyPathNode*>(node) != nullptr, c.property);
    EXPECT_EQ(node->bReadable(), c.readable);
    EXPECT_EQ(node->bWritable(), c.writable);
    EXPECT_EQ(node->nQuery1(), 0);
    // A chain of two is released through its head as well; the second node gets no release of its
    // own here.
    node->Release();
  }
}

TEST_F(MemberPathNodes, VariableNodeReadsAndWritesTheInstanceMember) {
  CMemberPathNode* node = Path(u"Doors");
  ASSERT_NE(node, nullptr);
  // The type is handed over to the caller, who releases it after use.
  CValueType type = node->ValueType();
  EXPECT_EQ(type.nCode(), 8);
  type.Release();

  *Doors() = 4;
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(node->bRead(value, &out, nullptr, nullptr));
  EXPECT_EQ(out.Get<int32_t>(), 4);
  out.Clear(nullptr);
  CStackEntry five;
  five.SetInt32(5);
  ASSERT_TRUE(node->bWrite(value, five, nullptr, nullptr));
  EXPECT_EQ(*Doors(), 5);
  node->Release();
  EXPECT_EQ(outer->nObjectCount(), 2);  // itself and the value object: nothing leaked
}

TEST_F(MemberPathNodes, ComposedChainReachesTheInnerInstance) {
  CMemberPathNode* head = Path(u"Power");
  ASSERT_NE(head, nullptr);
  ASSERT_NE(head->pNext(), nullptr);
  // The head names the composed member (an object of the inner class), the
  // next node the member inside it.
  CValueType type = head->ValueType();
  EXPECT_EQ(type.nCode(), 37);
  EXPECT_EQ(type.pDescription(), engine);
  type.Release();
  CObjectRef innerRef;
  innerRef.SetInstance(inner, nullptr, kRefModeNone);
  // The second node belongs to the engine class and counts its offset within an engine. It is
  // therefore given a value object for inner and not the car's, which takes the step from Motor to
  // its object by hand.
  CInstanceValue* innerValue = new CInstanceValue(innerRef);
  *reinterpret_cast<int32_t*>(inner->pDataBase() + engine->nDataDisplacement()) = 90;
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(head->pNext()->bRead(innerValue, &out, nullptr, nullptr));
  EXPECT_EQ(out.Get<int32_t>(), 90);
  out.Clear(nullptr);
  innerValue->Release();
  head->Release();
  EXPECT_EQ(inner->nObjectCount(), 2);  // itself and the slot
}

TEST_F(MemberPathNodes, PropertyNodeGoesThroughTheProxyCalls) {
  CMemberPathNode* node = Path(u"Speed");
  ASSERT_NE(node, nullptr);
  CStackEntry out;
  out.SetEmpty();
  CXError error;
  EXPECT_FALSE(node->bRead(value, &out, nullptr, &error));  // nothing installed to run the getter
  EXPECT_EQ(error.nCode, kErrPropertyCallFailed);

  RecordingCalls calls;
  // The same node that failed above succeeds from here on, so the calls are looked up when the
  // node is used and not when it is made.
  SetPropertyProxyCalls(&calls);
  ASSERT_TRUE(node->bRead(value, &out, nullptr, nullptr));
  EXPECT_EQ(out.Get<int32_t>(), 77);
  // Comparing the entry pointer shows that the node passed on the very property that was resolved,
  // not just some property of the car.
  EXPECT_EQ(calls.seen, speed);
  CStackEntry six;
  six.SetInt32(6);
  ASSERT_TRUE(node->bWrite(value, six, nullptr, nullptr));
  EXPECT_EQ(calls.written, 6);
  node->Release();
  EXPECT_EQ(outer->nObjectCount(), 2);
}

TEST_F(MemberPathNodes, ReadingAnObjectMemberTakesACountForTheEntry) {
  CMemberPathNode* node = Path(u"Motor");
  ASSERT_NE(node, nullptr);
  const int32_t before = inner->nObjectCount();
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(node->bRead(value, &out, nullptr, nullptr));
  // With a count of its own the entry keeps the engine alive even if the slot is given another
  // object before the entry is cleared.
  EXPECT_EQ(inner->nObjectCount(), before + 1);
  out.Clear(nullptr);  // gives back only the entry's own count
  EXPECT_EQ(inner->nObjectCount(), before);
  node->Release();
}

TEST_F(MemberPathNodes, ExtendingAnObjectMemberChainsTheNextNode) {
  CMemberPathNode* node = Path(u"Motor");
  ASSERT_NE(node, nullptr);
  SComponentContext context;
  CXError error;
  // The name is looked up in the class of the node's type, here the engine, and the node found is
  // hung behind this one. It stays part of the chain, so the test releases the head and not next.
  CMemberPathNode* next = node->pExtend(context, u"Torque", 0, &error);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(node->pNext(), next);
  EXPECT_NE(dynamic_cast<CPropertyPathNode*>(next), nullptr);
  EXPECT_EQ(node->pExtend(context, u"Wheels", 0, &error), nullptr);
  EXPECT_EQ(error.nCode, 2405);
  EXPECT_EQ(node->pNext(), next);  // a failed extension keeps the chain
  node->Release();

  // Doors is a number and has no class to search, which gives the same 2405 as an unknown member
  // name.
  CMemberPathNode* plain = Path(u"Doors");
  CXError plainError;
  EXPECT_EQ(plain->pExtend(context, u"Anything", 0, &plainError), nullptr);
  EXPECT_EQ(plainError.nCode, 2405);
  plain->Release();
}

TEST_F(MemberPathNodes, HolderWithoutUsableObjectIsRefused) {
  CMemberPathNode* node = Path(u"Doors");
  CObjectRef empty;
  // The kind says instance but no object is set, so the holder looks right by its kind and still
  // has nothing to read from.
  empty.nKind = kRefInstance;
  CInstanceValue* nothing = new CInstanceValue(empty);
  CStackEntry out;
  out.SetEmpty();
  CXError error;
  EXPECT_FALSE(node->bRead(nothing, &out, nullptr, &error));
  EXPECT_NE(error.nCode, 0);
  // A null holder is refused as well, and a null error pointer is accepted along with it.
  EXPECT_FALSE(node->bRead(nullptr, &out, nullptr, nullptr));
  nothing->Release();
  node->Release();
}

TEST(LateBoundNodes, KeepTheNameOrStandForTheDefaultMember) {
  struct {
    const char16_t* name;
    // A null name and an empty one both stand for the default member. Name() gives empty text for
    // either, so code that uses the node need not tell them apart.
    bool hasName;
  } cases[] = {{u"Visible", true}, {u"", false}, {nullptr, false}};
  for (const auto& c : cases) {
    auto* node = static_cast<CLateBoundNode*>(pNewLateBoundNode(c.name));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->bHasName(), c.hasName);
    EXPECT_EQ(node->Name(), c.name ? c.name : u"");
    CStackEntry out;
    out.SetEmpty();
    CXError error;
    EXPECT_FALSE(node->bRead(nullptr, &out, nullptr, &error));  // the bridge reads, not the node
    EXPECT_NE(error.nCode, 0);
    node->Release();
  }
}

// An automation bridge double: one object handle with one stored value per
// member name ("" is the default member).
struct FakeAutomation final : IAutomationMembers {
  // Just the double's own address is accepted as a handle, so a successful call shows that the
  // node passed on the object of its holder. A null name shares the entry of the empty one, and a
  // name that was never written reads as 0, because the map inserts a zero on first access.
  bool bGetMember(void* handle, const char16_t* name, CStackEntry* out, CExecContext*, CXError*) noexcept override {
    if (handle != this) return false;
    out->SetInt32(values[name ? name : u""]);
    return true;
  }
  bool bSetMember(void* handle, const char16_t* name, const CStackEntry& value, CExecContext*,
                  CXError*) noexcept override {
    if (handle != this) return false;
    values[name ? name : u""] = value.Get<int32_t>();
    return true;
  }
  // No indexed members.
  bool bGetIndexed(void*, const CStackEntry*, uint32_t, CStackEntry*, CExecContext*, CXError*) noexcept override {
    return false;
  }
  bool bSetIndexed(void*, const CStackEntry*, uint32_t, const CStackEntry&, CExecContext*, CXError*) noexcept override {
    return false;
  }
  std::map<std::u16string, int32_t> values;
};

TEST(LateBoundNodes, ReadAndWriteThroughTheAutomationBridge) {
  FakeAutomation bridge;
  // The installed bridge is global. The former one is kept here and put back at the end, since the
  // local double does not outlive the test.
  IAutomationMembers* pSaved = pAutomationMembers();
  SetAutomationMembers(&bridge);
  CObjectRef automation{kRefAutomation, &bridge, nullptr, nullptr};
  CAutomationValue* holder = new CAutomationValue(automation);
  CMemberPathNode* named = pNewLateBoundNode(u"Visible");
  // The missing name must reach the entry for the empty text and leave Visible alone, which is why
  // the two writes use different numbers, 7 and 3.
  CMemberPathNode* unnamed = pNewLateBoundNode(nullptr);
  CStackEntry value;
  value.SetInt32(7);
  EXPECT_TRUE(named->bWrite(holder, value, nullptr, nullptr));
  value.SetInt32(3);
  EXPECT_TRUE(unnamed->bWrite(holder, value, nullptr, nullptr));
  EXPECT_EQ(7, bridge.values[u"Visible"]);
  EXPECT_EQ(3, bridge.values[u""]);
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(named->bRead(holder, &out, nullptr, nullptr));
  EXPECT_EQ(7, out.Get<int32_t>());

  // A class instance behind the holder is no automation object.
  CObjectRef empty;
  CInstanceValue* notAutomation = new CInstanceValue(empty);
  CXError error;
  EXPECT_FALSE(named->bRead(notAutomation, &out, nullptr, &error));
  EXPECT_EQ(2418, error.nCode);
  notAutomation->Release();
  // With no bridge installed the node that read 7 before now fails, so the node asks for the
  // bridge at the time of the read and keeps none.
  SetAutomationMembers(nullptr);
  EXPECT_FALSE(named->bRead(holder, &out, nullptr, nullptr));
  SetAutomationMembers(pSaved);
  named->Release();
  unnamed->Release();
  holder->Release();
}

TEST_F(MemberPathNodes, ValueObjectsGiveReferencesEntriesPathsAndIdentity) {
  EXPECT_EQ(outer->nObjectCount(), 2);
  CObjectRef ref;
  // The reference comes with a count for the caller: 2 becomes 3, and releasing the reference
  // brings it back to 2.
  EXPECT_EQ(value->nGetObjectRef(&ref), 1);
  EXPECT_EQ(ref.pObject, outer);
  EXPECT_EQ(outer->nObjectCount(), 3);
  ref.Release(nullptr);

  CStackEntry entry;
  entry.SetEmpty();
  ASSERT_TRUE(value->bPutIntoEntry(&entry));
  // Just the low byte of the type code is compared, so further bits in the code do not matter to
  // this check.
  EXPECT_EQ(entry.m_type.nCode() & 0xFF, 37);
  EXPECT_EQ(pEntryInstance(entry), outer);
  // The entry had taken a count of its own, which Clear gives back; the next line would see 3
  // otherwise.
  entry.Clear(nullptr);
  EXPECT_EQ(outer->nObjectCount(), 2);

  SKey doors(u"Doors");
  CMemberPathNode* path = value->pGetMemberAccessor(doors.key, nullptr);
  ASSERT_NE(path, nullptr);
  path->Release();

  CObjectRef same;
  same.SetInstance(outer, nullptr, kRefModeNone);
  // Two separate value objects for one instance: sameness is judged by the instance held, not by
  // the holder.
  CInstanceValue* twin = new CInstanceValue(same);
  CObjectRef other;
  other.SetInstance(inner, nullptr, kRefModeNone);
  CInstanceValue* stranger = new CInstanceValue(other);
  EXPECT_TRUE(value->bSameObject(twin));
  EXPECT_FALSE(value->bSameObject(stranger));
  EXPECT_FALSE(value->bSameObject(nullptr));
  twin->Release();
  stranger->Release();

  CObjectRef automation{kRefAutomation, nullptr, nullptr, nullptr};
  CAutomationValue* bridged = new CAutomationValue(automation);
  SKey visible(u"Visible");
  // There is no class to check the name against and not even a handle, yet an accessor is made.
  // The name is kept as it is, and whether it exists would show on a read or write.
  auto* late = static_cast<CLateBoundNode*>(bridged->pGetMemberAccessor(visible.key, nullptr));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->Name(), u"Visible");
  late->Release();
  EXPECT_FALSE(bridged->bSameObject(value));  // no object behind the handle: no identity
  bridged->Release();
}

}  // namespace
