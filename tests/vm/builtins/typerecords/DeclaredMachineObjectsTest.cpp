// Variables declared with the machine's own object types: once the type
// records are registered, the declaration instruction gives each variable
// an instance of its type's class, which running code fills from the
// machine's functions and member access, shares by assignment and gives
// back when the variable's scope ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/builtins/tables/MachineComponent.h"
#include "tests/vm/variables/signals/FakeComInterface.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/native/calls/ComObjects.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/instances/InstanceSwap.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/Signal.h"
#include "vm/variables/signals/VmFrameSettings.h"
#include "vm/variables/signals/VmGuid.h"
#include "vm/variables/signals/VmTypeClasses.h"

namespace {

using namespace builtincalls;
using namespace comdoubles;
using namespace machinecomponent;

constexpr uint32_t kCreate = 220, kCallMethod = 221;
constexpr const char* kClass = "12345678-9abc-def0-0123-456789abcdef";
constexpr const char* kInterface = "00000000000000000000000000000001";

std::string Declare(int i) { return "OP_VARIABLE b:1 w:" + std::to_string(i) + "\n"; }
std::string StoreLocal(int i) { return "OP_VARIABLE b:4 w:" + std::to_string(i) + "\n"; }
std::string ReleaseLocal(int i) { return "OP_RELEASE_LOCAL " + std::to_string(i) + "\n"; }
std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Member(int i, const std::string& name) {
  return "OP_LOCAL_TO_CURRENT_OBJECT " + std::to_string(i) + "\nOP_MEMBER_BY_NAME_64 t:\"" + name + "\" d:0\n";
}

CFakeInterface* gpInterface = nullptr;
int32_t Start() noexcept { return kComOk; }
int32_t CreateInstance(const KGuid&, uint32_t, const KGuid&, void** ppInterface) noexcept {
  ++gpInterface->nRefs;
  *ppInterface = gpInterface;
  return kComOk;
}
const SComCalls kObjectSystem{Start, CreateInstance};

class DeclaredMachineObjects : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    InstallVariantNodeHost();
    ASSERT_TRUE(dictionary.bRegisterComponent(loader.machine, true, nullptr));
    gpInterface = &object;
    SetComCalls(&kObjectSystem);
    ResetComInitialisation();
  }
  void TearDown() override {
    SetComCalls(nullptr);
    ResetComInitialisation();
    gpInterface = nullptr;
    CBuiltinCallTest::TearDown();
  }
  const CValueType& Type(const char16_t* name) {
    const CValueType* type = dictionary.pFindTypeByName(name);
    EXPECT_NE(type, nullptr);
    return type ? *type : none;
  }
  CInstance* pHeld(uint32_t i) { return pCellInstance(h.pLocalStorage(i)); }
  static CComObjectInstance* pComObject(CInstance* instance) {
    IInstanceImplementation* implementation = instance ? instance->pImplementation() : nullptr;
    IElement* element = implementation ? implementation->pElement() : nullptr;
    CComObjectInstance* found = CComObjectInstance::pFromElement(element);
    if (element) element->Release();
    return found;
  }

  CMachineLoader loader;
  CLanguageDictionary dictionary;
  CValueType none;
  CFakeInterface object;
};

// Every machine type with a creator has a class named after it; the
// declaration gives an instance of it, which goes with its one count.
TEST_F(DeclaredMachineObjects, EachTypeWithACreatorHasAClass) {
  const struct {
    const char16_t* type;
    const char16_t* className;  // null: no class
  } cases[] = {
      {u"COMObjet", u"COMObjet"},       {u"GUID", u"GUID"},
      {u"Cadre", u"Cadre"},             {u"API", u"API"},
      {u"SignalManuel", u"SignalManuel"}, {u"AutomaticSignal", u"SignalAutomatique"},
      {u"MembreVariant", u"MembreVariant"}, {u"APIParamètre", u"APIParamètre"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type, c.type + 4));
    CClassDescription* cls = pVmTypeClass(Type(c.type));
    ASSERT_EQ(cls != nullptr, c.className != nullptr);
    if (!cls) continue;
    EXPECT_EQ(cls->Name(), c.className);
    EXPECT_EQ(cls->m_nOwnerComponent, 0);
    EXPECT_EQ(cls, pVmTypeClass(Type(c.type))) << "one class per type";
    CXError error;
    CInstance* instance = pNewVmTypeInstance(cls, nullptr, &error);
    ASSERT_NE(instance, nullptr) << error.nCode;
    EXPECT_EQ(instance->pDescription(), cls);
    IElement* wrapped = instance->pImplementation() ? instance->pImplementation()->pElement() : nullptr;
    ASSERT_NE(wrapped, nullptr) << "the instance wraps an object of the type";
    CInstance::Release(instance, 0, nullptr, nullptr);
    EXPECT_EQ(wrapped->Release(), 0) << "the instance held the object with one count";
  }
  CLanguageDictionary unregistered;
  const CValueType* seen = unregistered.pFindOrCreateType(u"+:000:1:VM:COMObjet");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(pVmTypeClass(*seen), nullptr) << "a type whose record was not registered has no class";
  EXPECT_EQ(pVmTypeClass(*dictionary.pFindOrCreateType(u"+:070:3:MODEL:Agenda")), nullptr);
}

// A declared "COMObjet" holds a null interface (calling it gives 1166);
// it takes the one element 220 makes, another variable shares it by
// assignment, and the end of their scope gives the interface back.
TEST_F(DeclaredMachineObjects, ComObjectTakesTheInterfaceFromTheCreationAndGivesItBack) {
  h.AddTypedLocal(Type(u"COMObjet"));
  h.AddTypedLocal(Type(u"COMObjet"));
  const std::string callNull = CallCode("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 3\n", 2, kCallMethod, 0) + "\nOP_POP\n";
  const std::string create = CallCode(Text(kClass) + Text(kInterface), 2, kCreate, 0) + "\n";
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + callNull + create + StoreLocal(0) + "OP_PUSH_LOCAL 0\n" +
                            StoreLocal(1) + "OP_PUSH_INT32 5"))
      << gRaised.nCode;
  EXPECT_EQ(h.context.m_clError2.nCode, kErrNoInterfacePointer) << "the declared object had no interface";
  CInstance* first = pHeld(0);
  CInstance* second = pHeld(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->pDescription()->Name(), u"COMObjet");
  ASSERT_NE(pComObject(first), nullptr);
  EXPECT_EQ(pComObject(first)->pInterface(), &object);
  EXPECT_EQ(pComObject(second)->pInterface(), &object);
  EXPECT_EQ(first, second) << "the second variable shares the first one's instance";
  EXPECT_EQ(object.nRefs, 1);

  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(pHeld(0), nullptr);
  EXPECT_EQ(object.nRefs, 0) << "the end of the scope gives every reference back";
  EXPECT_FALSE(object.bRevived);
}

