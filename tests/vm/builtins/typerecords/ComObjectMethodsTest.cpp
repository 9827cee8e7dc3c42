// The method forms of element 238 on a declared "COMObjet", called by the
// native-class instruction as methods of the variable's instance: another
// interface of the object in a new "COMObjet", or the null object, with
// the errors of a missing interface, a bad identifier and a refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/builtins/tables/MachineComponent.h"
#include "tests/vm/variables/signals/FakeComInterface.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/calls/ComObjects.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/VmComObject.h"

namespace {

using namespace builtincalls;
using namespace comdoubles;
using namespace machinecomponent;

constexpr uint32_t kCreate = 220;
constexpr int kQuerySyntax = 1, kNullSyntax = 2;
constexpr const char* kClass = "12345678-9abc-def0-0123-456789abcdef";
constexpr const char* kAnswered = "00000000-0000-0000-0000-000000000001";
constexpr const char* kRefused = "00000000000000000000000000000002";
constexpr const char* kAnsweredWithout = "00000000000000000000000000000003";

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Declare(int i) { return "OP_VARIABLE b:1 w:" + std::to_string(i) + "\n"; }
std::string StoreLocal(int i) { return "OP_VARIABLE b:4 w:" + std::to_string(i) + "\n"; }
std::string ReleaseLocal(int i) { return "OP_RELEASE_LOCAL " + std::to_string(i) + "\n"; }

// Element 238 called by the native-class instruction (sub-operation 7) as
// a method of the object of local 0, whose slot lies below the call's
// slots: the object slot and the arguments after it (the count says how
// many). The result takes the place of the slot below them and stays.
std::string Method(int nSyntax, const std::string& arguments, int nSlots) {
  return "OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 0\n" + arguments + "OP_PUSH_INT32 " + std::to_string(nSlots) +
         "\nOP_NATIVE_CLASS b:7 d:0 d:0 b:0 w:238 b:" + std::to_string(nSyntax) + " d:2";
}

// The same as a method of the current object (sub-operation 5), made the
// object of local 0; the result takes the place of the slot pushed first.
std::string MethodOnCurrentObject(int nSyntax, const std::string& arguments, int nSlots) {
  return "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_INT32 0\nOP_PUSH_LOCAL 0\n" + arguments + "OP_PUSH_INT32 " +
         std::to_string(nSlots) + "\nOP_NATIVE_CLASS b:5 d:0 d:0 b:0 w:238 b:" + std::to_string(nSyntax) + " d:2";
}

CFakeInterface* gpFirst = nullptr;
CFakeInterface* gpSecond = nullptr;
KGuid gAnswered{};
KGuid gAnsweredWithout{};

int32_t Start() noexcept { return kComOk; }
int32_t CreateInstance(const KGuid&, uint32_t, const KGuid&, void** ppInterface) noexcept {
  ++gpFirst->nRefs;
  *ppInterface = gpFirst;
  return kComOk;
}
const SComCalls kObjectSystem{Start, CreateInstance};

// The first interface gives the second for one identifier, and success
// with no interface for another.
const SFakeTable kAnsweringTable{
    {[](SComInterface*, const KGuid* pId, void** ppOut) {
       if (std::memcmp(pId, &gAnsweredWithout, sizeof gAnsweredWithout) == 0) {
         *ppOut = nullptr;
         return int32_t(kComOk);
       }
       if (std::memcmp(pId, &gAnswered, sizeof gAnswered) != 0) {
         *ppOut = nullptr;
         return kNoInterface;
       }
       ++gpSecond->nRefs;
       *ppOut = gpSecond;
       return int32_t(kComOk);
     },
     kFakeTable.common.pfnAddRef, kFakeTable.common.pfnRelease},
    kFakeTable.pfnAdd,
    kFakeTable.pfnWeighted,
};

class ComObjectMethods : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    ASSERT_TRUE(dictionary.bRegisterComponent(loader.machine, true, nullptr));
    first.pTable = &kAnsweringTable.common;
    gpFirst = &first;
    gpSecond = &second;
    CXError error;
    ASSERT_TRUE(bReadComIdentifier(u"00000000000000000000000000000001", &gAnswered, &error));
    ASSERT_TRUE(bReadComIdentifier(u"00000000000000000000000000000003", &gAnsweredWithout, &error));
    SetComCalls(&kObjectSystem);
    ResetComInitialisation();
    const CValueType* com = dictionary.pFindTypeByName(u"COMObjet");
    const CValueType* guid = dictionary.pFindTypeByName(u"GUID");
    ASSERT_TRUE(com && guid);
    h.AddTypedLocal(*com);
    h.AddTypedLocal(*guid);
  }
  void TearDown() override {
    ReleaseResult();
    EXPECT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(first.nRefs, 0) << "every reference of the first interface was given back";
    EXPECT_EQ(second.nRefs, 0) << "every reference of the second interface was given back";
    EXPECT_FALSE(first.bRevived || second.bRevived);
    SetComCalls(nullptr);
    ResetComInitialisation();
    gpFirst = gpSecond = nullptr;
    CBuiltinCallTest::TearDown();
  }
  // Local 0 holds a new object's first interface.
  static std::string Created() { return CallCode(Text(kClass) + Text(kAnswered), 2, kCreate, 0) + "\n" + StoreLocal(0); }
  const CComObjectInstance* pResultObject() const {
    return CComObjectInstance::pFromElement(CVmTypeInstance::pElementOfSlot(h.result));
  }
  // The null object reference in the result slot, not the object's slot.
  void ExpectNullObject() const {
    EXPECT_EQ(h.result.nKind(), kSlotInstanceReference);
    EXPECT_EQ(h.result.pPointer(), nullptr);
    EXPECT_EQ(pResultObject(), nullptr);
  }

  CMachineLoader loader;
  CLanguageDictionary dictionary;
  CFakeInterface first, second;
};

