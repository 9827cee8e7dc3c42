#include "vm/types/memberaccess/MemberLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/AssignmentRules.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

using namespace testclasses;

namespace {

// Procedures stand for themselves by their code identifier.
CProcedure* FakeProcedure(uint64_t codeId) { return reinterpret_cast<CProcedure*>(uintptr_t(codeId)); }

class FakeLibrary : public IClassReaderContext {
 public:
  CClassDescription* pResolveClass(const char16_t*) noexcept override { return nullptr; }
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 3; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t, std::u16string&) noexcept override { return false; }
  CProcedure* pResolveProcedure(uint64_t codeId, int32_t kind) noexcept override {
    lastKind = kind;
    return FakeProcedure(codeId);
  }
  int32_t lastKind = 0;
};

struct Key {
  explicit Key(const char16_t* name) {
    key.source = name;
    UpdateNameKey(key);
  }
  CNameKey key;
};

class MemberLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vehicle = NewClass(u"Vehicle", {}, nullptr, &library);
    AddVariable(vehicle, u"Wheels", 0);
    AddVariable(vehicle, u"Fleet", 0, 2 | kMemberStatic);
    AddMethod(vehicle, u"Describe", 0x100, 2 | kMemberVirtual);
    AddMethod(vehicle, u"Count", 0x101, 2 | kMemberStatic);
    auto* speed = new CPropertyEntry(vehicle, u"Speed", 2, 2);
    speed->nCodeId = 0x300;
    vehicle->m_properties.push_back(speed);
    Finish(vehicle);
    car = NewClass(u"Car", {vehicle}, nullptr, &library);
    AddVariable(car, u"Doors", 0);
    AddMethod(car, u"Describe", 0x200, 2 | kMemberVirtual);
    Finish(car);
    instance = CInstance::pNew(car);
    asVehicle.SetInstance(instance, car->MemberTable().pFindNode(vehicle), kRefModeStrong);
  }
  void TearDown() override {
    asVehicle.Release(nullptr);
    CInstance::Release(instance, 0, nullptr, nullptr);
    Free({car, vehicle});
  }

  uint8_t* MemberData() { return instance->pDataBase() + kLoadedByNameDisplacement; }

  FakeLibrary library;
  CClassDescription* vehicle = nullptr;
  CClassDescription* car = nullptr;
  CInstance* instance = nullptr;
  CObjectRef asVehicle;
};

TEST_F(MemberLookupTest, VariablesAreBoundAtTheirPlaceInTheInstance) {
  struct Case {
    const char16_t* name;
    uint32_t offset;
  } cases[] = {{u"wheels", 0}, {u"DOORS", 4}};  // Doors lies after the Vehicle part
  for (const Case& c : cases) {
    Key key(c.name);
    CVariable* variable = pGetMemberVariable(asVehicle, key.key, nullptr, false);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->m_pStorage, MemberData() + c.offset);
    EXPECT_EQ(variable->m_pOwner, static_cast<CInstanceSelf*>(instance));
    variable->Release();
  }
}

// Member variables carry the name as declared, sharing the entry's text;
// scope lookups carry the name as the caller wrote it when there is one.
TEST_F(MemberLookupTest, BoundVariablesAreNamed) {
  const CRefString& declared = car->m_variables[0]->sharedName;
  ASSERT_EQ(std::u16string(declared.pszGet()), u"Doors");
  Key doors(u"DOORS");
  CVariable* member = pGetMemberVariable(asVehicle, doors.key, nullptr, false);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(std::u16string(member->m_name.pszGet()), u"Doors");
  EXPECT_EQ(member->m_name.pText(), declared.pText());
  EXPECT_EQ(declared.nRefCount(), 2);
  member->Release();
  EXPECT_EQ(declared.nRefCount(), 1);

  uint8_t data[64] = {};
  CVariable* written = pGetScopeMemberVariable(car, data, doors.key);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::u16string(written->m_name.pszGet()), u"DOORS");
  written->Release();
  doors.key.source = nullptr;
  CVariable* unwritten = pGetScopeMemberVariable(car, data, doors.key);
  ASSERT_NE(unwritten, nullptr);
  EXPECT_EQ(std::u16string(unwritten->m_name.pszGet()), u"Doors");
  unwritten->Release();
}