// Preparing the variable again gives back the instance it held, and the
// interface with it, before its storage is built anew.
TEST_F(DeclaredMachineObjects, PreparingAgainGivesTheHeldObjectBack) {
  CVariable* variable = h.AddTypedLocal(Type(u"COMObjet"));
  const std::string create = CallCode(Text(kClass) + Text(kInterface), 2, kCreate, 0) + "\n";
  ASSERT_TRUE(bRunReturning(Declare(0) + create + StoreLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  ASSERT_EQ(object.nRefs, 1);
  CXError error;
  EXPECT_EQ(variable->bInitVariable(0x2, nullptr, &error), 1) << error.nCode;
  EXPECT_EQ(pHeld(0), nullptr);
  EXPECT_EQ(object.nRefs, 0) << "the instance went with its interface";
}

// A value no road makes an object of the type is refused, and what the
// variable holds stays.
TEST_F(DeclaredMachineObjects, AssignmentsTheTypesRefuse) {
  const struct {
    const char16_t* type;
    std::string value;
  } cases[] = {{u"COMObjet", "OP_PUSH_INT32 4\n"}, {u"GUID", Text("not an object")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type, c.type + 4));
    CInterpreterHarness run;
    run.AddTypedLocal(Type(c.type));
    run.Load(Returning(Declare(0) + c.value + StoreLocal(0) + "OP_PUSH_INT32 5"), 600);
    gRaised = SRaised{};
    EXPECT_FALSE(run.bRun());
    EXPECT_EQ(gRaised.nCode, int32_t(kErrAssignNotAccepted));
    CInstance* held = pCellInstance(run.pLocalStorage(0));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->pDescription(), pVmTypeClass(Type(c.type)));
    if (run.result.m_nOwns) run.result.Clear(&run.context);
  }
}

// A signal refuses to take another signal's content with its own error.
TEST_F(DeclaredMachineObjects, ASignalRefusesAnotherSignal) {
  CXError error;
  CInstance* signal = pNewVmTypeInstance(pVmTypeClass(Type(u"SignalManuel")), nullptr, &error);
  ASSERT_NE(signal, nullptr);
  CSignalInstance* other = CSignalInstance::pCreateManual(true);
  CStackEntry value{};
  other->PutInSlot(&value);
  other->Release();
  EXPECT_FALSE(signal->bSetPropriete(value, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, kErrSignalCopy);
  value.Clear(nullptr);
  CInstance::Release(signal, 0, nullptr, nullptr);
}

// The signal functions take a declared signal object: a wait answers
// whether it was set (an automatic signal resets itself when a wait takes
// it), a set and a reset change it for every later wait.
TEST_F(DeclaredMachineObjects, SignalObjectsAreWaitedOnSetAndReset) {
  enum { kWait = 74, kSet = 335, kReset = 336 };
  enum { kWaitObjectTimeout = 3, kSetObject = 2, kResetObject = 1 };
  const std::string wait0 = CallCode("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 0\n", 2, kWait, kWaitObjectTimeout);
  const std::string set = CallCode("OP_PUSH_LOCAL 0\n", 1, kSet, kSetObject) + "\nOP_POP\n";
  const std::string reset = CallCode("OP_PUSH_LOCAL 0\n", 1, kReset, kResetObject) + "\nOP_POP\n";
  const struct {
    const char16_t* type;
    std::string before;  // what runs before the wait
    bool signalled;
  } cases[] = {
      {u"SignalManuel", "", false},               // a new signal starts cleared
      {u"SignalManuel", set, true},
      {u"SignalManuel", set + wait0 + "\nOP_POP\n", true},  // a manual signal stays set
      {u"SignalManuel", set + reset, false},
      {u"SignalAutomatique", set, true},
      {u"SignalAutomatique", set + wait0 + "\nOP_POP\n", false},  // the first wait took it
      {u"SignalAutomatique", set + reset, false},
  };
  for (const auto& c : cases) {
    CInterpreterHarness run;
    run.context.m_pElementTable = &table;
    run.AddTypedLocal(Type(c.type));
    run.Load(Returning(Declare(0) + c.before + wait0), 600);
    gRaised = SRaised{};
    ASSERT_TRUE(run.bRun()) << gRaised.nCode;
    EXPECT_EQ(run.result.nKind(), kTypeBoolean);
    EXPECT_EQ(run.result.Get<int32_t>() != 0, c.signalled) << c.before;
    run.Load(Returning(ReleaseLocal(0) + "OP_PUSH_INT32 0"), 600);
    ASSERT_TRUE(run.bRun());
    run.context.m_pElementTable = nullptr;
  }
}

// The time limits a wait on a signal object takes, from -1 (no limit, also
// without the argument) up: a set signal is taken at once, a cleared one
// makes a limited wait answer false when the limit is over.
TEST_F(DeclaredMachineObjects, ASignalObjectWaitTakesEveryTimeLimitFromMinusOne) {
  enum { kWait = 74, kSet = 335, kWaitObject = 2, kWaitObjectTimeout = 3, kSetObject = 2 };
  const std::string set = CallCode("OP_PUSH_LOCAL 0\n", 1, kSet, kSetObject) + "\nOP_POP\n";
  const auto waitFor = [](int32_t limit) {
    return CallCode("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 " + std::to_string(limit) + "\n", 2, kWait, kWaitObjectTimeout);
  };
  const struct {
    std::string before;
    std::string wait;
    bool signalled;
  } cases[] = {
      {set, CallCode("OP_PUSH_LOCAL 0\n", 1, kWait, kWaitObject), true},
      {set, waitFor(-1), true},
      {set, waitFor(0), true},
      {"", waitFor(0), false},
      {"", waitFor(20), false},
  };
  for (const auto& c : cases) {
    CInterpreterHarness run;
    run.context.m_pElementTable = &table;
    run.AddTypedLocal(Type(u"SignalManuel"));
    run.Load(Returning(Declare(0) + c.before + c.wait), 600);
    gRaised = SRaised{};
    ASSERT_TRUE(run.bRun()) << c.wait << " " << gRaised.nCode;
    EXPECT_EQ(run.result.nKind(), kTypeBoolean) << c.wait;
    EXPECT_EQ(run.result.Get<int32_t>() != 0, c.signalled) << c.wait;
    run.Load(Returning(ReleaseLocal(0) + "OP_PUSH_INT32 0"), 600);
    ASSERT_TRUE(run.bRun());
    run.context.m_pElementTable = nullptr;
  }
}

// Another object, or a plain value, is refused where a signal is expected;
// so is a time limit below -1.
TEST_F(DeclaredMachineObjects, ASignalFunctionRefusesWhatIsNoSignal) {
  h.AddTypedLocal(Type(u"COMObjet"));
  h.AddTypedLocal(Type(u"SignalManuel"));
  const struct {
    std::string call;
    int32_t error;
  } cases[] = {
      {CallCode("OP_PUSH_LOCAL 0\n", 1, 335, 2), int32_t(kErrBadArgument)},
      {CallCode("OP_PUSH_LOCAL 0\n", 1, 336, 1), int32_t(kErrBadArgument)},
      {CallCode("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 0\n", 2, 74, 3), int32_t(kErrBadArgument)},
      {CallCode("OP_PUSH_LOCAL 0\n", 1, 74, 2), int32_t(kErrBadArgument)},
      {CallCode("OP_PUSH_INT32 7\n", 1, 335, 2), int32_t(kErrBadArgument)},
      {CallCode("OP_PUSH_LOCAL 1\nOP_PUSH_INT32 -2\n", 2, 74, 3), 2920},
  };
  for (const auto& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(Declare(0) + Declare(1) + c.call + "\nOP_POP\nOP_PUSH_INT32 0")) << c.call;
    EXPECT_EQ(gRaised.nCode, c.error) << c.call;
    ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 0"));
  }
}

