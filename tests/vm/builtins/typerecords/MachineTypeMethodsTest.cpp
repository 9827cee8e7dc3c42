// The methods of the machine's own object types called by name on a
// declared variable, as compiled code calls a method of an object: a call
// table entry by name on the object on top of the stack. A "MembreVariant"
// gives its collections of sub-members, which share its count; an "API"
// gives its parameter list, which shares the description's count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/CodeNameTexts.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/builtins/tables/MachineComponent.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

using namespace builtincalls;
using namespace machinecomponent;

// Words of a call-table entry: its flags and, in the 10-word form, the name.
constexpr uint32_t kOnObject = 0x80000000, kByName = 0x40000000, kWithResult = 0x10000000;
constexpr size_t kEntryWords = 10, kNameWord = 4;

std::string Declare(int i) { return "OP_VARIABLE b:1 w:" + std::to_string(i) + "\n"; }
std::string ReleaseLocal(int i) { return "OP_RELEASE_LOCAL " + std::to_string(i) + "\n"; }
std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
// Writes the text into the member of that name of local 0's tree.
std::string WriteMember(const std::string& name, const std::string& text) {
  return Text(text) + "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"" + name + "\" d:0\nOP_ASSIGN_REF\n";
}
// The call of entry 0 on a local: the result slot, the arguments and their
// count, then the object on top.
std::string CallOnLocal(const std::string& arguments = "", int n = 0, int local = 0) {
  return "OP_PUSH_EMPTY\n" + arguments + "OP_PUSH_INT32 " + std::to_string(n) + "\nOP_PUSH_LOCAL " +
         std::to_string(local) + "\nOP_CALL_TABLE_10 d:0 d:0\n";
}
// The library's call of a method by name on a reference to a local.
constexpr uint32_t kCallByName = 0;
constexpr int kMethodSyntax = 2;
std::string CallByNameOnLocal(int local, const std::string& name, const std::string& arguments = "", int n = 0) {
  return CallCode("OP_REF_LOCAL " + std::to_string(local) + "\n" + Text(name) + arguments, 2 + n, kCallByName,
                  kMethodSyntax) +
         "\n";
}

class MachineTypeMethods : public CBuiltinCallTest {
 protected:
  // bWithNames: the machine's types are registered with their names and
  // members, else quietly (the members are built when first needed).
  explicit MachineTypeMethods(bool bWithNames = true) : m_bWithNames(bWithNames) {}
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    InstallVariantNodeHost();
    ASSERT_TRUE(dictionary.bRegisterComponent(loader.machine, m_bWithNames, nullptr));
    const CValueType* type = dictionary.pFindOrCreateType(u"+:000:9:VM:MembreVariant");
    ASSERT_NE(type, nullptr);
    h.AddTypedLocal(*type);
  }
  // Runs the code with entry 0 naming the method on the object on top.
  bool bRunWithEntry(const char16_t* pszMethod, uint32_t nFlags, const std::string& code) {
    table.assign(kEntryWords, 0);
    table[0] = kByName | kOnObject | nFlags;
    table[kNameWord] = codenames::nAddress(pszMethod);
    ReleaseResult();
    h.Load(Returning(code), 600);
    h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
    h.block.texts[1] = codenames::Range();
    h.block.nCallTableSize = uint32_t(table.size() * 4);
    return h.bRun();
  }
  CVariantMember* pRoot() { return pVariantHost()->pNodeOfInstance(pCellInstance(h.pLocalStorage(0))); }

  CMachineLoader loader;
  CLanguageDictionary dictionary;
  std::vector<uint32_t> table;
  bool m_bWithNames;
};