TEST_F(MemberLookupTest, VariableErrorsNameTheMemberAndTheClass) {
  CXError error;
  Key unknown(u"Colour");
  EXPECT_EQ(pGetMemberVariable(asVehicle, unknown.key, &error, true), nullptr);
  EXPECT_EQ(error.nCode, 2405);
  Key fleet(u"Fleet");
  EXPECT_EQ(pGetMemberVariable(asVehicle, fleet.key, &error, false), nullptr);
  EXPECT_EQ(error.nCode, 2417);
  // Statics are reached only once the class has its static block.
  EXPECT_EQ(pGetMemberVariable(asVehicle, fleet.key, nullptr, true), nullptr);
  vehicle->m_pStaticData = static_cast<uint8_t*>(std::calloc(1, vehicle->m_nStaticSize));
  CVariable* variable = pGetMemberVariable(asVehicle, fleet.key, nullptr, true);
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->m_pStorage, vehicle->m_pStaticData);
  variable->Release();
}

TEST_F(MemberLookupTest, VirtualMethodsGoToTheMostDerivedOverride) {
  Key describe(u"describe");
  CObjectRef ref;
  CObjectRef::Copy(ref, asVehicle);
  EXPECT_EQ(pGetMethod(ref, describe.key, false, nullptr), FakeProcedure(0x200));
  EXPECT_EQ(ref.pMemberTable, &car->MemberTable());
  ref.pMemberTable = asVehicle.pMemberTable;
  EXPECT_EQ(pGetMethod(ref, describe.key, true, nullptr), FakeProcedure(0x100));
  EXPECT_EQ(ref.pMemberTable, asVehicle.pMemberTable);

  CXError error;
  Key count(u"Count");
  EXPECT_EQ(pGetMethod(ref, count.key, false, &error), nullptr);
  EXPECT_EQ(error.nCode, 2404);
  ref.Release(nullptr);
}

TEST_F(MemberLookupTest, PropertyInsideItsOwnAccessorNamesTheStoredMember) {
  Key speed(u"Speed");
  CPropertyProxy* proxy = pGetProperty(asVehicle, speed.key, kNoCallerPosition, nullptr);
  ASSERT_NE(proxy, nullptr);
  EXPECT_FALSE(proxy->bStatic());
  EXPECT_EQ(proxy->Ref().pObject, instance);
  proxy->Release();

  CXError error;
  EXPECT_EQ(pGetProperty(asVehicle, speed.key, 0x300, &error), nullptr);
  EXPECT_EQ(error.nCode, 0);
  Key wheels(u"Wheels");
  EXPECT_EQ(pGetProperty(asVehicle, wheels.key, kNoCallerPosition, &error), nullptr);
  EXPECT_EQ(error.nCode, 2422);
}

TEST_F(MemberLookupTest, MemberOfInstanceIsThePropertyFirstThenTheVariable) {
  struct {
    const char16_t* name;
    uint64_t position;
    bool property, variable;
    int32_t error;
  } cases[] = {{u"Speed", kNoCallerPosition, true, false, 0},
               {u"Wheels", kNoCallerPosition, false, true, 0},
               {u"Fleet", kNoCallerPosition, false, false, 0},  // static: no static block made
               {u"Speed", 0x300, false, false, 2405},           // inside its accessor, no stored member
               {u"Nothing", kNoCallerPosition, false, false, 2405}};
  for (const auto& c : cases) {
    Key key(c.name);
    SInstanceMember member;
    CXError error;
    const bool found = bGetMemberOfInstance(instance, nullptr, key.key, c.position, &member, &error);
    EXPECT_EQ(found, c.property || c.variable) << c.position;
    EXPECT_EQ(member.pProperty != nullptr, c.property);
    EXPECT_EQ(member.pVariable != nullptr, c.variable);
    EXPECT_EQ(error.nCode, c.error);  // a variable found after no property leaves no error
    if (member.pProperty) member.pProperty->Release();
    if (member.pVariable) member.pVariable->Release();
  }
  EXPECT_EQ(instance->nObjectCount(), 2);  // itself and asVehicle
}