// A declared "API" variable is a description the native call uses: with
// no library named, the call reports the library it could not load (and
// not the missing interface of an automation object) and the program goes on.
TEST_F(DeclaredMachineObjects, ADeclaredDescriptionIsCalled) {
  constexpr uint32_t kDescribedCall = 90;
  constexpr uint32_t kDescription = 3;
  constexpr int32_t kLibraryNotLoaded = 2802;
  h.AddTypedLocal(Type(u"API"));
  const std::string call = CallCode("OP_PUSH_LOCAL 0\n", 1, kDescribedCall, kDescription) + "\nOP_POP\n";
  ASSERT_TRUE(bRunReturning(Declare(0) + call + ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(h.context.m_clError2.nCode, kLibraryNotLoaded);
}

// The syntax chosen at run time (number 255) for object arguments: a
// parameter of a machine type fits an object of that type only. With an
// "API" the described call is made (2802 for the library it could not
// load); an object of another type fits no syntax (1037), nor does any
// object when the element table cannot name the parameter's type.
TEST_F(DeclaredMachineObjects, ObjectParametersAreChosenAtRunTimeByTheirType) {
  constexpr uint32_t kDescribedCall = 90, kChosenAtRunTime = 255;
  constexpr uint32_t kLibraryNotLoaded = 2802;
  CComponentElementTable typed(elements, &dictionary, 0);
  h.AddTypedLocal(Type(u"API"));
  h.AddTypedLocal(Type(u"COMObjet"));
  gpInterface = nullptr;
  const struct {
    const char* label;
    std::string arguments;
    int n;
    uint32_t element;
    bool bTyped;  // the element table names the parameters' types
    bool bCalled;
    uint32_t error;  // raised (not called) or left non-fatal (called)
  } cases[] = {
      {"a description", "OP_PUSH_LOCAL 0\n", 1, kDescribedCall, true, true, kLibraryNotLoaded},
      {"a description and a further argument", "OP_PUSH_LOCAL 0\nOP_PUSH_INT32 3\n", 2, kDescribedCall, true,
       true, kLibraryNotLoaded},
      {"another object type", "OP_PUSH_LOCAL 1\n", 1, kDescribedCall, true, false, kErrNoOverloadFits},
      {"a plain value", "OP_PUSH_INT32 3\nOP_PUSH_INT32 3\n", 2, kCallMethod, true, false, kErrNoOverloadFits},
      {"an interface and a description", "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL 0\n", 2, kCallMethod, true, true, 1166},
      {"an interface and a method number", "OP_PUSH_LOCAL 1\nOP_PUSH_INT32 4\n", 2, kCallMethod, true, true, 1166},
      {"two descriptions", "OP_PUSH_LOCAL 0\nOP_PUSH_LOCAL 0\n", 2, kCallMethod, true, false, kErrNoOverloadFits},
      {"the types not named", "OP_PUSH_LOCAL 0\n", 1, kDescribedCall, false, false, kErrNoOverloadFits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    h.context.m_pElementTable = c.bTyped ? &typed : &table;
    gRaised = SRaised{};
    h.context.m_clError2.Reset();
    const std::string call = CallCode(c.arguments, c.n, c.element, int(kChosenAtRunTime)) + "\nOP_POP\n";
    EXPECT_EQ(bRunReturning(Declare(0) + Declare(1) + call + "OP_PUSH_INT32 5"), c.bCalled) << gRaised.nCode;
    EXPECT_EQ(c.bCalled ? h.context.m_clError2.nCode : gRaised.nCode, c.error);
    h.context.m_pElementTable = &table;
    ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 0")) << gRaised.nCode;
  }
}

// An object held as a value (a function's result) is chosen by its type
// too: a "COMObjet" just made fits the method call by number, which calls
// the interface's method 3 (its base 100 plus the argument), and no
// described call; its interface goes back with it.
TEST_F(DeclaredMachineObjects, AnObjectValueIsChosenAtRunTimeByItsType) {
  constexpr int kChosenAtRunTime = 255;
  constexpr uint32_t kDescribedCall = 90;
  CComponentElementTable typed(elements, &dictionary, 0);
  h.context.m_pElementTable = &typed;
  const std::string create = CallCode(Text(kClass) + Text(kInterface), 2, kCreate, 0) + "\n";
  ASSERT_TRUE(bRunReturning(CallCode(create + "OP_PUSH_INT32 3\nOP_PUSH_INT32 7\n", 3, kCallMethod, kChosenAtRunTime)))
      << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 107);
  ReleaseResult();
  EXPECT_EQ(object.nRefs, 0);
  EXPECT_FALSE(bRunReturning(CallCode(create, 1, kDescribedCall, kChosenAtRunTime)));
  EXPECT_EQ(gRaised.nCode, kErrNoOverloadFits);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  h.context.m_pElementTable = &table;
  EXPECT_EQ(object.nRefs, 0);
}

// A compiled procedure's parameter of one of the machine's types fits an
// object of that type only: an instance of the type's class or the object
// itself held as a value; an instance of another machine type and a plain
// value do not fit.
TEST_F(DeclaredMachineObjects, AProcedureParameterOfAMachineTypeFitsItsObjectsOnly) {
  const SProcedureParameter parameter{Type(u"API"), 111, 0};
  CXError error;
  CInstance* api = pNewVmTypeInstance(pVmTypeClass(Type(u"API")), &h.context, &error);
  CInstance* com = pNewVmTypeInstance(pVmTypeClass(Type(u"COMObjet")), &h.context, &error);
  CApiDescription* description = CApiDescription::pCreate();
  ASSERT_TRUE(api && com && description);
  enum EArgument { kApiInstance, kOtherInstance, kDescriptionValue, kInteger };
  const struct {
    const char* label;
    EArgument argument;
    int expected;
  } cases[] = {
      {"an instance of the type", kApiInstance, kMatchExact},
      {"an instance of another machine type", kOtherInstance, kMatchRefused},
      {"the object held as a value", kDescriptionValue, kMatchExact},
      {"an integer", kInteger, kMatchRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CStackEntry slot;
    slot.SetEmpty();
    if (c.argument == kApiInstance) SetClassInstance(&slot, api, nullptr);
    if (c.argument == kOtherInstance) SetClassInstance(&slot, com, nullptr);
    if (c.argument == kDescriptionValue) description->PutInSlot(&slot);
    if (c.argument == kInteger) slot.SetInt32(4);
    uint32_t distance = 1;
    EXPECT_EQ(h.context.nMatchProcedureParameter(parameter, slot, &distance), c.expected);
    EXPECT_EQ(distance, 0u);
    slot.Clear(&h.context);
  }
  CInstance::Release(api, 0, nullptr, &h.context);
  CInstance::Release(com, 0, nullptr, &h.context);
  EXPECT_EQ(description->Release(), 0);
}

// A declared "MembreVariant" is the root of a tree: a value assigned to it
// is its root's value, the members found by name on the variable build the
// tree, and the tree goes with the variable.
TEST_F(DeclaredMachineObjects, VariantMemberBuildsItsTree) {
  h.AddTypedLocal(Type(u"MembreVariant"));
  CVariable* tree = h.AddTypedLocal(Type(u"MembreVariant"));
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + "OP_PUSH_INT32 7\n" + StoreLocal(0) + "OP_PUSH_INT32 5"))
      << gRaised.nCode;
  CVariantMember* leaf = pVariantHost()->pNodeOfInstance(pHeld(0));
  ASSERT_NE(leaf, nullptr);
  CTypedValue value;
  leaf->GetValue(&value);
  int32_t n = 0;
  EXPECT_EQ(value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 7);

  CXError error;
  for (const char16_t* name : {u"Age", u"City", u"Age"}) {
    IVariable* member = tree->pFindMember(name, &h.context, &error);
    ASSERT_NE(member, nullptr) << error.nCode;
    CRefString written;
    written.nAssignWideZ(name);
    CStackEntry text{};
    text.SetString(written);
    EXPECT_TRUE(member->bSetPropriete(text, &h.context, &error, 0)) << error.nCode;
    text.Clear(&h.context);
    member->Release();
  }
  CVariantMember* root = pVariantHost()->pNodeOfInstance(pHeld(1));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->nChildCount(), 2) << "a name written again is the same member";
  EXPECT_EQ(root->pChild(0)->Name(), u"Age");
  EXPECT_EQ(root->pChild(1)->Name(), u"City");
  root->AddRef();
  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(root->Release(), 0) << "the variable gave its tree back";
}

