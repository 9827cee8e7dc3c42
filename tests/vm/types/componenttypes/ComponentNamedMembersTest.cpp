// Members an object of a component type hands out by name (the items of a
// record variable): a name that is no property of the type goes to its
// member-access entry, whose binding becomes an item node; the entry's
// failure is the access's error, and a type without one keeps the
// property error.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/builtins/propertynodes/ItemValueNodes.h"
#include "vm/interpreter/componenttypes/ComponentNamedMembers.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace dictionary_test;

// The smallest object a creator can make. It starts with one count, and its private destructor
// leaves the last Release as the only way to end it.
class Holder final : public IValueInterface {
 public:
  int32_t AddRef() noexcept override { return ++refs; }
  int32_t Release() noexcept override {
    const int32_t left = --refs;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~Holder() = default;
  std::atomic<int32_t> refs{1};
};
// Converting to the interface first makes the untyped pointer the address of the interface part,
// whatever the layout of the class.
void* pCreateHolder() { return static_cast<IValueInterface*>(new Holder); }

// The binding of the one member "Town": it reads "Leeds".
std::atomic<int32_t> gBindings{0};
struct STownBinding : IDatabaseItemFace {};
void AddRefTown(IDatabaseItemFace*) { ++gBindings; }
// The count is shared by all bindings and not kept in each one, so a test may have only one
// binding alive at a time.
void ReleaseTown(IDatabaseItemFace* self) {
  if (--gBindings == 0) delete static_cast<STownBinding*>(self);
}
uint32_t nReadTown(IDatabaseItemFace*, CTypedValue* out, int32_t) {
  out->SetString(u"Leeds");
  return 1;
}
uint32_t nWriteTown(IDatabaseItemFace*, const CTypedValue*, int32_t) { return 0; }
uint32_t nTownType(IDatabaseItemFace*) { return 16; }
uint32_t nTownAvailable(IDatabaseItemFace*) { return 1; }
// The entries are matched to the operations by position, so their order must follow the
// structure's fields; the sixth is left null.
constexpr SDatabaseItemOperations kTownOperations = {AddRefTown, ReleaseTown, nReadTown,      nWriteTown,
                                                     nTownType,  nullptr,     nTownAvailable};

constexpr uint32_t kRefusedCode = 71036;
// Answers 0 with a binding for the exact name "Town". Any other name, such as "Phone", fills the
// error with a recognizable code and answers 2, leaving the output alone.
uint32_t nMember(void*, const char16_t* name, IDatabaseContextFace*, IDatabaseItemFace** out, CXError* error) {
  const std::u16string asked(name);
  if (asked == u"Town") {
    auto* binding = new STownBinding;
    binding->pOperations = &kTownOperations;
    // The binding is handed over with one count, which belongs to whoever receives it.
    gBindings = 1;
    *out = binding;
    return 0;
  }
  error->nLevel = 3;
  error->nCode = int32_t(kRefusedCode);
  return 2;
}

class ComponentNamedMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These two hooks turn a binding into an item node and find the binding of a node again, so
    // they are set before any member is accessed.
    SetComponentItemNodeMaker(pNewItemValueNode);
    SetComponentItemBindingReader(ppItemNodeBinding);
    // The type records keep the addresses of the creator and of the access entry as plain
    // integers, so both are members of the fixture and live as long as the test.
    creator.handler = uintptr_t(pCreateHolder);
    access.kind = 6;
    access.handler = uintptr_t(nMember);
    model.descriptors = {"+:071:0:MODEL:Fiche", "+:071:1:MODEL:Simple", "+:071:2:MODEL:Rubrique"};
    STypeRecord& record = model.AddType("+:071:0:MODEL:Fiche", model.Names(u"Fiche", u"Fiche"));
    record.creators = uintptr_t(&creator);
    record.creatorCount = 1;
    record.operationCount = 1;
    record.operations = uintptr_t(&access);
    STypeRecord& plain = model.AddType("+:071:1:MODEL:Simple", model.Names(u"Simple", u"Simple"));
    plain.creators = uintptr_t(&creator);
    plain.creatorCount = 1;
    model.AddType("+:071:2:MODEL:Rubrique", model.Names(u"Rubrique", u"Rubrique"));  // no objects of its own
    // All types must be added before the model is sealed, and it is sealed before the dictionary
    // reads it.
    model.Seal();
    ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));
  }
  // Gives null for an unknown name as well as for a failed creation. The error is dropped, so
  // callers can only test the result.
  CInstance* pNew(const char16_t* name) {
    const CValueType* type = dictionary.pFindTypeByName(name);
    CXError error;
    return type ? pNewComponentTypeInstance(pComponentTypeClass(*type), &error) : nullptr;
  }
  // The accessor of the member through a slot holding the instance.
  int32_t nAccess(CInstance* instance, const char16_t* name, IVariable** out, CXError* error) {
    CStackEntry held{};
    held.SetEmpty();
    held.SetObject(instance);
    const int32_t answer = held.nGetMemberAccessor(name, 1, out, &h.context, error);
    // The slot's hold on the instance ends here, before the accessor is used, so what is handed
    // out has to work without the slot.
    held.Clear(&h.context);
    return answer;
  }

  CInterpreterHarness h;
  FakeComponent model{71};
  CLanguageDictionary dictionary;
  SOverloadEntry creator{};
  SOperationMemberRecord access{};
};