TEST_F(MemberLookupTest, PropertyAccessorsAreResolvedOncePerKind) {
  Key speed(u"speed");
  CObjectRef ref;
  CObjectRef::Copy(ref, asVehicle);
  EXPECT_EQ(pGetPropertyAccessor(ref, speed.key, kPropertyGetterKind, false, nullptr), FakeProcedure(0x300));
  EXPECT_EQ(library.lastKind, int32_t(kPropertyGetterKind));
  EXPECT_EQ(pGetPropertyAccessor(ref, speed.key, kPropertySetterKind, false, nullptr), FakeProcedure(0x300));
  EXPECT_EQ(library.lastKind, int32_t(kPropertySetterKind));
  library.lastKind = 0;
  pGetPropertyAccessor(ref, speed.key, kPropertyGetterKind, false, nullptr);
  EXPECT_EQ(library.lastKind, 0);
  ref.Release(nullptr);
}

TEST_F(MemberLookupTest, DestructorIsResolvedOnceAndConstructorByKind) {
  EXPECT_EQ(pGetDestructor(vehicle), nullptr);  // no destructor declared
  car->m_pDestructor = AddMethod(car, u"Destructor", 0x400);
  car->m_pDestructor->nKindWord = 0xA0000;
  car->m_pConstructor = AddMethod(car, u"Constructor", 0x500);
  EXPECT_EQ(pGetDestructor(car), FakeProcedure(0x400));
  EXPECT_EQ(library.lastKind, 0xA0000);
  library.lastKind = 0;
  EXPECT_EQ(pGetDestructor(car), FakeProcedure(0x400));
  EXPECT_EQ(library.lastKind, 0);
  EXPECT_EQ(pGetConstructor(car, 0x90001), FakeProcedure(0x500));
  EXPECT_EQ(library.lastKind, 0x90001);
  EXPECT_EQ(pGetConstructor(vehicle, 0x90000), nullptr);
}

TEST_F(MemberLookupTest, ScopeLookupsBindRawData) {
  uint8_t data[64] = {};
  Key doors(u"Doors");
  CVariable* variable = pGetScopeMemberVariable(car, data, doors.key);
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->m_pStorage, data + kLoadedByNameDisplacement + 4);
  variable->Release();
  EXPECT_EQ(pGetScopeStaticVariable(car, doors.key), nullptr);
}

}  // namespace

namespace {

// A reference member that takes a member of its own instance does not keep
// that instance alive: it goes with its last outside holder, giving back the
// reference and the member's variable. A member of another instance keeps
// that instance as long as the reference lives.
TEST(MemberSelfReference, AnInstanceReferringToItsOwnMemberGoesWithItsHolders) {
  CClassDescription* node = NewClass(u"Node");
  AddVariable(node, u"x", 0);
  AddVariable(node, u"r", 4)->type.SetCode(138);
  Finish(node);
  for (const bool bSelf : {true, false}) {
    SCOPED_TRACE(bSelf ? "its own member" : "another instance's member");
    CInstance* holder = CInstance::pNew(node);
    CInstance* owner = bSelf ? holder : CInstance::pNew(node);
    CObjectRef holderRef, ownerRef;
    holderRef.SetInstance(holder, nullptr, kRefModeStrong);
    ownerRef.SetInstance(owner, nullptr, kRefModeStrong);
    Key x(u"x"), r(u"r");
    CVariable* member = pGetMemberVariable(ownerRef, x.key, nullptr, false);
    CVariable* reference = pGetMemberVariable(holderRef, r.key, nullptr, false);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(reference, nullptr);
    CStackEntry slot{};
    slot.SetRaw(kSlotVariableRef, &member, sizeof member, 0);
    ASSERT_TRUE(reference->bSetPropriete(slot, nullptr, nullptr, kAssignTakeOver));
    CVariable* held = nullptr;
    std::memcpy(&held, holder->pDataBase() + node->nDataDisplacement() + 4, sizeof held);
    EXPECT_EQ(held, member);
    member->Release();
    reference->Release();
    ownerRef.Release(nullptr);
    holderRef.Release(nullptr);
    if (!bSelf) {
      CInstance::Release(owner, 0, nullptr, nullptr);
      EXPECT_EQ(owner->nObjectCount(), 1) << "kept by the other instance's reference";
    }
    CInstance::Release(holder, 0, nullptr, nullptr);
    EXPECT_EQ(node->m_nLiveInstances.load(), 0);
  }
  Free({node});
}

}  // namespace