// A member named on the variable made the current object is a member of
// its tree: written, then read back through the same road as the node's
// instance.
TEST_F(DeclaredMachineObjects, AMemberOfTheCurrentObjectIsAMemberOfTheTree) {
  h.AddTypedLocal(Type(u"MembreVariant"));
  const std::string write = Text("Lyon") + Member(0, "City") + "OP_ASSIGN_REF\n";
  ASSERT_TRUE(bRunReturning(Declare(0) + write + "OP_PUSH_EMPTY\n" + Member(0, "City") + "OP_DEREF"))
      << gRaised.nCode;
  CVariantMember* root = pVariantHost()->pNodeOfInstance(pHeld(0));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->nChildCount(), 1);
  EXPECT_EQ(root->pChild(0)->Name(), u"City");
  CTypedValue stored;
  root->pChild(0)->GetValue(&stored);
  const char16_t* text = nullptr;
  ASSERT_EQ(stored.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text ? text : u""), u"Lyon");
  EXPECT_EQ(pVariantHost()->pNodeOfInstance(pEntryInstance(h.result)), root->pChild(0)) << "the read gives the member";
}

// A member found on the current object is made the current object in turn
// (the access byte ':'), so a member of a member is a node two levels down.
TEST_F(DeclaredMachineObjects, AMemberOfAMemberIsANodeOfTheTree) {
  h.AddTypedLocal(Type(u"MembreVariant"));
  const std::string path = Member(0, "Town") + "0x3A\nOP_MEMBER_BY_NAME_64 t:\"Name\" d:0\n";
  const std::string write = Text("Lyon") + path + "OP_ASSIGN_REF\n";
  ASSERT_TRUE(bRunReturning(Declare(0) + write + "OP_PUSH_EMPTY\n" + path + "OP_DEREF")) << gRaised.nCode;
  CVariantMember* root = pVariantHost()->pNodeOfInstance(pHeld(0));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->nChildCount(), 1);
  CVariantMember* town = root->pChild(0);
  EXPECT_EQ(town->Name(), u"Town");
  ASSERT_EQ(town->nChildCount(), 1);
  EXPECT_EQ(town->pChild(0)->Name(), u"Name");
  CTypedValue stored;
  town->pChild(0)->GetValue(&stored);
  const char16_t* text = nullptr;
  ASSERT_EQ(stored.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text ? text : u""), u"Lyon");
  EXPECT_EQ(pVariantHost()->pNodeOfInstance(pEntryInstance(h.result)), town->pChild(0)) << "the read gives the node";
}

