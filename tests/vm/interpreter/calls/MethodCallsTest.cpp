/*
 * Checks how constructors, destructors and methods of script classes are found and run on the
 * current object, on a value and through a call table. The fixture builds small procedures keyed
 * by class element and code id, and hand-made class descriptions whose method entries carry the
 * same numbers, so a call that resolves a method reaches its code by that pair. The tests lay out
 * the stack in the order a call expects, pick an object, and then run a loaded program, one opcode
 * handler or a context function. Results are read from the result slot, the stack depth, the
 * recorded error and the object counts. Code without a visible effect is tracked by whether its
 * module was loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/CodeNameTexts.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

// Type bytes of local 0 in the specs below, whose code reads that local with OP_PUSH_LOCAL_INT32.
const fixture::CodeBytes kInt = {8, 0};
// An element number ties code to class: the spec stores it in nObjectLow and the class description
// in m_nCodeId. The two have to agree for a method entry to lead to its code.
constexpr uint32_t kShapeElement = 40;
constexpr uint32_t kCircleElement = 42;
constexpr uint32_t kBareElement = 44;  // a class with a destructor and no constructor
constexpr uint32_t kConstructorCode = 5;
constexpr uint32_t kDestructorCode = 6;
constexpr uint32_t kTripleCode = 7;  // Shape.Triple(x): x * 3
constexpr uint32_t kSpotElement = 46;
constexpr uint32_t kOwnCode = 8;  // Spot.Own(): its own member at 0, read by offset
constexpr uint16_t kObjectReference = 111;

// A method of the class element: its code adds nStep to the by-reference
// parameter when it has one.
SProcedureSpec Method(uint32_t nElement, uint32_t nCode, int32_t nStep) {
  SProcedureSpec spec;
  spec.name = nCode == kConstructorCode ? u"Constructor" : u"Destructor";
  // The last decimal digit of the element makes the owner name: 40 gives Class0, 42 gives Class2
  // and 44 gives Class4. Two elements with the same last digit would share a name.
  spec.owner = u"Class" + std::u16string(1, char16_t(u'0' + nElement % 10));
  spec.nObjectLow = nElement;
  spec.nCodeId = nCode;
  if (nStep) {
    spec.nDeclared = 1;
    spec.locals = {kInt};
    // Parameter 0 is by reference, so OP_STORE_LOCAL 0 reaches the caller's variable. That is how
    // a test sees which constructor ran: 10 becomes 11 with a step of 1 and 110 with a step of
    // 100.
    spec.byReference = {0};
    spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 " + std::to_string(nStep) +
                "\nOP_ADD_INT\nOP_STORE_LOCAL 0\nOP_RETURN\n";
  } else {
    spec.text = "OP_RETURN\n";
  }
  return spec;
}

// Shape (constructor +1, destructor), Circle derived from Shape
// (constructor +100, destructor) and Bare (destructor only), with their
// code in a code store.
class MethodCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // Needed before an instance is destroyed or constructed through pInstanceProcedures(), which
    // the tests below expect to be non-null.
    InstallInstanceProcedures();
    project.Add(Method(kShapeElement, kConstructorCode, 1));
    project.Add(Method(kShapeElement, kDestructorCode, 0));
    project.Add(Method(kCircleElement, kConstructorCode, 100));
    project.Add(Method(kCircleElement, kDestructorCode, 0));
    project.Add(Method(kBareElement, kDestructorCode, 0));
    SProcedureSpec triple;
    triple.name = u"Triple";
    triple.nObjectLow = kShapeElement;
    triple.nCodeId = kTripleCode;
    // One mandatory argument, returned as a value and not through a reference. The tests pass 5
    // and look for 15.
    triple.nMandatory = triple.nDeclared = 1;
    triple.locals = {kInt};
    triple.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_MUL_INT\nOP_RETURN_VALUE\n";
    project.Add(triple);
    SProcedureSpec own;
    own.name = u"Own";
    own.nObjectLow = kSpotElement;
    own.nCodeId = kOwnCode;
    // The method first makes the object it runs on current, because the instruction after it reads
    // the member relative to the current object.
    own.text = "OP_SELF_TO_CURRENT\n93 b:1 d:0 w:8 d:0 d:0\nOP_RETURN_VALUE\n";
    project.Add(own);
    // The build comes after the last Add. A failure ends SetUp here, before the class descriptions
    // are made.
    ASSERT_TRUE(project.bBuild());
    // Shape comes first because Circle's base list takes its pointer. Triple is added to Shape
    // alone, so a call of Triple on a Circle succeeds only by searching the base class.
    shape = NewClass(u"Shape", kShapeElement, true, {}, true);
    circle = NewClass(u"Circle", kCircleElement, true, {shape});
    bare = NewClass(u"Bare", kBareElement, false);
  }
  void TearDown() override {
    // The derived class is listed ahead of its base, since Circle's description refers to Shape's.
    testclasses::Free({circle, shape, bare});
    CRaisedErrorsTest::TearDown();
  }
  // The destructor is added to each class, the constructor and Triple on request. Without a
  // constructor m_pConstructor is not set here, which is the case Bare stands for. Finish comes
  // after the last method has been added.
  static CClassDescription* NewClass(const std::u16string& name, uint32_t nElement, bool bConstructor,
                                     std::vector<CClassDescription*> bases = {}, bool bTriple = false) {
    CClassDescription* d = testclasses::NewClass(name, std::move(bases));
    d->m_nCodeId = nElement;
    if (bConstructor) d->m_pConstructor = testclasses::AddMethod(d, u"Constructor", kConstructorCode);
    d->m_pDestructor = testclasses::AddMethod(d, u"Destructor", kDestructorCode);
    if (bTriple) testclasses::AddMethod(d, u"Triple", kTripleCode);
    testclasses::Finish(d);
    return d;
  }
  // The code of the destructors changes nothing a test could look at, so a module attached to the
  // entry is taken as the sign that the code was called. The element and code id must belong to a
  // spec added to the project, because the entry is used without a null check.
  bool bLoaded(uint32_t nElement, uint32_t nCode) { return project.pEntry(nElement, nCode)->pModule != nullptr; }

  CProcedureProject project;
  CClassDescription* shape = nullptr;
  CClassDescription* circle = nullptr;
  CClassDescription* bare = nullptr;
};

// The operand of OP_CALL_CONSTRUCTOR selects the part: 4294967295, all 32 bits set, means the
// object's own class, and a smaller number is an index into its base classes. Circle has one base,
// so index 0 runs Shape's constructor (10 + 1 = 11) and index 1 fails with 1027. The own-class
// call gives 110 and not 111: the constructor of the base part does not run along with it.
TEST_F(MethodCallsTest, ConstructorOfTheObjectOrOfABasePartRunsWithItsArguments) {
  struct SCase {
    const char* pszWhat;
    const char* pszClass;
    std::string baseIndex;
    int32_t nError;       // 0: the call succeeds
    int32_t nLocalAfter;  // the caller's local 0 (10 before the call)
  } const cases[] = {
      {"own class", "Circle", "4294967295", 0, 110},
      {"base part 0", "Circle", "0", 0, 11},
      {"class without base classes", "Shape", "4294967295", 0, 11},
      {"base index one past the last", "Circle", "1", 1027, 10},
      {"class without constructor", "Bare", "4294967295", 1027, 10},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CClassDescription* pClass = std::string(c.pszClass) == "Circle" ? circle : (c.pszClass[0] == 'S' ? shape : bare);
    CInstance* pInstance = CInstance::pNew(pClass);
    ASSERT_NE(pInstance, nullptr);
    {
      CInterpreterHarness h;
      h.AddLocal(kTypeInt32);
      // The local adds nothing to the object count: it is expected to be 1 while the local still
      // exists. That one count comes from pNew and is given back by the Release at the end of the
      // case.
      h.AddObjectLocal(kObjectReference, pInstance);
      project.Attach(h.context);
      // The program stores 10 in local 0, makes local 1 the current object and then pushes what
      // the call expects: an empty result slot, the arguments, and the number of arguments on top.
      // The value 1 returned at the end is pushed after the call, so it is reached only when the
      // call lets the program go on.
      h.Load("OP_PUSH_INT32 10\nOP_STORE_LOCAL 0\nOP_LOCAL_TO_CURRENT_OBJECT 1\nOP_PUSH_EMPTY\nOP_REF_LOCAL 0\n"
             "OP_PUSH_INT32 1\nOP_CALL_CONSTRUCTOR d:" +
                 c.baseIndex + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
             600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      if (c.nError) {
        EXPECT_EQ(gRaised.nCode, c.nError);
      }
      // A refused call must leave the caller's local at 10, which shows that no constructor code
      // ran before the error.
      EXPECT_EQ(h.nLocalInt32(0), c.nLocalAfter);
      // The current object is used up and the call depth is back to 0 in the failing cases as well
      // as in the successful ones.
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
      EXPECT_EQ(h.context.m_nCallDepth, 0);
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object was given back";
      h.context.m_bHalted = true;  // the instance goes below without its destructors
      CInstance::Release(pInstance, 0, nullptr, &h.context);
    }
  }
}

// No class here is bound to a data file: binding an object's data (asked
// by the own-class constructor call above) lets every call go on, and
// leaves the object's counts and the context's error as they were.
TEST_F(MethodCallsTest, BindingTheDataOfAnObjectWithoutADataBindingLetsTheCallGoOn) {
  CInstance* pInstance = CInstance::pNew(circle);
  ASSERT_NE(pInstance, nullptr);
  CInterpreterHarness h;
  // Kind 0 with no object, the same state the current object is expected to be in after a call has
  // taken it.
  const SObjectHolder empty{};
  const SObjectHolder object{kHolderClassInstance, pInstance, nullptr, nullptr};
  // The cast gives the null entry the same pointer type as the other two. A braced list in a
  // range-based for needs one common type and could not deduce it from a plain nullptr.
  for (const SObjectHolder* pSelf : {static_cast<const SObjectHolder*>(nullptr), &empty, &object}) {
    EXPECT_TRUE(h.context.bBindObjectData(pSelf));
    EXPECT_FALSE(h.context.m_clError.bIsError());
  }
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  // Halting the context keeps Circle's and Shape's destructors from running in Release. No project
  // is attached to this context, so there is no code for them here.
  h.context.m_bHalted = true;
  CInstance::Release(pInstance, 0, nullptr, &h.context);
}

// The context is neither halted nor returning, so giving back the last count runs the destructors.
// Circle's own and the one of its Shape part must both have been loaded.
TEST_F(MethodCallsTest, DestroyingAnInstanceRunsTheDestructorsOfEveryClassPart) {
  ASSERT_NE(pInstanceProcedures(), nullptr) << "the interpreter installs its runner";
  CInterpreterHarness h;
  project.Attach(h.context);
  CInstance* pInstance = CInstance::pNew(circle);
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(CInstance::Release(pInstance, 0, nullptr, &h.context), 1) << "the destructors' answer";
  EXPECT_TRUE(bLoaded(kCircleElement, kDestructorCode));
  EXPECT_TRUE(bLoaded(kShapeElement, kDestructorCode)) << "the base part's destructor ran too";
  // Modules are loaded when their code is called: the constructor of the same element stays
  // unloaded because nothing here constructs through the runner.
  EXPECT_FALSE(bLoaded(kShapeElement, kConstructorCode));
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gRaised.nCount, 0);
}

// A class of the element with a destructor and one object member of class
// Bare (its slot's 12 bytes at the start of the class's own part).
CClassDescription* NewClassWithObjectMember(const std::u16string& name, uint32_t nElement, CClassDescription* pBare,
                                            std::vector<CClassDescription*> bases = {}) {
  CClassDescription* d = testclasses::NewClass(name, std::move(bases));
  d->m_nCodeId = nElement;
  d->m_pDestructor = testclasses::AddMethod(d, u"Destructor", kDestructorCode);
  // The offset counts from the start of the class's own part and not from the start of the
  // instance. In a derived class the member therefore lies behind the base part.
  CVariableEntry* member = testclasses::AddVariable(d, u"Part", 0);
  member->type.SetCode(kVtClassInstance);
  member->type.SetDescription(pBare);
  // The own part holds exactly one object slot. With a slot of 12 bytes a class without bases has
  // 12 bytes, and one derived from it has 12 + 12 = 24.
  d->m_nInstanceSize = d->m_nBasePartSize + CObjectSlot::kSize;
  testclasses::Finish(d);
  return d;
}

// The destructors release the object members of each class part after the
// part's destructor: the derived part's member and, through the base part,
// the base's member are destroyed before the instance itself goes.
TEST_F(MethodCallsTest, TheDestructorsReleaseTheObjectMembersOfEveryClassPart) {
  // Both classes take over the element numbers of Shape and Circle, so the destructors already in
  // the project serve them and no further specs are needed.
  CClassDescription* base = NewClassWithObjectMember(u"Frame", kShapeElement, bare);
  CClassDescription* derived = NewClassWithObjectMember(u"Wheel", kCircleElement, bare, {base});
  CInstance* pInstance = CInstance::pNew(derived);
  ASSERT_NE(pInstance, nullptr);
  const uint32_t offsets[] = {0, CObjectSlot::kSize};  // the base part first
  CInstance* parts[2] = {};
  for (int i = 0; i < 2; ++i) {
    parts[i] = CInstance::pNew(bare);
    // The storage reference is separate from the object count: the part can still be destroyed,
    // yet its flags can be read afterwards. ReleaseStorage at the end of the test is its
    // counterpart.
    parts[i]->AddStorageRef();  // keeps the memory to look at
    CObjectSlot slot(testclasses::InstanceData(pInstance) + offsets[i]);
    // The assignment gives the slot a count of its own. Only after it may the count from pNew be
    // released, or the part would be destroyed before the slot held it.
    ASSERT_TRUE(slot.bAssignUnchecked(parts[i], nullptr, nullptr));
    CInstance::Release(parts[i], 0, nullptr, nullptr);  // the slot holds the only count
  }
  {
    CInterpreterHarness h;
    project.Attach(h.context);
    // Running the destructors through a holder leaves the instance itself allocated, so its slots
    // can be checked afterwards. Releasing the instance would take them away.
    SObjectHolder holder{kHolderClassInstance, pInstance, nullptr, nullptr};
    EXPECT_EQ(h.context.bRunDestructors(&holder), 1);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i == 0 ? "the base part's member" : "the derived part's member");
      // The slot must be emptied and not just its object released, because a pointer left behind
      // would refer to a destroyed part.
      EXPECT_EQ(CObjectSlot(testclasses::InstanceData(pInstance) + offsets[i]).pInstance(), nullptr);
      EXPECT_TRUE(parts[i]->nFlags() & kInstanceDestroyed);
    }
    EXPECT_TRUE(bLoaded(kBareElement, kDestructorCode)) << "the members' destructor ran";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gRaised.nCount, 0);
    // The destructors have already run above. Halting keeps this Release from starting them again.
    h.context.m_bHalted = true;
    CInstance::Release(pInstance, 0, nullptr, &h.context);
  }
  // The parts' memory goes after the last look at their flags, and the descriptions are freed
  // after the instances that were made from them.
  for (CInstance* part : parts) part->ReleaseStorage();
  testclasses::Free({derived, base});
}

// A halted context and one in the return state must both skip the destructor, yet still answer 1,
// so skipping is not reported as a failure.
TEST_F(MethodCallsTest, NoDestructorRunsInAHaltedOrEndingContext) {
  for (const bool bHalted : {true, false}) {
    SCOPED_TRACE(bHalted);
    CInterpreterHarness h;
    project.Attach(h.context);
    if (bHalted)
      h.context.m_bHalted = true;
    else
      h.context.m_nState = kStateReturn;
    // The holder names no instance. The member table is enough to find the destructor, whose code
    // does not touch the object.
    SObjectHolder holder{kHolderClassInstance, nullptr, nullptr, &bare->MemberTable()};
    EXPECT_EQ(h.context.bRunDestructors(&holder), 1);
    EXPECT_FALSE(bLoaded(kBareElement, kDestructorCode));
  }
  // The same holder in a running context does load the destructor, so the skipped runs above came
  // from the state of the context and not from the holder. This has to come last: the project is
  // shared, and once the module is loaded the checks for an unloaded one would fail.
  CInterpreterHarness running;
  project.Attach(running.context);
  SObjectHolder holder{kHolderClassInstance, nullptr, nullptr, &bare->MemberTable()};
  EXPECT_EQ(running.context.bRunDestructors(&holder), 1);
  EXPECT_TRUE(bLoaded(kBareElement, kDestructorCode));
}

TEST_F(MethodCallsTest, ConstructionRunsTheConstructorWithoutArguments) {
  CInterpreterHarness h;
  project.Attach(h.context);
  CInstance* pInstance = CInstance::pNew(bare);
  ASSERT_NE(pInstance, nullptr);
  CXError error;
  EXPECT_TRUE(pInstanceProcedures()->bConstruct(pInstance, &h.context, &error)) << "no constructor: nothing runs";
  // Bare borrows its destructor's entry as constructor, so a loaded destructor module is here the
  // sign that construction ran code.
  bare->m_pConstructor = bare->m_pDestructor;  // its code takes no argument
  EXPECT_TRUE(pInstanceProcedures()->bConstruct(pInstance, &h.context, &error)) << error.nCode;
  EXPECT_TRUE(bLoaded(kBareElement, kDestructorCode));
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  // The borrowed entry is taken back before the instance is released and before TearDown frees the
  // description.
  bare->m_pConstructor = nullptr;
  h.context.m_bHalted = true;
  CInstance::Release(pInstance, 0, nullptr, &h.context);
}

// The search ignores case and goes on into the base classes: Circle declares no Triple, Shape
// does. An unknown name must fail without consuming anything from the stack.
TEST_F(MethodCallsTest, AMethodByNameIsFoundInTheClassOrItsBases) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    int32_t nDone;
    uint32_t nDepthAfter;  // the result slot stays on success
  } const cases[] = {
      {"declared by the base class", u"Triple", 1, 1},
      {"name in another case", u"TRIPLE", 1, 1},
      {"no such method", u"Quadruple", 0, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    project.Attach(h.context);
    // CallMethodByName has no error parameter, so the error is read from the context itself.
    CXError& error = h.context.m_clError;
    // Three slots in call order: the empty result slot, the argument 5 and the argument count 1. A
    // successful call removes the argument and the count and leaves the result 15, a depth of 1. A
    // failed call leaves all three.
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(5, &error) && h.context.bPushInt32(1, &error));
    SObjectHolder holder{kHolderClassInstance, nullptr, nullptr, &circle->MemberTable()};
    EXPECT_EQ(h.context.CallMethodByName(&holder, c.pszName, true, 0), c.nDone);
    ASSERT_EQ(h.context.nStackDepth(), c.nDepthAfter);
    if (c.nDone)
      EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 15);
    else
      EXPECT_EQ(error.nCode, 1027);
    h.context.PopN(h.context.nStackDepth());
  }
}

// Triple(5) called by name on the current object by the late-bound call
// of every table; the last operand word is the call flags.
TEST_F(MethodCallsTest, ALateBoundCallRunsTheNamedMethodOfTheCurrentObject) {
  // Seven d operands make 28 bytes. They hold the place between the name and the last two operands
  // in this form of the instruction.
  const std::string k28Unread = " d:0 d:0 d:0 d:0 d:0 d:0 d:0";
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    std::string call;
  } const cases[] = {
      {"base 229", 100, "229 t:\"Triple\" d:0 d:2"},
      {"version 7 229", 300, "229 t:\"Triple\" d:0 d:2"},
      {"version 7 18", 300, "18 t:\"Triple\" d:0 d:0 d:2"},
      {"version 7 105", 300, "105 t:\"Triple\"" + k28Unread + " d:0 d:2"},
      {"version 8 18", 600, "18 t:\"triple\" d:0 d:0 d:2"},
      {"version 8 105", 600, "105 t:\"Triple\"" + k28Unread + " d:0 d:2"},
  };
  // The code version selects the opcode table, so the same number can stand for a different
  // operand layout: 229 and 18 both run under version 300 with different operands. The lower-case
  // name in one case shows that the instruction ignores case too.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInstance* pInstance = CInstance::pNew(circle);
    ASSERT_NE(pInstance, nullptr);
    {
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pInstance);
      project.Attach(h.context);
      h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n" + c.call +
                 "\nOP_RETURN_VALUE\n",
             c.nVersion);
      ASSERT_TRUE(h.bRun()) << gRaised.nCode;
      // OP_RETURN_VALUE takes the result slot the call left on top, which leaves the stack empty.
      EXPECT_EQ(h.result.Get<int32_t>(), 15);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the call takes the current object";
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object was given back";
      // The result is cleared while the context it is cleared with still exists.
      h.result.Clear(&h.context);
      h.context.m_bHalted = true;  // the instance goes below without its destructors
      CInstance::Release(pInstance, 0, nullptr, &h.context);
    }
  }
}

// The last operand holds the call flags: 2 asks for a result, 0 does not. A missing method gives
// 1027 and a missing current object 2403, so the two failures can be told apart.
TEST_F(MethodCallsTest, ALateBoundCallWithoutResultOrTargetLeavesNothing) {
  struct SCase {
    const char* pszWhat;
    bool bCurrentObject;
    const char* pszCall;
    int32_t nError;  // 0: the call succeeds
  } const cases[] = {
      {"no result asked", true, "18 t:\"Triple\" d:0 d:0 d:0", 0},
      {"no such method", true, "18 t:\"Quadruple\" d:0 d:0 d:2", 1027},
      {"no current object", false, "18 t:\"Triple\" d:0 d:0 d:2", 2403},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInstance* pInstance = CInstance::pNew(circle);
    ASSERT_NE(pInstance, nullptr);
    {
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pInstance);
      project.Attach(h.context);
      // The recorded error is global. It is reset for each case because the code is compared in
      // the successful case as well, where it must be 0.
      gRaised = SRaised{};
      // The 9 is a marker below the call's own slots. When no result is asked for, the call
      // removes the result slot too, so OP_RETURN_VALUE finds the 9 on top and returns it.
      h.Load(std::string(c.bCurrentObject ? "OP_LOCAL_TO_CURRENT_OBJECT 0\n" : "") +
                 "OP_PUSH_INT32 9\nOP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n" + c.pszCall +
                 "\nOP_RETURN_VALUE\n",
             600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (!c.nError) {
        EXPECT_EQ(h.result.Get<int32_t>(), 9) << "the result slot went with the call";
        EXPECT_EQ(h.context.nStackDepth(), 0u);
      }
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object was given back";
      h.result.Clear(&h.context);
      h.context.m_bHalted = true;
      CInstance::Release(pInstance, 0, nullptr, &h.context);
    }
  }
}

// Each instruction is run alone through its handler, without the interpreter loop. This allows a
// look at the stack and the code position right after it, which a whole program would have moved
// on from.
TEST_F(MethodCallsTest, TheLateBoundCallInstructionsCallAMethodOfTheCurrentObject) {
  struct SCase {
    const char* pszCode;
    uint32_t nVersion;
    bool bObject;
    int32_t nRaised;
    uint32_t nDepthAfter;
  } const cases[] = {
      {"OP_CALL_METHOD_BY_NAME t:\"Triple\" d:0 d:2", 102, true, 0, 1},
      {"OP_CALL_METHOD_BY_NAME_64 t:\"Triple\" d:0 d:0 d:2", 300, true, 0, 1},
      {"OP_CALL_METHOD_BY_NAME_41 t:\"Triple\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:2", 600, true, 0, 1},
      {"OP_CALL_METHOD_BY_NAME_64 t:\"Quadruple\" d:0 d:0 d:2", 300, true, 1027, 3},
      {"OP_CALL_METHOD_BY_NAME_64 t:\"Triple\" d:0 d:0 d:2", 300, false, 2403, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    project.Attach(h.context);
    CXError& error = h.context.m_clError;
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(5, &error) && h.context.bPushInt32(1, &error));
    h.Load(std::string(c.pszCode) + "\nOP_RETURN", c.nVersion);
    // With no loop running, the test connects code and context itself and sets the position to 1,
    // just behind the opcode byte, where the handler starts to read its operands.
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    h.code->SetPosition(1);
    // A member table without an instance is enough here, because Triple works on its argument and
    // does not read the object.
    if (c.bObject) h.context.m_CurrentObject = {kHolderClassInstance, nullptr, nullptr, &circle->MemberTable()};
    // The first byte of the code is the opcode, used as index into the table of the case's
    // version.
    pOpcodeTableForVersion(c.nVersion)[h.block.pCode[0]].pfnHandler(&h.context);
    // OP_RETURN is the one byte left. The operands must be consumed in the failing cases too, or
    // the next instruction would be read from the middle of them.
    EXPECT_EQ(h.code->nPosition(), h.block.nSize - 1) << "the operands are read";
    // The code belongs to the harness. The context's pointer to it was set by hand and is taken
    // back the same way.
    h.context.m_pCodeInstance = nullptr;
    EXPECT_EQ(gRaised.nCode, c.nRaised);
    // The current object is gone after a failed lookup too, while the stack keeps its three slots
    // in that case.
    EXPECT_EQ(h.context.m_CurrentObject.nKind, 0u) << "the current object is taken";
    ASSERT_EQ(h.context.nStackDepth(), c.nDepthAfter);
    if (c.nRaised == 0) {
      EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 15);
    }
    h.context.PopN(h.context.nStackDepth());
  }
}

// A structure (kind 11: its data, no reference), a structure instance
// (kind 12: counted), a structure reference (kind 13: counted) and a class
// instance (kind 21) made current each have the method of their class view
// called; the object's count is as before. The structures are made current
// as a call target is, the reference as its slot is.
TEST_F(MethodCallsTest, TheLateBoundCallRunsTheMethodOfEachClassLikeKind) {
  // One object of each sort serves all runs, four kinds times three instructions. A count lost or
  // kept too long would therefore show in the check at the end of the run that caused it.
  CInstance* pInstance = CInstance::pNew(circle);
  CStructInstance* pStructure = CStructInstance::pNew(circle);
  CStructRef* pReference = CStructRef::pNewOwned(circle, nullptr, nullptr);
  ASSERT_TRUE(pInstance && pStructure && pReference);
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    void* pObject;
  } const cases[] = {
      {"structure", kHolderStructure, pStructure->pData()},
      {"structure instance", kHolderStructureInstance, pStructure},
      {"structure reference", kHolderStructureReference, pReference},
      {"class instance", kHolderClassInstance, pInstance},
  };
  for (const SCase& c : cases)
    for (const auto& [pszCall, nVersion] :
         {std::pair{"OP_CALL_METHOD_BY_NAME t:\"Triple\" d:0 d:2", 102u},
          std::pair{"OP_CALL_METHOD_BY_NAME_64 t:\"Triple\" d:0 d:0 d:2", 300u},
          std::pair{"OP_CALL_METHOD_BY_NAME_41 t:\"Triple\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:2", 600u}}) {
      SCOPED_TRACE(std::string(c.pszWhat) + ": " + pszCall);
      gRaised = SRaised{};
      CInterpreterHarness h;
      project.Attach(h.context);
      CXError& error = h.context.m_clError;
      ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(5, &error) && h.context.bPushInt32(1, &error));
      h.Load(std::string(pszCall) + "\nOP_RETURN", nVersion);
      h.code->m_pContext = &h.context;
      h.context.m_pCodeInstance = h.code.get();
      h.code->SetPosition(1);
      if (c.nKind == kHolderClassInstance) {
        // The holder is filled in directly and takes no count. The instance keeps its single count
        // from pNew before and after the call.
        h.context.m_CurrentObject = {c.nKind, c.pObject, nullptr, &circle->MemberTable()};
      } else if (c.nKind == kHolderStructureReference) {
        CStackEntry slot{};
        // The slot receives the bytes of the pointer, hence the address of pReference and the size
        // of a pointer. The conversion to a holder then has to find the class view through the
        // reference.
        slot.SetRaw(kVtDynamicStructure, &pReference, sizeof pReference, 0);
        ASSERT_TRUE(bSlotToObjectHolder(slot, &h.context.m_CurrentObject, &h.context, &error));
        EXPECT_EQ(h.context.m_CurrentObject.pClassView, &circle->MemberTable());
      } else {
        CObjectRef target;
        // SetStructure is called just for the counted kind. It comes before the assignments below,
        // so the kind, object and member table they write are the ones the conversion sees.
        if (c.nKind == kHolderStructureInstance) target.SetStructure(pStructure);
        target.nKind = c.nKind;
        target.pObject = c.pObject;
        target.pMemberTable = &circle->MemberTable();
        CallTargetToObjectHolder(target, &h.context.m_CurrentObject);
        ASSERT_EQ(h.context.m_CurrentObject.nKind, c.nKind);
      }
      pOpcodeTableForVersion(nVersion)[h.block.pCode[0]].pfnHandler(&h.context);
      h.context.m_pCodeInstance = nullptr;
      EXPECT_EQ(gRaised.nCode, 0);
      EXPECT_EQ(h.context.m_CurrentObject.nKind, 0u) << "the current object is taken";
      ASSERT_EQ(h.context.nStackDepth(), 1u);
      EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 15);
      h.context.PopN(h.context.nStackDepth());
      EXPECT_EQ(pInstance->nObjectCount(), 1);
      EXPECT_EQ(pStructure->nRefCount(), 1) << "the holder's count was given back";
      EXPECT_EQ(pReference->nRefCount(), 1);
    }
  // The objects are released once all runs are over, each with the one count it was created with.
  pReference->Release(nullptr);
  ReleaseStructureInstance(pStructure, nullptr);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
}

// An instance made current by reference (kind 31, with a count of the
// holder's own) has its method called and the count given back after the
// call: the instance stays with the count another holder keeps, and goes,
// its destructor run, when the holder's count was the only one.
TEST_F(MethodCallsTest, TheLateBoundCallGivesBackTheCountOfAnInstanceMadeCurrent) {
  for (const bool bOnlyCount : {false, true}) {
    SCOPED_TRACE(bOnlyCount ? "the holder's count alone" : "another count kept");
    gRaised = SRaised{};
    CInterpreterHarness h;
    project.Attach(h.context);
    // A new instance for each pass, because the pass with the holder's count alone destroys it.
    CInstance* pInstance = CInstance::pNew(circle);
    ASSERT_TRUE(pInstance);
    CXError& error = h.context.m_clError;
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(5, &error) && h.context.bPushInt32(1, &error));
    h.Load("OP_CALL_METHOD_BY_NAME_64 t:\"Triple\" d:0 d:0 d:2\nOP_RETURN", 300);
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    h.code->SetPosition(1);
    // The holder takes a count of its own, which raises the count from 1 to 2. Releasing the
    // creator's count in the second pass brings it back to 1, and the holder's is then the last
    // one.
    UsableInstanceToObjectHolder(pInstance, &h.context.m_CurrentObject);
    ASSERT_EQ(h.context.m_CurrentObject.nKind, uint32_t(kHolderInstanceReference));
    EXPECT_EQ(pInstance->nObjectCount(), 2);
    if (bOnlyCount) CInstance::Release(pInstance, 0, nullptr, &h.context);
    pOpcodeTableForVersion(300)[h.block.pCode[0]].pfnHandler(&h.context);
    EXPECT_EQ(gRaised.nCode, 0);
    EXPECT_EQ(h.context.m_CurrentObject.nKind, 0u) << "the current object is taken";
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 15);
    // The pass that keeps another count must come first. The project is shared by both passes, so
    // a destructor loaded by the other one would still look loaded here.
    EXPECT_EQ(bLoaded(kCircleElement, kDestructorCode), bOnlyCount) << "the last count given back destroys it";
    // The instance may be touched in this branch alone. In the other pass the call gave back the
    // last count and the pointer is no longer valid.
    if (!bOnlyCount) {
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the holder's count was given back";
      CInstance::Release(pInstance, 0, nullptr, nullptr);  // without a context: no destructor runs
    }
    h.context.m_pCodeInstance = nullptr;
    h.context.PopN(h.context.nStackDepth());
  }
}

// A method of a structure made current as its data (kind 11), counted
// (kind 12) or as a structure reference (kind 13) makes its own structure
// current and reads its member by offset; every count is given back.
TEST_F(MethodCallsTest, AStructureMethodMakesItsOwnStructureCurrent) {
  // The description is made directly, without constructor or destructor. It needs just one member
  // at offset 0 and the method that reads it.
  auto* spot = new CClassDescription(nullptr, nullptr, 0, 0);
  spot->SetName(u"Spot");
  spot->m_nCodeId = kSpotElement;
  testclasses::AddVariable(spot, u"a", 0);
  testclasses::AddMethod(spot, u"Own", kOwnCode);
  testclasses::Finish(spot);
  CStructInstance* pStructure = CStructInstance::pNew(spot);
  CStructRef* pReference = CStructRef::pNewOwned(spot, nullptr, nullptr);
  ASSERT_TRUE(pStructure && pReference);
  // Different values tell the two structures apart: 15 comes from the structure and 25 from the
  // data of the reference. Reading the wrong object would give the wrong number and not a lucky
  // match.
  StoreStorage<int32_t>(pStructure->pData(), 15);
  StoreStorage<int32_t>(pReference->pData(), 25);
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    void* pObject;
    int32_t nMember;
  } const cases[] = {
      {"structure", kHolderStructure, pStructure->pData(), 15},
      {"structure instance", kHolderStructureInstance, pStructure, 15},
      {"structure reference", kHolderStructureReference, pReference, 25},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInterpreterHarness h;
    project.Attach(h.context);
    CXError& error = h.context.m_clError;
    // Own takes no arguments, so the count 0 follows the result slot directly. After the call the
    // result is the one slot left.
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(0, &error));
    h.Load("OP_CALL_METHOD_BY_NAME_41 t:\"Own\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:2\nOP_RETURN", 600);
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    h.code->SetPosition(1);
    if (c.nKind == kHolderStructureReference) {
      CStackEntry slot{};
      slot.SetRaw(kVtDynamicStructure, &pReference, sizeof pReference, 0);
      ASSERT_TRUE(bSlotToObjectHolder(slot, &h.context.m_CurrentObject, &h.context, &error));
    } else {
      CObjectRef target;
      if (c.nKind == kHolderStructureInstance) target.SetStructure(pStructure);
      target.nKind = c.nKind;
      target.pObject = c.pObject;
      target.pMemberTable = &spot->MemberTable();
      CallTargetToObjectHolder(target, &h.context.m_CurrentObject);
    }
    pOpcodeTableForVersion(600)[h.block.pCode[0]].pfnHandler(&h.context);
    h.context.m_pCodeInstance = nullptr;
    EXPECT_EQ(gRaised.nCode, 0);
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), c.nMember);
    h.context.PopN(h.context.nStackDepth());
    // The method makes its structure current while it runs. Anything still held there is given
    // back before the counts are compared, so each of them must be 1 again.
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    EXPECT_EQ(pStructure->nRefCount(), 1) << "every count on the structure was given back";
    EXPECT_EQ(pReference->nRefCount(), 1);
  }
  pReference->Release(nullptr);
  ReleaseStructureInstance(pStructure, nullptr);
  // The description is freed after the structures made from it have been released.
  testclasses::Free({spot});
}

// This call takes the argument count as a parameter and not from the stack, and it leaves the
// stack as deep as it was. The result is written into the lowest of the four slots, below the two
// slots of the caller and the argument.
TEST_F(MethodCallsTest, AMethodCalledOnAValueRunsOnTheInstanceTheValueHolds) {
  struct SCase {
    const char* pszWhat;
    bool bInstanceValue;  // else a local integer
    const char16_t* pszName;
    bool bDone;
  } const cases[] = {
      {"method of the base class", true, u"Triple", true},
      {"no such method", true, u"Quadruple", false},
      {"a value that is no class instance", false, u"Triple", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInstance* pInstance = CInstance::pNew(circle);
    ASSERT_NE(pInstance, nullptr);
    {
      CInterpreterHarness h;
      project.Attach(h.context);
      CVariable* pValue = c.bInstanceValue ? h.AddObjectLocal(kObjectReference, pInstance) : h.AddLocal(kTypeInt32);
      CExecContext& context = h.context;
      // The result slot, two slots of the caller, then the argument.
      ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(7, nullptr) && context.bPushInt32(8, nullptr) &&
                  context.bPushInt32(5, nullptr));
      CXError error;
      EXPECT_EQ(context.bCallMethodOfValue(pValue, c.pszName, 1, &error), c.bDone);
      ASSERT_EQ(context.nStackDepth(), 4u) << "the caller's slots stay";
      if (c.bDone) {
        const CStackEntry& result = context.m_pStackTop[-4];
        // The result may come back as a 32-bit or a 64-bit integer. Reading it by its own kind
        // keeps the check independent of which one the call chose.
        EXPECT_EQ(result.nKind() == kTypeInt64 ? result.Get<int64_t>() : result.Get<int32_t>(), 15) << result.nKind();
        EXPECT_EQ(error.nCode, 0);
      } else {
        EXPECT_EQ(error.nCode, 1027);
      }
      // The call removes nothing, so the test pops its four slots itself, the result included.
      context.PopN(4);
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the call gave back what it took";
      context.m_bHalted = true;
      CInstance::Release(pInstance, 0, nullptr, &context);
    }
  }
}

TEST_F(MethodCallsTest, AMethodCalledOnAValueIsRefusedWhenTheStackLacksItsSlots) {
  CInstance* pInstance = CInstance::pNew(circle);
  ASSERT_NE(pInstance, nullptr);
  {
    CInterpreterHarness h;
    project.Attach(h.context);
    CExecContext& context = h.context;
    CVariable* pValue = h.AddObjectLocal(kObjectReference, pInstance);
    ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(7, nullptr) && context.bPushInt32(5, nullptr));
    // Three slots: one argument leaves no room for the result below it;
    // a count past the depth must not wrap around the check.
    for (uint32_t n : {1u, 4u, 0xffffffffu, 0xfffffffeu}) {
      SCOPED_TRACE(n);
      CXError error;
      EXPECT_FALSE(context.bCallMethodOfValue(pValue, u"Triple", n, &error));
      EXPECT_EQ(error.nCode, 1001);
      // A refusal comes before any change: the three slots are still there for the next count in
      // the loop.
      EXPECT_EQ(context.nStackDepth(), 3u);
    }
    context.PopN(3);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    context.m_bHalted = true;
    CInstance::Release(pInstance, 0, nullptr, &context);
  }
}

// Here the target is a variable and the argument count lies on the stack again. The holder made
// from the variable must give its count back whether the method ran or the variable was a number.
TEST_F(MethodCallsTest, AnObjectThatIsNoWindowHasItsMethodCalledByName) {
  CInstance* pInstance = CInstance::pNew(circle);
  ASSERT_NE(pInstance, nullptr);
  {
    CInterpreterHarness h;
    project.Attach(h.context);
    CExecContext& context = h.context;
    CVariable* pObject = h.AddObjectLocal(kObjectReference, pInstance);
    CVariable* pNumber = h.AddLocal(kTypeInt32);
    for (bool bInstance : {true, false}) {
      SCOPED_TRACE(bInstance ? "a class instance" : "a number");
      // Both passes use one context, so the error of an earlier call is cleared before the next.
      context.m_clError.Reset();
      ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(5, nullptr) && context.bPushInt32(1, nullptr));
      EXPECT_EQ(context.CallObjectProcedure(bInstance ? pObject : pNumber, u"Triple", true, 0), bInstance ? 1 : 0);
      if (bInstance) {
        ASSERT_EQ(context.nStackDepth(), 1u);
        EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 15);
      } else {
        // For a number the test asks just for some error and leaves open which one.
        EXPECT_NE(context.m_clError.nCode, 0);
      }
      context.PopN(context.nStackDepth());
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the object's holder was given back";
    }
    context.m_bHalted = true;
    CInstance::Release(pInstance, 0, nullptr, &context);
  }
}

TEST_F(MethodCallsTest, AStructureWithoutDescriptionHasNoMethodToCall) {
  // A structure local becomes the current object as its own data; without
  // a description there is no class to look the method up in, and the data
  // must not be read as an instance.
  CInterpreterHarness h;
  project.Attach(h.context);
  CExecContext& context = h.context;
  for (uint16_t nCode : {uint16_t(35), uint16_t(36)}) {
    SCOPED_TRACE(nCode);
    // The local is added inside the loop to the one harness, so the second type code gets a local
    // of its own next to the first.
    CVariable* pStructure = h.AddLocal(nCode);
    context.m_clError.Reset();
    ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(5, nullptr) && context.bPushInt32(1, nullptr));
    EXPECT_EQ(context.CallObjectProcedure(pStructure, u"Triple", true, 0), 0);
    // The answer is the same 1027 as for a name that is not found.
    EXPECT_EQ(context.m_clError.nCode, 1027);
    context.PopN(context.nStackDepth());
  }
}

TEST_F(MethodCallsTest, TheConstructorIsChosenAmongItsOverloadsByItsArguments) {
  constexpr uint32_t kPairElement = 46;
  constexpr uint32_t kOverloadCode = 8;  // (integer by reference, text): adds 1000
  // A project of its own is needed here: element 46 and code id 8 already belong to Spot's method
  // in the fixture's project.
  CProcedureProject pairs;
  pairs.Add(Method(kPairElement, kConstructorCode, 1));
  SProcedureSpec overload = Method(kPairElement, kOverloadCode, 1000);
  // Both parameters are mandatory, so a call with one argument cannot match this overload. The
  // second local extends the parameter list that Method set up, whose code still changes local 0.
  overload.nMandatory = overload.nDeclared = 2;
  overload.locals = {kInt, {16, 0}};
  pairs.Add(overload);
  ASSERT_TRUE(pairs.bBuild());
  CClassDescription* pair = NewClass(u"Pair", kPairElement, true);
  // The overload hangs on the constructor's method entry and is known by its code id. The call has
  // to choose between this entry and the constructor's own code.
  pair->m_pConstructor->overloads.push_back({kOverloadCode, 0, 0});
  struct SCase {
    const char* pszWhat;
    std::string arguments;
    uint32_t n;
    int32_t nLocalAfter;  // 10 before the call
  } const cases[] = {
      {"one argument", "OP_REF_LOCAL 0\n", 1, 11},
      {"with a text", "OP_REF_LOCAL 0\nOP_PUSH_TEXT t:\"x\" d:0\n", 2, 1010},
  };
  // The step shows which code ran: one argument gives 10 + 1 = 11, and a further text argument
  // gives 10 + 1000 = 1010.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInstance* pInstance = CInstance::pNew(pair);
    ASSERT_NE(pInstance, nullptr);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.AddObjectLocal(kObjectReference, pInstance);
    pairs.Attach(h.context);
    h.Load("OP_PUSH_INT32 10\nOP_STORE_LOCAL 0\nOP_LOCAL_TO_CURRENT_OBJECT 1\nOP_PUSH_EMPTY\n" + c.arguments +
               "OP_PUSH_INT32 " + std::to_string(c.n) + "\nOP_CALL_CONSTRUCTOR d:4294967295\nOP_RETURN\n",
           600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.nLocalInt32(0), c.nLocalAfter);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.context.m_bHalted = true;
    CInstance::Release(pInstance, 0, nullptr, &h.context);
  }
  // Pair is not a member of the fixture, so TearDown does not free it.
  testclasses::Free({pair});
}

}  // namespace

namespace {

// The call-table instruction of the opcode run on its own, with an entry
// that calls the method Triple by name on the object on top.
TEST_F(MethodCallsTest, ATableEntryCallsAMethodByNameOnTheObjectOnTop) {
  static const char16_t kTriple[] = u"Triple";
  CInstance* pInstance = CInstance::pNew(circle);
  ASSERT_NE(pInstance, nullptr);
  // nWords is the length of the table entry in 32-bit words and nNameWord the index of the word
  // that holds the method name. Both differ between the instructions, and the version fits the
  // instruction.
  struct SCase {
    const char* pszText;
    uint32_t nVersion;
    uint32_t nWords;
    uint32_t nNameWord;
    OpcodeFn pfn;
    bool bValueObject;  // the object on top: a value object, else the instance itself
  };
  const SCase cases[] = {
      {"OP_CALL_TABLE_5 d:0 d:0\n", 400, 5, 1, OpCallTable5, true},
      {"OP_CALL_TABLE_6 d:0 d:0\n", 400, 6, 1, OpCallTable6, false},
      {"OP_CALL_TABLE_10 d:0 d:0\n", 600, 10, 4, OpCallTable10, false},
  };
  {
    CInterpreterHarness h;
    project.Attach(h.context);
    CExecContext& context = h.context;
    CVariable* pObject = h.AddObjectLocal(kObjectReference, pInstance);
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.pszText);
      // The table holds a single entry, at offset 0. For OP_CALL_TABLE_10 that is ten words or 40
      // bytes, with the name in word 4.
      std::vector<uint32_t> table(c.nWords, 0);
      table[0] = 0xD0000000u;  // by name, on the object, with result
      table[c.nNameWord] = codenames::nAddress(kTriple);
      h.Load(c.pszText, c.nVersion);
      // The table and the range of the name texts are put into the block after Load, since Load
      // runs again for each case on the same harness. The block refers to the vector's memory, so
      // the vector has to live until the handler has run.
      h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
      h.block.texts[1] = codenames::Range();
      h.block.nCallTableSize = uint32_t(table.size() * 4);
      h.code->m_pContext = &context;
      h.code->SetPosition(1);
      context.m_pCodeInstance = h.code.get();
      context.m_nCodeVersion = c.nVersion;
      ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(5, nullptr) && context.bPushInt32(1, nullptr));
      // The object goes on top of the usual three slots, above the argument count. The handler
      // takes it from there and not from the current object, and one slot with the result remains
      // of the four.
      if (c.bValueObject) {
        // SetRaw copies the pointer and nothing more, so the reference the slot stands for is
        // added by hand first. The handler gives it back along with the slot.
        pObject->AddRef();
        (context.m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
      } else {
        (context.m_pStackTop++)->SetObject(pInstance);
      }
      // The handler is called directly and not through an opcode table, which is why the code
      // version was set in the context by hand.
      c.pfn(&context);
      context.m_pCodeInstance = nullptr;
      ASSERT_EQ(context.nStackDepth(), 1u);
      EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 15);
      context.PopN(context.nStackDepth());
      EXPECT_EQ(pInstance->nObjectCount(), 1) << "the object on top was given back";
    }
    context.m_bHalted = true;
    CInstance::Release(pInstance, 0, nullptr, &context);
  }
}

// A destroyed instance on top runs no method: its members are gone.
TEST_F(MethodCallsTest, ATableEntryRunsNoMethodOfADestroyedInstance) {
  static const char16_t kTriple[] = u"Triple";
  CInterpreterHarness h;
  project.Attach(h.context);
  CExecContext& context = h.context;
  CInstance* pInstance = CInstance::pNew(circle);
  ASSERT_NE(pInstance, nullptr);
  // Destroy ends the instance but leaves the count from pNew in place, so the object can still be
  // pushed and its count read. Release would have given up that count.
  CInstance::Destroy(pInstance, &context);
  // Same entry layout as for OP_CALL_TABLE_10 above: ten words with the name in word 4. The name
  // itself is valid, so the refusal is due to the state of the instance.
  std::vector<uint32_t> table(10, 0);
  table[0] = 0xD0000000u;  // by name, on the object, with result
  table[4] = codenames::nAddress(kTriple);
  h.Load("OP_CALL_TABLE_10 d:0 d:0\n", 600);
  h.block.pCallTable = reinterpret_cast<uint8_t*>(table.data());
  h.block.texts[1] = codenames::Range();
  h.block.nCallTableSize = uint32_t(table.size() * 4);
  h.code->m_pContext = &context;
  h.code->SetPosition(1);
  context.m_pCodeInstance = h.code.get();
  context.m_nCodeVersion = 600;
  ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(5, nullptr) && context.bPushInt32(1, nullptr));
  (context.m_pStackTop++)->SetObject(pInstance);
  // Cleared right before the handler runs, so the code checked below can come from this call
  // alone.
  gRaised = SRaised{};
  OpCallTable10(&context);
  context.m_pCodeInstance = nullptr;
  EXPECT_EQ(gRaised.nCode, 3302);
  // The depth after the refused call is not fixed by this test. Whatever is left is popped before
  // the count is compared.
  context.PopN(context.nStackDepth());
  EXPECT_EQ(pInstance->nObjectCount(), 1) << "the object on top was given back";
  context.m_bHalted = true;
  CInstance::Release(pInstance, 0, nullptr, &context);
}

}  // namespace