namespace {

// The member's variable kept elsewhere after its instance went (as a global
// copy of the reference would keep it) still reads the instance's bytes:
// they stay until that last holder goes.
TEST(MemberSelfReference, AMemberKeptElsewhereOutlivesItsInstanceSafely) {
  CClassDescription* node = NewClass(u"Node");
  AddVariable(node, u"x", 0);
  AddVariable(node, u"r", 4)->type.SetCode(138);
  Finish(node);
  CInstance* instance = CInstance::pNew(node);
  CObjectRef ref;
  ref.SetInstance(instance, nullptr, kRefModeStrong);
  Key x(u"x"), r(u"r");
  CVariable* member = pGetMemberVariable(ref, x.key, nullptr, false);
  CVariable* reference = pGetMemberVariable(ref, r.key, nullptr, false);
  ASSERT_NE(member, nullptr);
  ASSERT_NE(reference, nullptr);
  CStackEntry value{};
  value.SetInt32(7);
  ASSERT_TRUE(member->bSetPropriete(value, nullptr, nullptr, 0));
  CStackEntry slot{};
  slot.SetRaw(kSlotVariableRef, &member, sizeof member, 0);
  ASSERT_TRUE(reference->bSetPropriete(slot, nullptr, nullptr, kAssignTakeOver));
  reference->Release();
  ref.Release(nullptr);
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(node->m_nLiveInstances.load(), 1) << "the bytes stay for the member kept elsewhere";
  CStackEntry read{};
  ASSERT_TRUE(member->bGetPropriete(&read, nullptr, nullptr, 0));
  EXPECT_EQ(read.Get<int32_t>(), 7);
  member->Release();
  EXPECT_EQ(node->m_nLiveInstances.load(), 0);
  Free({node});
}

}  // namespace

namespace {

// A text member kept elsewhere after its instance was destroyed is not
// written: the member was freed with the instance and is not freed again
// with its bytes, so the text would be lost. Its read still answers.
TEST(MemberSelfReference, AMemberOfADestroyedInstanceIsNotWritten) {
  CClassDescription* node = NewClass(u"Node");
  AddVariable(node, u"t", 0)->type.SetCode(16);
  AddVariable(node, u"r", 4)->type.SetCode(138);
  Finish(node);
  CInstance* instance = CInstance::pNew(node);
  CObjectRef ref;
  ref.SetInstance(instance, nullptr, kRefModeStrong);
  Key t(u"t"), r(u"r");
  CVariable* member = pGetMemberVariable(ref, t.key, nullptr, false);
  CVariable* reference = pGetMemberVariable(ref, r.key, nullptr, false);
  ASSERT_NE(member, nullptr);
  ASSERT_NE(reference, nullptr);
  CStackEntry slot{};
  slot.SetRaw(kSlotVariableRef, &member, sizeof member, 0);
  ASSERT_TRUE(reference->bSetPropriete(slot, nullptr, nullptr, kAssignTakeOver));
  reference->Release();
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"kept text"), 0);
  CStackEntry value{};
  value.SetString(text);
  ASSERT_TRUE(member->bSetPropriete(value, nullptr, nullptr, 0)) << "written while the instance lives";
  ref.Release(nullptr);
  CInstance::Release(instance, 0, nullptr, nullptr);
  ASSERT_EQ(node->m_nLiveInstances.load(), 1) << "the bytes stay for the member kept elsewhere";
  CXError error;
  EXPECT_FALSE(member->bSetPropriete(value, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, 3302u);
  CXError copyError;
  EXPECT_FALSE(member->bSetFromVariant(value, nullptr, &copyError));
  EXPECT_EQ(copyError.nCode, 3302u);
  CStackEntry read{};
  EXPECT_TRUE(member->bGetPropriete(&read, nullptr, nullptr, 0));
  read.Clear(nullptr);
  value.Clear(nullptr);
  member->Release();
  EXPECT_EQ(node->m_nLiveInstances.load(), 0);
  Free({node});
}

}  // namespace