// Made the current object, a variable of a value-holding machine type gives
// its instance, not the value the instance reads as.
TEST_F(DeclaredMachineObjects, TheCurrentObjectIsTheInstanceItself) {
  for (const char16_t* type : {u"COMObjet", u"MembreVariant", u"Cadre"}) {
    SCOPED_TRACE(std::string(type, type + 4));
    CInterpreterHarness run;
    CVariable* variable = run.AddTypedLocal(Type(type));
    run.Load(Returning(Declare(0) + "OP_PUSH_INT32 5"), 600);
    ASSERT_TRUE(run.bRun()) << gRaised.nCode;
    CInstance* held = pCellInstance(run.pLocalStorage(0));
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(bVariableToCurrentObject(&run.context, variable)) << run.context.m_clError.nCode;
    EXPECT_EQ(run.context.m_CurrentObject.pObject, held);
    EXPECT_EQ(run.context.m_CurrentObject.nKind, kHolderInstanceReference);
    ReleaseObjectHolder(run.context.m_CurrentObject, &run.context);
    if (run.result.m_nOwns) run.result.Clear(&run.context);
  }
}

// A copy of a "COMObjet" instance holds the interface with a reference of
// its own; exchanging two instances exchanges their interfaces.
TEST_F(DeclaredMachineObjects, ACopyOfAComObjectSharesItsInterface) {
  CClassDescription* cls = pVmTypeClass(Type(u"COMObjet"));
  CXError error;
  CInstance* first = pNewVmTypeInstance(cls, nullptr, &error);
  CInstance* second = pNewVmTypeInstance(cls, nullptr, &error);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  pComObject(first)->SetInterface(&object);
  ASSERT_EQ(object.nRefs, 1);

  CInstance* copy = pCloneInstance(&h.context, first, &error);
  ASSERT_NE(copy, nullptr) << error.nCode;
  EXPECT_NE(copy, first);
  EXPECT_EQ(copy->pDescription(), cls);
  ASSERT_NE(pComObject(copy), nullptr) << "the copy wraps an object of its own";
  EXPECT_NE(pComObject(copy), pComObject(first));
  EXPECT_EQ(pComObject(copy)->pInterface(), &object);
  EXPECT_EQ(object.nRefs, 2);

  ASSERT_TRUE(bSwapInstances(&h.context, first, second, &error)) << error.nCode;
  EXPECT_EQ(pComObject(first)->pInterface(), nullptr);
  EXPECT_EQ(pComObject(second)->pInterface(), &object);
  EXPECT_EQ(object.nRefs, 2) << "the exchange's own copy gave its reference back";

  for (CInstance* instance : {first, second, copy}) CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(object.nRefs, 0);
  EXPECT_FALSE(object.bRevived);
}

// A copy of a "MembreVariant" is a tree of its own with the same members;
// a signal refuses to be copied as it refuses assignment.
TEST_F(DeclaredMachineObjects, ACopyOfAVariantMemberIsATreeOfItsOwn) {
  CXError error;
  CInstance* tree = pNewVmTypeInstance(pVmTypeClass(Type(u"MembreVariant")), nullptr, &error);
  ASSERT_NE(tree, nullptr);
  IVariable* member = tree->pFindMember(u"Age", &h.context, &error);
  ASSERT_NE(member, nullptr) << error.nCode;
  CStackEntry number{};
  number.SetInt32(41);
  ASSERT_TRUE(member->bSetPropriete(number, &h.context, &error, 0)) << error.nCode;
  member->Release();

  CInstance* copy = pCloneInstance(&h.context, tree, &error);
  ASSERT_NE(copy, nullptr) << error.nCode;
  CVariantMember* original = pVariantHost()->pNodeOfInstance(tree);
  CVariantMember* copied = pVariantHost()->pNodeOfInstance(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, original);
  ASSERT_EQ(copied->nChildCount(), 1);
  EXPECT_EQ(copied->pChild(0)->Name(), u"Age");
  EXPECT_NE(copied->pChild(0), original->pChild(0));
  CTypedValue value;
  copied->pChild(0)->GetValue(&value);
  int32_t n = 0;
  EXPECT_EQ(value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 41);
  CInstance::Release(copy, 0, nullptr, nullptr);
  EXPECT_EQ(original->nChildCount(), 1) << "the original keeps its members";
  CInstance::Release(tree, 0, nullptr, nullptr);

  CInstance* signal = pNewVmTypeInstance(pVmTypeClass(Type(u"SignalManuel")), nullptr, &error);
  ASSERT_NE(signal, nullptr);
  CXError refused;
  EXPECT_EQ(pCloneInstance(&h.context, signal, &refused), nullptr);
  EXPECT_EQ(refused.nCode, kErrSignalCopy);
  CInstance::Release(signal, 0, nullptr, nullptr);
}

// The named member of a declared "MembreVariant" given a number.
void SetMember(CVariable* tree, const char16_t* name, int32_t n, CExecContext* context) {
  CXError error;
  IVariable* member = tree->pFindMember(name, context, &error);
  ASSERT_NE(member, nullptr) << error.nCode;
  CStackEntry number{};
  number.SetInt32(n);
  EXPECT_TRUE(member->bSetPropriete(number, context, &error, 0)) << error.nCode;
  member->Release();
}

