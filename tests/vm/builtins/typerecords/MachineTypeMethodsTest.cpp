// The methods of the machine's own object types called by name on a
// declared variable, as compiled code calls a method of an object: a call
// table entry by name on the object on top of the stack. A "MembreVariant"
// gives its collections of sub-members, which share its count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/builtins/tables/MachineComponent.h"
#include "vm/Source/ElementCallErrors.h"
#include "vm/Source/ProcedureCalls.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/variables/model/VariableErrors.h"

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
// The call of entry 0 on local 0: the result slot, the arguments and their
// count, then the object on top.
std::string CallOnLocal(const std::string& arguments = "", int n = 0) {
  return "OP_PUSH_EMPTY\n" + arguments + "OP_PUSH_INT32 " + std::to_string(n) +
         "\nOP_PUSH_LOCAL 0\nOP_CALL_TABLE_10 d:0 d:0\n";
}

class MachineTypeMethods : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    InstallVariantNodeHost();
    ASSERT_TRUE(dictionary.bRegisterComponent(loader.machine, true, nullptr));
    const CValueType* type = dictionary.pFindTypeByName(u"MembreVariant");
    ASSERT_NE(type, nullptr);
    h.AddTypedLocal(*type);
  }
  // Runs the code with entry 0 naming the method on the object on top.
  bool bRunWithEntry(const char16_t* pszMethod, uint32_t nFlags, const std::string& code) {
    table.assign(kEntryWords, 0);
    table[0] = kByName | kOnObject | nFlags;
    table[kNameWord] = uint32_t(reinterpret_cast<uintptr_t>(pszMethod));
    ReleaseResult();
    h.Load(Returning(code), 600);
    h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
    h.block.nCallTableSize = uint32_t(table.size() * 4);
    return h.bRun();
  }
  CVariantMember* pRoot() { return pVariantHost()->pNodeOfInstance(pCellInstance(h.pLocalStorage(0))); }

  CMachineLoader loader;
  CLanguageDictionary dictionary;
  std::vector<uint32_t> table;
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
  constexpr uint32_t kCallByName = 0;
  constexpr int kMethodSyntax = 2;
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

}  // namespace