namespace {

// A counted structure of the description, held by a variable of code 4132
// whose members are found by name as the code finds them: each member's
// variable keeps the structure.
class CHeldStructure {
 public:
  explicit CHeldStructure(CClassDescription* pDescription)
      : m_pStructure(CStructInstance::pNew(pDescription)),
        m_pVariable(pAllocVariable(CValueType(kVtDynamicStructure, 0), &m_pStructure, nullptr, 0)) {}
  ~CHeldStructure() { Drop(); }
  IVariable* pMember(const char16_t* pszName) { return m_pVariable->pFindMember(pszName, nullptr, nullptr); }
  // The variable and its count go, as a local that goes out of scope.
  void Drop() {
    if (!m_pVariable) return;
    m_pVariable->Release();
    m_pVariable = nullptr;
    ReleaseStructureInstance(m_pStructure, nullptr);
  }
  CStructInstance* pStructure() const { return m_pStructure; }

 private:
  CStructInstance* m_pStructure;
  CVariable* m_pVariable;
};

// A structure description (laid out without a displacement): a member of
// the code at 0 and a variable reference r at 4.
CClassDescription* NewSelfReferringStructure(uint16_t nFirstCode) {
  auto* pDescription = new CClassDescription(nullptr, nullptr, 0, 0);
  pDescription->SetName(u"Link");
  AddVariable(pDescription, u"x", 0)->type.SetCode(nFirstCode);
  AddVariable(pDescription, u"r", 4)->type.SetCode(138);
  Finish(pDescription);
  return pDescription;
}

int32_t nCountOf(CKVUnknown* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

// The reference member r takes the variable of member x by the reference
// assignment.
void ReferTo(IVariable* pReference, IVariable* pMember) {
  auto* pVariable = dynamic_cast<CVariable*>(pMember);
  ASSERT_NE(pVariable, nullptr);
  CStackEntry slot{};
  slot.SetRaw(kSlotVariableRef, &pVariable, sizeof pVariable, 0);
  ASSERT_TRUE(pReference->bSetByReference(slot, nullptr, nullptr));
}

// A counted structure whose reference member takes a member of its own goes
// with its last outside holder (its description's count shows it); a
// member of another structure keeps that one until the reference goes.
TEST(MemberSelfReference, AStructureReferringToItsOwnMemberGoesWithItsHolders) {
  CClassDescription* link = NewSelfReferringStructure(8);
  const int32_t nBefore = nCountOf(link);
  for (const bool bSelf : {true, false}) {
    SCOPED_TRACE(bSelf ? "its own member" : "another structure's member");
    {
      CHeldStructure holder(link);
      CHeldStructure other(link);
      CHeldStructure& owner = bSelf ? holder : other;
      IVariable* pMember = owner.pMember(u"x");
      IVariable* pReference = holder.pMember(u"r");
      ASSERT_NE(pMember, nullptr);
      ASSERT_NE(pReference, nullptr);
      ReferTo(pReference, pMember);
      EXPECT_EQ(LoadStorage<IVariable*>(holder.pStructure()->pData() + 4), pMember);
      pMember->Release();
      pReference->Release();
      if (!bSelf) {
        other.Drop();
        EXPECT_EQ(nCountOf(link), nBefore + 2) << "the other structure is kept by the reference";
      }
      holder.Drop();
    }
    EXPECT_EQ(nCountOf(link), nBefore) << "every structure went";
  }
  Free({link});
}

// The text member's value read through the variable.
std::u16string TextOf(IVariable* pVariable) {
  CStackEntry read{};
  EXPECT_TRUE(pVariable->bGetPropriete(&read, nullptr, nullptr, 0));
  CRefString text;
  read.nToRefString(&text, 0);
  read.Clear(nullptr);
  return std::u16string(text.pszGet() ? text.pszGet() : u"", text.nWideLength());
}

// A member kept elsewhere after its structure went keeps the structure's
// block: the members went with the structure (a text written there is
// given back, or taken over by a structure reference on the block), the
// block reads as empty, a write is refused, and the last holder frees the
// block.
TEST(MemberSelfReference, AStructureMemberKeptElsewhereOutlivesItsStructureSafely) {
  CClassDescription* link = NewSelfReferringStructure(16);
  const int32_t nBefore = nCountOf(link);
  for (const bool bReferenced : {false, true}) {
    SCOPED_TRACE(bReferenced ? "a structure reference on the block" : "no reference on the block");
    CHeldStructure held(link);
    IVariable* pMember = held.pMember(u"x");
    IVariable* pReference = held.pMember(u"r");
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pReference, nullptr);
    ReferTo(pReference, pMember);
    pReference->Release();
    CRefString text;
    ASSERT_EQ(text.nAssignWideZ(u"kept text"), 0);
    CStackEntry value{};
    value.SetString(text);
    ASSERT_TRUE(pMember->bSetPropriete(value, nullptr, nullptr, 0)) << "written while the structure lives";
    CStructRef* pOnBlock = bReferenced ? CStructRef::pFind(held.pStructure()->pData(), link) : nullptr;
    held.Drop();
    EXPECT_EQ(nCountOf(link), nBefore + (bReferenced ? 2 : 1)) << "the block stays for the member kept elsewhere";
    EXPECT_EQ(TextOf(pMember), u"");
    if (pOnBlock) {
      IVariable* pTaken = CStructRef::pGetMember(pOnBlock, u"x", nullptr, nullptr);
      ASSERT_NE(pTaken, nullptr);
      EXPECT_EQ(TextOf(pTaken), u"kept text") << "the reference took the members over";
      pTaken->Release();
    }
    CXError error;
    EXPECT_FALSE(pMember->bSetPropriete(value, nullptr, &error, 0));
    EXPECT_EQ(error.nCode, 2402u);
    value.Clear(nullptr);
    pMember->Release();
    if (pOnBlock) pOnBlock->Release(nullptr);
    EXPECT_EQ(nCountOf(link), nBefore);
  }
  Free({link});
}

}  // namespace