// The names and numbers of a node's members, as "name=n" joined by ",".
std::u16string Members(const CVariantMember& node) {
  std::u16string out;
  for (int32_t i = 0; i < node.nChildCount(); ++i) {
    const CVariantMember* child = node.pChild(i);
    CTypedValue value;
    child->GetValue(&value);
    int32_t n = 0;
    EXPECT_EQ(value.nGetInt32(&n), 0);
    EXPECT_EQ(child->pParent(), &node) << "each member is the node's own";
    if (i) out += u",";
    out += child->Name() + u"=" + std::u16string(1, char16_t(u'0' + n));
  }
  return out;
}

// The exchange instruction on two declared "MembreVariant" variables
// exchanges their trees: each node takes a copy of the other's members
// (it held the other's tree as its value before) and both go with their
// variables.
TEST_F(DeclaredMachineObjects, ExchangingTwoVariantMembersExchangesTheirMembers) {
  CVariable* first = h.AddTypedLocal(Type(u"MembreVariant"));
  CVariable* second = h.AddTypedLocal(Type(u"MembreVariant"));
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  SetMember(first, u"Age", 4, &h.context);
  SetMember(second, u"City", 7, &h.context);
  SetMember(second, u"Zip", 8, &h.context);
  CVariantMember* a = pVariantHost()->pNodeOfInstance(pHeld(0));
  CVariantMember* b = pVariantHost()->pNodeOfInstance(pHeld(1));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(bRunReturning("OP_REF_LOCAL 0\nOP_REF_LOCAL 1\nOP_SWAP_REFS\nOP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(Members(*a), u"City=7,Zip=8");
  EXPECT_EQ(Members(*b), u"Age=4");
  EXPECT_TRUE(a->Value().bIsEmpty()) << "no tree held as the node's value";
  EXPECT_TRUE(b->Value().bIsEmpty());
  a->AddRef();
  b->AddRef();
  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(a->Release(), 0);
  EXPECT_EQ(b->Release(), 0);
}

// Copying a "MembreVariant" into another: the target's members are those
// of the source, its own; a node copied into itself changes nothing.
TEST_F(DeclaredMachineObjects, CopyingAVariantMemberCopiesItsMembers) {
  CVariable* source = h.AddTypedLocal(Type(u"MembreVariant"));
  CVariable* target = h.AddTypedLocal(Type(u"MembreVariant"));
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  SetMember(source, u"Age", 4, &h.context);
  SetMember(source, u"Zip", 8, &h.context);
  SetMember(target, u"Old", 1, &h.context);
  CXError error;
  ASSERT_TRUE(bCopyInstance(&h.context, pHeld(1), pHeld(0), &error)) << error.nCode;
  CVariantMember* from = pVariantHost()->pNodeOfInstance(pHeld(0));
  CVariantMember* into = pVariantHost()->pNodeOfInstance(pHeld(1));
  EXPECT_EQ(Members(*into), u"Age=4,Zip=8") << "the old members went";
  SetMember(source, u"Age", 5, &h.context);
  EXPECT_EQ(Members(*into), u"Age=4,Zip=8") << "a copy, not the source's tree";
  EXPECT_EQ(Members(*from), u"Age=5,Zip=8");
  ASSERT_TRUE(bCopyInstance(&h.context, pHeld(0), pHeld(0), &error)) << error.nCode;
  EXPECT_EQ(Members(*from), u"Age=5,Zip=8") << "itself";
}

// The reset of a "MembreVariant" instance (its variable-object slot, as a
// component calls it) empties its node, which stays the same node; the
// signals, which have no reset, still refuse (1162).
TEST_F(DeclaredMachineObjects, AResetEmptiesAVariantMember) {
  IInstanceProcedures* before = pInstanceProcedures();
  InstallInstanceProcedures();
  CVariable* tree = h.AddTypedLocal(Type(u"MembreVariant"));
  h.AddTypedLocal(Type(u"MembreVariant"));
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + "OP_PUSH_INT32 7\n" + StoreLocal(1) + "OP_PUSH_INT32 5"))
      << gRaised.nCode;
  SetMember(tree, u"Age", 4, &h.context);
  SetMember(tree, u"Zip", 8, &h.context);
  for (uint32_t i : {0u, 1u}) {
    SCOPED_TRACE(i == 0 ? "a node with members" : "a node with a value");
    CVariantMember* node = pVariantHost()->pNodeOfInstance(pHeld(i));
    ASSERT_NE(node, nullptr);
    CXError error;
    EXPECT_TRUE(pHeld(i)->bReset(0, &h.context, &error)) << error.nCode;
    EXPECT_EQ(pVariantHost()->pNodeOfInstance(pHeld(i)), node);
    EXPECT_EQ(node->nChildCount(), 0);
    EXPECT_TRUE(node->Value().bIsEmpty());
    EXPECT_EQ(node->nFlags() & kVariantHasMembers, 0u);
  }
  for (const char16_t* type : {u"SignalAutomatique", u"SignalManuel"}) {
    CXError error;
    CInstance* other = pNewVmTypeInstance(pVmTypeClass(Type(type)), nullptr, &error);
    ASSERT_NE(other, nullptr);
    CXError refused;
    EXPECT_FALSE(other->bReset(0, &h.context, &refused));
    EXPECT_EQ(refused.nCode, kErrResetRefused);
    CInstance::Release(other, 0, nullptr, nullptr);
  }
  SetInstanceProcedures(before);
}

// The object a declared instance wraps (no count taken).
template <class T>
T* pWrapped(CInstance* instance) {
  IInstanceImplementation* implementation = instance ? instance->pImplementation() : nullptr;
  IElement* element = implementation ? implementation->pElement() : nullptr;
  T* found = element ? T::pFromObject(static_cast<IObjectBase*>(element->pQuery11())) : nullptr;
  if (element) element->Release();
  return found;
}