// The object's interface gives another for the identifier: the result owns
// it, the variable keeps its own, and each reference goes back with them.
// The native-class instruction, on an object slot or on the current
// object, and the function call by number take the same road.
TEST_F(ComObjectMethods, AnotherInterfaceComesInANewObject) {
  const struct {
    const char* name;
    std::string call;
  } cases[] = {
      {"native-class instruction", Method(kQuerySyntax, Text(kAnswered), 2)},
      {"method of the current object", MethodOnCurrentObject(kQuerySyntax, Text(kAnswered), 2)},
      {"function call", CallCode("OP_PUSH_LOCAL 0\n" + Text(kAnswered), 2, 238, kQuerySyntax)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(bRunReturning(Declare(0) + Created() + c.call)) << gRaised.nCode;
    EXPECT_EQ(h.context.m_clError2.nLevel, kLevelNone) << h.context.m_clError2.nCode;
    const CComObjectInstance* made = pResultObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->pInterface(), &second);
    EXPECT_TRUE(made->bOwns());
    EXPECT_EQ(second.nRefs, 1);
    EXPECT_EQ(first.nRefs, 1) << "the variable's object keeps its interface";
    ReleaseResult();
    EXPECT_EQ(second.nRefs, 0) << "the new object gave its interface back";
    ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  }
}

// What the method refuses: the null object as its result, the error left
// non-fatal for the program to read, nothing counted.
TEST_F(ComObjectMethods, RefusalsGiveTheNullObject) {
  const struct {
    const char* name;
    bool bCreate;
    std::string id;
    int32_t nError;
  } cases[] = {
      {"no interface", false, kAnswered, kErrNoInterfacePointer},
      {"not 32 digits", true, "0000000000000000000000000000001", kErrNotAGuid},
      {"braces", true, "{00000000000000000000000000000001}", kErrNotAGuid},
      {"the interface refuses", true, kRefused, kErrCreateInstanceFailed},
      {"the interface answers success with none", true, kAnsweredWithout, kErrCreateInstanceFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.context.m_clError2.Reset();
    ASSERT_TRUE(bRunReturning(Declare(0) + (c.bCreate ? Created() : "") + Method(kQuerySyntax, Text(c.id), 2)))
        << gRaised.nCode;
    EXPECT_EQ(h.context.m_clError2.nCode, c.nError);
    ExpectNullObject();
    EXPECT_EQ(second.nRefs, 0);
    EXPECT_EQ(first.nRefs, c.bCreate ? 1 : 0);
    ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  }
}

// The form with a "GUID" gives the null object and reports nothing.
TEST_F(ComObjectMethods, TheGuidFormGivesTheNullObject) {
  h.context.m_clError2.Reset();
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + Created() + Method(kNullSyntax, "OP_PUSH_LOCAL 1\n", 2)))
      << gRaised.nCode;
  EXPECT_EQ(h.context.m_clError2.nLevel, kLevelNone);
  ExpectNullObject();
  EXPECT_EQ(first.nRefs, 1);
}

// Calls the method road refuses are raised, with nothing counted.
TEST_F(ComObjectMethods, CallsThatCannotBeMadeAreRaised) {
  const struct {
    const char* name;
    std::string code;
    int32_t nError;
  } cases[] = {
      {"the identifier missing", Created() + Method(kQuerySyntax, "", 1), kErrNoOverloadFits},
      {"an argument too many", Created() + Method(kQuerySyntax, Text(kAnswered) + Text(kAnswered), 3),
       kErrNoOverloadFits},
      {"a variable holding no object", Created() + ReleaseLocal(0) + Method(kQuerySyntax, Text(kAnswered), 2),
       3301},
      {"a syntax that is no method", Created() + Method(0, Text(kAnswered), 2), 5005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CInterpreterHarness run;
    run.AddTypedLocal(*dictionary.pFindTypeByName(u"COMObjet"));
    run.context.m_pElementTable = &table;
    run.Load(Returning(Declare(0) + c.code), 600);
    gRaised = SRaised{};
    EXPECT_FALSE(run.bRun());
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(second.nRefs, 0);
    if (run.result.m_nOwns) run.result.Clear(&run.context);
    run.Load(Returning(ReleaseLocal(0) + "OP_PUSH_INT32 5"), 600);
    EXPECT_TRUE(run.bRun());
    run.context.m_pElementTable = nullptr;
    EXPECT_EQ(first.nRefs, 0) << "the object went with the variable";
  }
}

}  // namespace