namespace {

// A member found by name belongs to its instance: an instance stored into a
// composition member through it is owned by that instance, as the write by
// offset gives.
TEST(MemberOwnerLink, AComposedMemberFoundByNameTakesAnInstance) {
  CClassDescription* holder = NewClass(u"Holder");
  AddVariable(holder, u"part", 0)->type.SetCode(kVtClassReference);
  AddVariable(holder, u"pad", 8);
  Finish(holder);
  CInstance* whole = CInstance::pNew(holder);
  CInstance* part = CInstance::pNew(holder);
  uint8_t* slotBytes = whole->pDataBase() + holder->nDataDisplacement();
  CObjectSlot(slotBytes).SetFlags(kSlotComposition);
  CObjectRef ref;
  ref.SetInstance(whole, nullptr, kRefModeStrong);
  Key name(u"part");
  CVariable* member = pGetMemberVariable(ref, name.key, nullptr, false);
  ASSERT_NE(member, nullptr);
  CStackEntry value{};
  const void* words[2] = {part, nullptr};
  value.SetRaw(kVtClassInstance, words, sizeof words, 0);
  CXError error;
  EXPECT_TRUE(member->bSetPropriete(value, nullptr, &error, 0)) << error.nCode;
  EXPECT_EQ(CObjectSlot(slotBytes).pInstance(), part);
  ASSERT_NE(part->pExtensions(), nullptr);
  EXPECT_EQ(part->pExtensions()->Owners(), std::vector<CInstance*>{whole});
  member->Release();
  ref.Release(nullptr);
  CInstance::Release(whole, 0, nullptr, nullptr);
  EXPECT_TRUE(part->pExtensions()->Owners().empty());
  CInstance::Release(part, 0, nullptr, nullptr);
  EXPECT_EQ(holder->m_nLiveInstances.load(), 0);
  Free({holder});
}

}  // namespace