// The reset of a declared "API" brings every field back to that of a
// description the machine makes (with the process-wide options, which
// are not those of a new instance) and gives its parameters back; the
// description stays the same object.
TEST_F(DeclaredMachineObjects, AResetEmptiesAnApiDescription) {
  IInstanceProcedures* before = pInstanceProcedures();
  InstallInstanceProcedures();
  h.AddTypedLocal(Type(u"API"));
  ASSERT_TRUE(bRunReturning(Declare(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  CApiDescription* api = pWrapped<CApiDescription>(pHeld(0));
  ASSERT_NE(api, nullptr);
  api->ModuleName().nAssignWideZ(u"kernel32");
  api->SetDesignation(u"Beep", -1, 0x1234);
  api->CallKind() = 4;
  api->ResultType() = CValueType(kTypeInt16, 0);
  api->Options() = 7;
  int32_t position = 0;
  ASSERT_EQ(api->Parameters().nAppendNew(&position), kApiDone);
  ASSERT_EQ(api->Parameters().nAppendNew(&position), kApiDone);
  CApiParameter* kept = api->Parameters().pAt(1);
  kept->AddRef();
  ASSERT_EQ(kept->nRefCount(), 2);
  ASSERT_EQ(nDefaultOptions(), 2u);
  CTypedValue on;
  on.SetBoolean(1);
  CXError error;
  ASSERT_TRUE(SetDefaultOption(0x4, on, &error));
  EXPECT_TRUE(pHeld(0)->bReset(0, &h.context, &error)) << error.nCode;
  EXPECT_EQ(pWrapped<CApiDescription>(pHeld(0)), api) << "the same description";
  EXPECT_TRUE(api->FunctionName().bIsNull());
  EXPECT_TRUE(api->ModuleName().bIsNull());
  EXPECT_EQ(api->nAddress(), 0u);
  EXPECT_EQ(api->nNumber(), -1);
  EXPECT_EQ(api->CallKind(), 0u);
  EXPECT_EQ(api->ResultType().nCode(), 0);
  EXPECT_EQ(api->Options(), 6u) << "the process-wide options";
  EXPECT_EQ(api->Parameters().nCount(), 0);
  EXPECT_EQ(kept->nRefCount(), 1) << "the description gave its parameter back";
  kept->Type() = CValueType(kTypeInt16, 0);
  EXPECT_TRUE(kept->bReset());
  EXPECT_EQ(kept->Type().nCode(), 0) << "a parameter's reset releases its type";
  EXPECT_EQ(kept->Release(), 0);
  CTypedValue off;
  off.SetBoolean(0);
  ASSERT_TRUE(SetDefaultOption(0x4, off, &error));
  api->AddRef();
  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(api->Release(), 0);
  SetInstanceProcedures(before);
}

// The reset of a declared "COMObjet" gives an owned interface back and
// leaves none; one that does not own its interface only forgets it. A
// "GUID" keeps its identifier.
TEST_F(DeclaredMachineObjects, AResetEmptiesAComObjectAndLeavesAGuid) {
  IInstanceProcedures* before = pInstanceProcedures();
  InstallInstanceProcedures();
  h.AddTypedLocal(Type(u"COMObjet"));
  h.AddTypedLocal(Type(u"GUID"));
  const std::string create = CallCode(Text(kClass) + Text(kInterface), 2, kCreate, 0) + "\n";
  ASSERT_TRUE(bRunReturning(Declare(0) + Declare(1) + create + StoreLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  ASSERT_EQ(object.nRefs, 1);
  CComObjectInstance* com = pComObject(pHeld(0));
  ASSERT_NE(com, nullptr);
  ASSERT_TRUE(com->bOwns());
  CXError error;
  EXPECT_TRUE(pHeld(0)->bReset(0, &h.context, &error)) << error.nCode;
  EXPECT_EQ(object.nRefs, 0) << "the owned interface was released";
  EXPECT_EQ(com->pInterface(), nullptr);
  EXPECT_FALSE(com->bOwns());
  EXPECT_TRUE(pHeld(0)->bReset(0, &h.context, &error)) << "a second reset finds nothing to release";
  EXPECT_EQ(object.nRefs, 0);

  CGuidInstance* guid = pWrapped<CGuidInstance>(pHeld(1));
  ASSERT_NE(guid, nullptr);
  guid->Guid().data1 = 0x12345678u;
  EXPECT_TRUE(pHeld(1)->bReset(0, &h.context, &error)) << error.nCode;
  EXPECT_EQ(guid->Guid().data1, 0x12345678u);
  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + ReleaseLocal(1) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  SetInstanceProcedures(before);
}

// A declared "APIParamètre" resets itself: its type is released and it
// stays the same object.
TEST_F(DeclaredMachineObjects, AResetReleasesTheTypeOfAnApiParameter) {
  IInstanceProcedures* before = pInstanceProcedures();
  InstallInstanceProcedures();
  h.AddTypedLocal(Type(u"APIParamètre"));
  ASSERT_TRUE(bRunReturning(Declare(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  CApiParameter* parameter = pWrapped<CApiParameter>(pHeld(0));
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->nRefCount(), 1) << "held by the variable alone";
  parameter->Type() = CValueType(kTypeInt16, 0);
  CXError error;
  EXPECT_TRUE(pHeld(0)->bReset(0, &h.context, &error)) << error.nCode;
  EXPECT_EQ(pWrapped<CApiParameter>(pHeld(0)), parameter) << "the same object";
  EXPECT_EQ(parameter->Type().nCode(), 0);
  parameter->AddRef();
  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  EXPECT_EQ(parameter->Release(), 0);
  SetInstanceProcedures(before);
}

// The reset of a declared "Cadre" brings back the defaults 0, 0, 1, 15, 0
// and clears both copies of the second real; it stays the same object.
TEST_F(DeclaredMachineObjects, AResetBringsAFrameBackToItsDefaults) {
  IInstanceProcedures* before = pInstanceProcedures();
  InstallInstanceProcedures();
  h.AddTypedLocal(Type(u"Cadre"));
  ASSERT_TRUE(bRunReturning(Declare(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  CFrameSettings* frame = pWrapped<CFrameSettings>(pHeld(0));
  ASSERT_NE(frame, nullptr);
  frame->SetInteger1(-4);
  frame->SetReal1(1.5);
  frame->SetInteger2(9);
  frame->SetInteger3(0);
  frame->SetReal2(2.5);
  CXError error;
  EXPECT_TRUE(pHeld(0)->bReset(0, &h.context, &error)) << error.nCode;
  EXPECT_EQ(pWrapped<CFrameSettings>(pHeld(0)), frame) << "the same object";
  EXPECT_EQ(frame->nInteger1(), 0);
  EXPECT_EQ(frame->dReal1(), 0.0);
  EXPECT_EQ(frame->nInteger2(), 1);
  EXPECT_EQ(frame->nInteger3(), 15);
  EXPECT_EQ(frame->dReal2(), 0.0);
  EXPECT_EQ(frame->dReal2Copy(), 0.0);
  ASSERT_TRUE(bRunReturning(ReleaseLocal(0) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  SetInstanceProcedures(before);
}

int32_t AddTwo(int32_t a, int32_t b) { return a + b; }
int32_t FortyTwo() { return 42; }

// The declared local called as a function with the arguments: the result
// slot is kept on top, then the code returns it.
std::string CallLocal(int local, const std::string& arguments, int count, uint32_t classId, uint32_t flags) {
  return "OP_LOCAL_TO_CURRENT_OBJECT " + std::to_string(local) + "\nOP_PUSH_EMPTY\n" + arguments + "OP_PUSH_INT32 " + std::to_string(count) +
         "\nOP_NATIVE_CLASS b:13 d:" + std::to_string(classId) + " d:0 d:" + std::to_string(flags) + " b:0\n";
}

// A declared "API" called like a function calls what its description
// designates with every argument and gives the converted result; a call
// the engine cannot make gives no value and leaves a non-fatal error (the
// call's own error object takes it as a failure). The description's count
// and the stack come back.
TEST_F(DeclaredMachineObjects, AnApiObjectIsCalledLikeAFunction) {
  constexpr uint32_t kKeep = 2, kOwnError = 0x80000000u;
  constexpr uint32_t kApiIdentity = 3;  // component 0, type index 3
  const struct {
    const char* name;
    int32_t (*function)();  // null: AddTwo
    const char16_t* module;  // not null: the function "Beep" of that library instead
    int parameters;         // declared, each a 32-bit integer
    std::string arguments;
    int count;
    uint32_t classId;
    uint32_t flags;
    bool done;
    const char16_t* result;  // null: no value
    int32_t error;           // raised, or kept as the last non-fatal one
  } cases[] = {
      {"two arguments", nullptr, nullptr, 2, "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\n", 2, 0, kKeep, true, u"7", 0},
      {"the class named", nullptr, nullptr, 2, "OP_PUSH_INT32 -3\nOP_PUSH_INT32 4\n", 2, kApiIdentity, kKeep, true,
       u"1", 0},
      {"no argument", &FortyTwo, nullptr, 0, "", 0, 0, kKeep, true, u"42", 0},
      {"further arguments than declared", &FortyTwo, nullptr, 0, "OP_PUSH_INT32 5\n", 1, 0, kKeep, true, u"42", 0},
      {"one argument short", nullptr, nullptr, 2, "OP_PUSH_INT32 3\n", 1, 0, kKeep, true, nullptr,
       kErrArgumentNotPassable},
      {"one argument short, own error", nullptr, nullptr, 2, "OP_PUSH_INT32 3\n", 1, 0, kKeep | kOwnError, false,
       nullptr, kErrArgumentNotPassable},
      {"a library that cannot be loaded", nullptr, u"no-such-library.so", 0, "", 0, 0, kKeep, true, nullptr,
       kErrLibraryNotLoaded},
      {"another class", nullptr, nullptr, 2, "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\n", 2, kApiIdentity + 1, kKeep,
       false, nullptr, 1056},
  };
  int local = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gRaised = SRaised{};
    h.context.m_clError2.Reset();
    h.AddTypedLocal(Type(u"API"));
    ASSERT_TRUE(bRunReturning(Declare(local) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    CApiDescription* api = pWrapped<CApiDescription>(pHeld(uint32_t(local)));
    ASSERT_NE(api, nullptr);
    const uintptr_t address =
        c.function ? reinterpret_cast<uintptr_t>(c.function) : reinterpret_cast<uintptr_t>(&AddTwo);
    api->SetDesignation(nullptr, -1, address);
    if (c.module) {
      CRefString module;
      ASSERT_EQ(module.nAssignWideZ(c.module), 0);
      api->SetModuleName(module);
      api->SetDesignation(u"Beep", -1, 0);
    }
    api->ResultType() = CValueType(kTypeInt32, 0);
    for (int i = 0; i < c.parameters; ++i) {
      int32_t position = 0;
      ASSERT_EQ(api->Parameters().nAppendNew(&position), kApiDone);
      api->Parameters().pAt(position)->Type() = CValueType(kTypeInt32, 0);
    }
    api->AddRef();
    const bool done = bRunReturning(CallLocal(local, c.arguments, c.count, c.classId, c.flags));
    EXPECT_EQ(done, c.done) << gRaised.nCode;
    if (c.result) {
      EXPECT_EQ(ResultText(), c.result);
    }
    if (!c.result && done) {
      EXPECT_EQ(ResultText(), u"") << "no value";
    }
    const int32_t error = done ? h.context.m_clError2.nCode : gRaised.nCode;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(api->nRefCount(), 2) << "the call took no count of its own";
    ASSERT_TRUE(bRunReturning(ReleaseLocal(local++) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(api->Release(), 0);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The other machine objects cannot be called (1056); nothing is called.
TEST_F(DeclaredMachineObjects, OtherMachineObjectsAreNotCallable) {
  int local = 0;
  for (const char16_t* type : {u"COMObjet", u"GUID", u"APIParamètre", u"SignalManuel", u"MembreVariant"}) {
    SCOPED_TRACE(std::string(type, type + 4));
    gRaised = SRaised{};
    h.AddTypedLocal(Type(type));
    ASSERT_TRUE(bRunReturning(Declare(local) + "OP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_FALSE(bRunReturning(CallLocal(local, "OP_PUSH_INT32 3\n", 1, 0, 2)));
    EXPECT_EQ(gRaised.nCode, 1056);
    ASSERT_TRUE(bRunReturning(ReleaseLocal(local++) + "OP_PUSH_INT32 5")) << gRaised.nCode;
  }
}

}  // namespace