// Each method, by any of its names and in any case, gives the member itself
// as the collection of its sub-members (the variable's own instance),
// whose counts go back with the result and the variable.
TEST_F(MachineTypeMethods, AVariantMemberGivesItsSubMembers) {
  for (const char16_t* name : {u"Members", u"Items", u"membres", u"ÉLÉMENTS", u"items"}) {
    SCOPED_TRACE(std::string(name, name + 3));
    ASSERT_TRUE(bRunWithEntry(name, kWithResult, Declare(0) + WriteMember("City", "Lyon") + CallOnLocal()))
        << gRaised.nCode;
    CVariantMember* root = pRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->nChildCount(), 1);
    EXPECT_EQ(pVariantHost()->pNodeOfInstance(pEntryInstance(h.result)), root) << "the collection is the member";
    EXPECT_EQ(pEntryInstance(h.result), pCellInstance(h.pLocalStorage(0))) << "it shares the member's count";
    root->AddRef();
    ReleaseResult();
    ASSERT_TRUE(bRunWithEntry(name, 0, ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(root->Release(), 0) << "every count was given back";
  }
}

// A call that asks no result leaves nothing of the method on the stack.
TEST_F(MachineTypeMethods, ACallWithoutResultLeavesTheStackAsItWas) {
  // The value pushed before the call is the next one below the top after it.
  const std::string code = Declare(0) + "OP_PUSH_INT32 2\n" + CallOnLocal() + "OP_PUSH_INT32 5\nOP_ADD_INT";
  ASSERT_TRUE(bRunWithEntry(u"Members", 0, code)) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  CVariantMember* root = pRoot();
  ASSERT_NE(root, nullptr);
  root->AddRef();
  ASSERT_TRUE(bRunWithEntry(u"Members", 0, ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(root->Release(), 0);
}

// Calls that cannot be made are raised with their error.
TEST_F(MachineTypeMethods, CallsThatCannotBeMadeAreRaised) {
  const struct {
    const char* label;
    const char16_t* name;
    std::string code;
    uint32_t error;
  } cases[] = {
      {"an argument given", u"Items", Declare(0) + CallOnLocal("OP_PUSH_INT32 1\n", 1), kErrNoOverloadFits},
      {"a name the type has not", u"Nowhere", Declare(0) + CallOnLocal(), kErrProcedureNotFound},
      {"a property name", u"Count", Declare(0) + CallOnLocal(), kErrProcedureNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(bRunWithEntry(c.name, kWithResult, c.code));
    EXPECT_EQ(gRaised.nCode, c.error);
    ASSERT_TRUE(bRunWithEntry(c.name, 0, ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  }
}

// The library's call of a method by name on a value finds the machine
// type's methods too: the result is the member, every count goes back, and
// an argument given is refused.
TEST_F(MachineTypeMethods, AMethodCalledOnAValueByNameIsFound) {
  const std::string value = "OP_REF_LOCAL 0\n" + Text("Items");
  ASSERT_TRUE(bRunReturning(Declare(0) + CallCode(value, 2, kCallByName, kMethodSyntax))) << gRaised.nCode;
  CVariantMember* root = pRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(pVariantHost()->pNodeOfInstance(pEntryInstance(h.result)), root);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_FALSE(bRunReturning(CallCode(value + "\nOP_PUSH_INT32 1", 3, kCallByName, kMethodSyntax)));
  EXPECT_EQ(gRaised.nCode, kErrNoOverloadFits);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  root->AddRef();
  ReleaseResult();
  ASSERT_TRUE(bRunWithEntry(u"Items", 0, ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(root->Release(), 0) << "every count was given back";
}

// A declared "API" (local 1) and the parameter list its method gives.
class ApiParametersMethod : public MachineTypeMethods {
 protected:
  void SetUp() override {
    MachineTypeMethods::SetUp();
    const CValueType* type = dictionary.pFindTypeByName(u"API");
    ASSERT_NE(type, nullptr);
    h.AddTypedLocal(*type);
  }
  // The description the local holds (no count kept).
  CApiDescription* pDescription() {
    IInstanceImplementation* implementation = pCellInstance(h.pLocalStorage(1))->pImplementation();
    IElement* element = implementation ? implementation->pElement() : nullptr;
    CApiDescription* description = CApiDescription::pFromElement(element);
    if (element) element->Release();
    return description;
  }
  // The list object the result holds, or null.
  CApiParameterListObject* pResultList() {
    return CApiParameterListObject::pFromElement(CVmTypeInstance::pElementOfSlot(h.result));
  }
};

// Both roads, by each name, give the list of the variable's description as
// an object that holds one count of the description. Its members are the
// list's: what is added through it is the description's, its count and
// items are the description's; with the result released the count is back.
TEST_F(ApiParametersMethod, BothRoadsGiveTheDescriptionsParameterList) {
  const struct {
    const char* label;
    const char16_t* name;
    const char* text;  // the name the call by value gives (Latin-1), or null
  } cases[] = {
      {"call table, English", u"Parameters", nullptr}, {"call table, French", u"Paramètres", nullptr},
      {"call table, other case", u"PARAMÈTRES", nullptr}, {"by value, English", u"Parameters", "Parameters"},
      {"by value, French", u"paramètres", "PARAM\xc8TRES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string call = c.text ? CallByNameOnLocal(1, c.text) : CallOnLocal("", 0, 1);
    ASSERT_TRUE(bRunWithEntry(c.name, kWithResult, Declare(1) + call)) << gRaised.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    CApiDescription* description = pDescription();
    ASSERT_NE(description, nullptr);
    CApiParameterListObject* list = pResultList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(&list->Description(), description);
    EXPECT_EQ(&list->List(), &description->Parameters());
    EXPECT_EQ(description->nRefCount(), 2) << "the variable's and the result's";

    EXPECT_EQ(list->List().nCount(), 0);
    IElement* third = list->List().pCollection()->pElementAt(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(description->Parameters().nCount(), 3) << "the item asked past the end grew the list";
    EXPECT_EQ(third, static_cast<IElement*>(description->Parameters().pAt(2)));
    third->Release();
    int32_t index = -1;
    EXPECT_EQ(list->List().nAppendNew(&index), kApiDone);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(description->Parameters().nCount(), 4);

    ReleaseResult();
    EXPECT_EQ(description->nRefCount(), 1) << "the result gave its count back";
    description->AddRef();
    ASSERT_TRUE(bRunWithEntry(c.name, 0, ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(description->Release(), 0) << "every count was given back";
  }
}

// The list keeps its description alive after the variable is gone, and
// the description goes with the list's last count.
TEST_F(ApiParametersMethod, TheListOutlivesTheVariable) {
  for (const bool byValue : {false, true}) {
    SCOPED_TRACE(byValue ? "by value" : "call table");
    const std::string call = byValue ? CallByNameOnLocal(1, "Parameters") : CallOnLocal("", 0, 1);
    ASSERT_TRUE(bRunWithEntry(u"Parameters", kWithResult, Declare(1) + call + ReleaseLocal(1))) << gRaised.nCode;
    CApiParameterListObject* list = pResultList();
    ASSERT_NE(list, nullptr);
    CApiDescription& description = list->Description();
    EXPECT_EQ(description.nRefCount(), 1) << "the result's count alone";
    IElement* first = list->List().pCollection()->pElementAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->List().nCount(), 1);
    first->Release();
    description.AddRef();
    ReleaseResult();
    EXPECT_EQ(description.Release(), 0) << "the list's count was the description's last";
  }
}

// The method takes no argument on either road; the stack is left as it was.
TEST_F(ApiParametersMethod, AnArgumentIsRefused) {
  const std::string argument = "OP_PUSH_INT32 1\n";
  for (const std::string& call : {CallOnLocal(argument, 1, 1), CallByNameOnLocal(1, "Parameters", argument, 1)}) {
    EXPECT_FALSE(bRunWithEntry(u"Parameters", kWithResult, Declare(1) + call));
    EXPECT_EQ(gRaised.nCode, kErrNoOverloadFits);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    CApiDescription* description = pDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->nRefCount(), 1);
    description->AddRef();
    ASSERT_TRUE(bRunWithEntry(u"Parameters", 0, ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(description->Release(), 0);
  }
}

// A host that cannot make the instance standing for a node; its other
// services are the installed host's.
class CRefusingNodeHost final : public IVariantHost {
 public:
  explicit CRefusingNodeHost(IVariantHost& installed) noexcept : m_installed(installed) {}
  CInstance* pInstanceForNode(CVariantMember&, CExecContext*, CXError* pError) noexcept override {
    SetVmError(pError, kErrCannotAdopt);
    return nullptr;
  }
  IElement* pFindMember(const CTypedValue& value, std::u16string_view name, bool* pbHasMembers,
                        CExecContext* pContext, CXError* pError) noexcept override {
    return m_installed.pFindMember(value, name, pbHasMembers, pContext, pError);
  }
  CVariantMember* pNodeOfInstance(CInstance* pInstance) noexcept override {
    return m_installed.pNodeOfInstance(pInstance);
  }

 private:
  IVariantHost& m_installed;
};

// A collection that no instance can stand for fails the call on both roads
// with the host's error, and every count goes back.
TEST_F(MachineTypeMethods, ACollectionThatCannotBeHeldFailsTheCall) {
  IVariantHost* installed = pVariantHost();
  CRefusingNodeHost refusing(*installed);
  for (const bool byValue : {false, true}) {
    SCOPED_TRACE(byValue ? "by value" : "call table");
    ASSERT_TRUE(bRunWithEntry(u"Items", 0, Declare(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    CVariantMember* root = pRoot();
    ASSERT_NE(root, nullptr);
    root->AddRef();
    SetVariantHost(&refusing);
    const bool bDone =
        bRunWithEntry(u"Items", kWithResult, byValue ? CallByNameOnLocal(0, "Items") : CallOnLocal());
    SetVariantHost(installed);
    EXPECT_FALSE(bDone);
    EXPECT_EQ(gRaised.nCode, kErrCannotAdopt);
    ASSERT_TRUE(bRunWithEntry(u"Items", 0, ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(root->Release(), 0) << "every count was given back";
  }
}

// The machine's types registered quietly, whose members are built when
// first needed; the element table names the dictionary. Local 1 is an "API".
class QuietlyRegisteredMethods : public MachineTypeMethods {
 protected:
  QuietlyRegisteredMethods() : MachineTypeMethods(false), typed(elements, &dictionary, 0) {}
  void SetUp() override {
    MachineTypeMethods::SetUp();
    const CValueType* api = dictionary.pFindOrCreateType(u"+:000:3:VM:API");
    ASSERT_NE(api, nullptr);
    h.AddTypedLocal(*api);
    h.context.m_pElementTable = &typed;
  }
  void TearDown() override {
    h.context.m_pElementTable = &this->CBuiltinCallTest::table;
    MachineTypeMethods::TearDown();
  }
  CComponentType* pType(const char16_t* descriptor) {
    const CValueType* type = dictionary.pFindOrCreateType(descriptor);
    return type ? pComponentTypeOf(*type) : nullptr;
  }
  CComponentElementTable typed;
};

// The first method call on each road comes before the type's members are
// built: the look-up builds them and finds the method.
TEST_F(QuietlyRegisteredMethods, TheFirstMethodCallBuildsTheMembers) {
  CComponentType* member = pType(u"+:000:9:VM:MembreVariant");
  CComponentType* api = pType(u"+:000:3:VM:API");
  ASSERT_TRUE(member && api);
  EXPECT_FALSE(member->membersBuilt);
  ASSERT_TRUE(bRunWithEntry(u"items", kWithResult, Declare(0) + CallOnLocal())) << gRaised.nCode;
  EXPECT_TRUE(member->membersBuilt);
  EXPECT_EQ(pEntryInstance(h.result), pCellInstance(h.pLocalStorage(0)));
  ReleaseResult();
  EXPECT_FALSE(api->membersBuilt);
  ASSERT_TRUE(bRunWithEntry(u"items", kWithResult, Declare(1) + CallByNameOnLocal(1, "PARAM\xc8TRES")))
      << gRaised.nCode;
  EXPECT_TRUE(api->membersBuilt);
  EXPECT_NE(CApiParameterListObject::pFromElement(CVmTypeInstance::pElementOfSlot(h.result)), nullptr);
  ReleaseResult();
  ASSERT_TRUE(bRunWithEntry(u"items", 0, ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
}

}  // namespace