TEST_F(ComponentNamedMembersTest, ANameThatIsNoPropertyIsTheObjectsMember) {
  CInstance* record = pNew(u"Fiche");
  ASSERT_NE(record, nullptr);
  IVariable* town = nullptr;
  CXError error;
  ASSERT_EQ(nAccess(record, u"Town", &town, &error), 1) << error.nCode;
  ASSERT_NE(town, nullptr);
  CStackEntry value{};
  value.SetEmpty();
  // Reading the node ends in nReadTown, which supplies the text compared below.
  ASSERT_TRUE(town->bGetPropriete(&value, &h.context, &error, 0));
  CRefString text;
  ASSERT_EQ(value.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"Leeds");
  value.Clear(&h.context);
  // The node holds the only count on the binding, so releasing it must bring the count to 0 and
  // delete the binding.
  town->Release();
  EXPECT_EQ(gBindings, 0) << "the node gave its binding back";

  IVariable* phone = nullptr;
  CXError refused;
  // A failed access leaves the output null and keeps the entry's own code instead of replacing it
  // with a general one.
  EXPECT_EQ(nAccess(record, u"Phone", &phone, &refused), 0);
  EXPECT_EQ(phone, nullptr);
  EXPECT_EQ(refused.nCode, int32_t(kRefusedCode)) << "the entry's failure is the access's error";
  CInstance::Release(record, 0, nullptr, nullptr);
}

TEST_F(ComponentNamedMembersTest, ATypeWithoutMemberAccessKeepsThePropertyError) {
  CInstance* plain = pNew(u"Simple");
  ASSERT_NE(plain, nullptr);
  IVariable* member = nullptr;
  CXError error;
  EXPECT_EQ(nAccess(plain, u"Town", &member, &error), 0);
  EXPECT_EQ(member, nullptr);
  EXPECT_TRUE(error.bIsError());
  // This type declares no access entry, so the code that nMember reports must not appear. Only the
  // presence of some other error is required.
  EXPECT_NE(error.nCode, int32_t(kRefusedCode));
  CInstance::Release(plain, 0, nullptr, nullptr);
}

// A parameter of the component's type that has no objects of the
// machine's takes an item the component handed out as the word of its
// binding, whether the slot holds the item's node or refers to it; any
// other slot gives a null word. The run-time choice of a syntax takes the
// item for that type alone.
TEST_F(ComponentNamedMembersTest, ATypeWithoutObjectsTakesTheItemsBinding) {
  CNoComponents components;
  CComponentElementTable table(components, &dictionary, 0);
  h.context.m_pElementTable = &table;
  // The low word is 111 (0x6f) and the high word is the 1-based place in the descriptor list: 3 is
  // Rubrique, which has no creator, and 1 is Fiche.
  constexpr uint32_t kItemCode = 0x3006f, kRecordCode = 0x1006f;
  CInstance* record = pNew(u"Fiche");
  ASSERT_NE(record, nullptr);
  IVariable* town = nullptr;
  CXError error;
  ASSERT_EQ(nAccess(record, u"Town", &town, &error), 1);
  // This is the address of the node's binding word and not the binding itself, so it takes one
  // more step to reach the binding.
  IDatabaseItemFace* const* word = ppItemNodeBinding(town);
  ASSERT_NE(word, nullptr);
  IDatabaseItemFace* binding = *word;
  CStackEntry held{}, referred{}, number{};
  // Both slots carry the same node pointer in raw form and are not cleared later, so the single
  // release of the node below is enough.
  held.SetRaw(kSlotValueObject, &town, sizeof town, 0);
  referred.SetRaw(kSlotVariableRef, &town, sizeof town, 0);
  number.SetInt32(4);
  for (const CStackEntry* slot : {&held, &referred}) {
    void* argument = nullptr;
    ASSERT_TRUE(bComponentTypeArgument(&h.context, 71, kItemCode, *slot, &argument, &error));
    ASSERT_NE(argument, nullptr);
    EXPECT_EQ(*static_cast<IDatabaseItemFace**>(argument), binding);
    EXPECT_EQ(h.context.nMatchBuiltinParameter(kItemCode, 71, *slot), kMatchExact);
    // The item came from a Fiche object but is not one, so a parameter of that type refuses it.
    EXPECT_EQ(h.context.nMatchBuiltinParameter(kRecordCode, 71, *slot), kMatchRefused);
  }
  void* none = nullptr;
  // A slot holding a number still succeeds: the argument is a valid address whose word is null, so
  // the routine called can always read through it.
  ASSERT_TRUE(bComponentTypeArgument(&h.context, 71, kItemCode, number, &none, &error));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(*static_cast<void**>(none), nullptr);
  EXPECT_EQ(h.context.nMatchBuiltinParameter(kItemCode, 71, number), kMatchRefused);
  EXPECT_EQ(ppItemNodeBinding(nullptr), nullptr);
  town->Release();
  EXPECT_EQ(gBindings, 0);
  CInstance::Release(record, 0, nullptr, nullptr);
  // The element table is a local, so the context must let go of it before the test returns.
  h.context.m_pElementTable = nullptr;
}

}  // namespace
