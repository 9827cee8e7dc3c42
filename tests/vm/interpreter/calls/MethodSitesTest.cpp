#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/calls/MethodSites.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/members/MembersInPlace.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/classes/Instance.h"

namespace {

using sourcetest::SProcedureSpec;

constexpr uint32_t kShapeElement = 60;
constexpr uint32_t kOtherElement = 62;
constexpr uint32_t kCircleElement = 64;
constexpr uint32_t kTripleCode = 7;  // x + x + x, code the flat road runs
constexpr uint32_t kQuadCode = 8;    // x * 4, code the light road runs
constexpr uint32_t kHalfCode = 9;    // 10 / x
constexpr uint32_t kLessCode = 10;   // x - 1, code the flat road runs
constexpr uint16_t kObjectReference = 111;

SProcedureSpec Method(const char16_t* pszName, uint32_t nElement, uint32_t nCode, const std::string& text) {
  SProcedureSpec spec;
  spec.name = pszName;
  spec.nObjectLow = nElement;
  spec.nCodeId = nCode;
  spec.nMandatory = spec.nDeclared = 1;
  spec.locals = {{8, 0}};
  spec.text = text;
  return spec;
}

const std::string kTripleText =
    "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_RETURN_VALUE\n";
const std::string kQuadText = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 4\nOP_MUL_INT\nOP_RETURN_VALUE\n";

// Shape.Triple(x) = 3x, Other.Triple(x) = 4x (its own code of another
// element), Circle derived from Shape, Shape.Half(x) = 10 / x and
// Shape.Less(x) = x - 1. Each
// test runs one call site, the call of the method on the object in local
// 0 with the argument 5, again and again on the objects it puts there.
class MethodSitesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InstallInstanceProcedures();
    project.Add(Method(u"Triple", kShapeElement, kTripleCode, kTripleText));
    project.Add(Method(u"Triple", kOtherElement, kQuadCode, kQuadText));
    project.Add(Method(u"Triple", kCircleElement, kQuadCode, kQuadText));
    project.Add(Method(u"Half", kShapeElement, kHalfCode,
                       "OP_PUSH_INT32 10\nOP_PUSH_LOCAL_INT32 0\nOP_DIV_INT\nOP_RETURN_VALUE\n"));
    project.Add(Method(u"Less", kShapeElement, kLessCode,
                       "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\nOP_RETURN_VALUE\n"));
    ASSERT_TRUE(project.bBuild());
    shape = NewClass(u"Shape", kShapeElement, {});
    testclasses::AddMethod(shape, u"Triple", kTripleCode);
    testclasses::AddMethod(shape, u"Half", kHalfCode);
    testclasses::AddMethod(shape, u"Less", kLessCode);
    testclasses::Finish(shape);
    other = NewClass(u"Other", kOtherElement, {});
    testclasses::AddMethod(other, u"Triple", kQuadCode);
    testclasses::Finish(other);
    circle = NewClass(u"Circle", kCircleElement, {shape});
    testclasses::Finish(circle);
    h.AddObjectLocal(kObjectReference, nullptr);
    project.Attach(h.context);
  }
  void TearDown() override {
    testclasses::Free({circle, other, shape});
    CRaisedErrorsTest::TearDown();
  }
  static CClassDescription* NewClass(const std::u16string& name, uint32_t nElement,
                                     std::vector<CClassDescription*> bases) {
    CClassDescription* d = testclasses::NewClass(name, std::move(bases));
    d->m_nCodeId = nElement;
    return d;
  }
  void LoadCallOf(const char* pszMethod, uint32_t nArgument = 5) {
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_EMPTY\nOP_PUSH_INT32 " + std::to_string(nArgument) +
               "\nOP_PUSH_INT32 1\nOP_CALL_METHOD_BY_NAME_64 t:\"" + pszMethod + "\" d:0 d:0 d:2\nOP_RETURN_VALUE\n",
           600);
  }
  // The site's answer on an instance of the class; -1 when the call is
  // refused (the error in gRaised). The instance is gone after.
  int32_t nCallOn(CClassDescription* pClass) {
    CInstance* pInstance = CInstance::pNew(pClass);
    EXPECT_NE(pInstance, nullptr);
    std::memcpy(const_cast<uint8_t*>(h.pLocalStorage(0)), &pInstance, sizeof pInstance);
    gRaised = SRaised{};
    const bool bRan = h.bRun();
    const int32_t nAnswer = bRan ? h.result.Get<int32_t>() : -1;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object was given back";
    h.result.Clear(&h.context);
    CInstance::Release(pInstance, 0, nullptr, &h.context);
    return nAnswer;
  }

  sourcetest::CProcedureProject project;
  CInterpreterHarness h;
  CClassDescription* shape = nullptr;
  CClassDescription* other = nullptr;
  CClassDescription* circle = nullptr;
};

// The site runs each object's own class's method, whichever object it
// met before; a derived class without its own runs its base's. Each
// object is called more than once, so the later calls take the faster
// roads a parked call opens.
TEST_F(MethodSitesTest, EachObjectAtTheSiteRunsTheMethodOfItsOwnClass) {
  LoadCallOf("Triple");
  struct SCase {
    CClassDescription** ppClass;
    int32_t nAnswer;
  } const cases[] = {{&shape, 15}, {&shape, 15}, {&other, 20}, {&other, 20}, {&shape, 15},
                     {&circle, 15}, {&other, 20}, {&circle, 15}};
  int nStep = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(++nStep);
    EXPECT_EQ(nCallOn(*c.ppClass), c.nAnswer);
    EXPECT_EQ(gRaised.nCode, 0);
  }
}

// A class read anew with a method of its own where it took its base's
// before: the site runs the new method.
TEST_F(MethodSitesTest, AClassMadeAnewWithItsOwnMethodIsNotAnsweredByTheOldOne) {
  LoadCallOf("Triple");
  EXPECT_EQ(nCallOn(circle), 15);
  EXPECT_EQ(nCallOn(circle), 15);
  circle->Clear();
  circle->AddBase(shape, 2, 0);
  testclasses::AddMethod(circle, u"Triple", kQuadCode);
  testclasses::Finish(circle);
  EXPECT_EQ(nCallOn(circle), 20);
  EXPECT_EQ(nCallOn(circle), 20);
}

// The method's code taken out of the store: the site finds no code, as a
// first call would (1027), instead of running what was freed.
TEST_F(MethodSitesTest, AMethodWhoseCodeLeftTheStoreIsRefused) {
  LoadCallOf("Triple");
  EXPECT_EQ(nCallOn(shape), 15);
  EXPECT_EQ(nCallOn(shape), 15);
  project.store.RemoveEntry(project.pEntry(kShapeElement, kTripleCode));
  EXPECT_EQ(nCallOn(shape), -1);
  EXPECT_EQ(gRaised.nCode, 1027);
  EXPECT_EQ(nCallOn(other), 20) << "another class's method still runs";
}

// Code loaded after whose call names the address of a name the site kept,
// now no text of the running code (the old code still in memory, its text
// unchanged there), is refused as any such name is, not answered by the
// method kept.
TEST_F(MethodSitesTest, AKeptNameThatIsNoTextOfTheRunningCodeIsRefused) {
  LoadCallOf("Triple");
  EXPECT_EQ(nCallOn(shape), 15);
  EXPECT_EQ(nCallOn(shape), 15);
  // The call's name operand: after the local's, the empty slot's and the
  // two constants' instructions and the call's opcode.
  constexpr size_t kNameOperand = 15;
  uint32_t nName = 0;
  std::memcpy(&nName, h.block.pCode + kNameOperand, sizeof nName);
  // The old code's bytes, its texts among them, stay where they are.
  const SAssembledCode old = std::move(h.assembled);
  h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n18 d:" +
             std::to_string(nName) + " d:0 d:0 d:2\nOP_RETURN_VALUE\n",
         600);
  EXPECT_EQ(nCallOn(shape), -1);
  EXPECT_EQ(gRaised.nCode, 1001);
}

// A method that fails raises the same error on every call, the first
// (general road) and the later ones (parked, light road), and leaves the
// stack and the object as they were.
TEST_F(MethodSitesTest, AFailingMethodRaisesTheSameOnEveryCall) {
  LoadCallOf("Half", 0);
  EXPECT_EQ(nCallOn(shape), -1);
  const int32_t nFirst = gRaised.nCode;
  EXPECT_NE(nFirst, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(nCallOn(shape), -1);
    EXPECT_EQ(gRaised.nCode, nFirst);
    EXPECT_EQ(gRaised.nCount, 1);
  }
}

// A method call whose arguments are pushes of an empty slot, constants and
// 32-bit locals runs at once on the local's instance, without a count of
// its own on the flat road: each row gives what the same instructions give
// one by one (a no-op after the instance is made current keeps them apart),
// the answer, the error raised and the instance's count alike.
TEST_F(MethodSitesTest, AMethodCallInPlaceAgreesWithTheInstructionsOneByOne) {
  CVariable* pArgument = h.AddLocal(8);
  const int32_t nFive = 5;
  std::memcpy(pArgument->m_pStorage, &nFive, sizeof nFive);
  const std::string kCall64 = "OP_CALL_METHOD_BY_NAME_64 t:\"Triple\" d:0 d:0 d:2\n";
  struct SCase {
    const char* pszWhat;
    std::string pushes;
    std::string call;
    uint32_t nVersion;
    CClassDescription** ppClass;
    bool bInPlace;      // the call runs at once
    uint32_t nCut = 0;  // bytes cut off the code's end (its return and the call's flags)
  } const cases[] = {
      {"constants, the flat road", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n", kCall64, 600, &shape, true},
      {"a 32-bit local", "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 1\n", kCall64, 600, &shape, true},
      {"the light road, counted", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n", kCall64, 600, &other, true},
      {"a base's method", "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 1\n", kCall64, 600, &circle, true},
      {"a method that fails", "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_PUSH_INT32 1\n",
       "OP_CALL_METHOD_BY_NAME_64 t:\"Half\" d:0 d:0 d:2\n", 600, &shape, true},
      {"no such method", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n",
       "OP_CALL_METHOD_BY_NAME_64 t:\"Quadruple\" d:0 d:0 d:2\n", 600, &shape, true},
      {"a local the code lacks", "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 7\nOP_PUSH_INT32 1\n", kCall64, 600, &shape, false},
      {"a name that is no text of the code", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n",
       "18 d:99999 d:0 d:0 d:2\n", 600, &shape, false},
      {"an addition among the pushes", "OP_PUSH_EMPTY\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\nOP_ADD_INT\nOP_PUSH_INT32 1\n",
       kCall64, 600, &shape, false},
      {"the short form", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n",
       "OP_CALL_METHOD_BY_NAME t:\"Triple\" d:0 d:2\n", 102, &shape, true},
      {"the long form", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n",
       "OP_CALL_METHOD_BY_NAME_41 t:\"Triple\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:2\n", 600, &shape, true},
      {"the code one byte short", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n", kCall64, 600, &shape, true, 2},
      {"the code one field short", "OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n", kCall64, 600, &shape, true, 5},
  };
  // The code of the row (with the no-op when apart), accepted without the
  // bytes cut off its end.
  const auto load = [this](const SCase& c, bool bApart) {
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\n" + std::string(bApart ? "OP_NOP\n" : "") + c.pushes + c.call +
               "OP_RETURN_VALUE\n",
           c.nVersion);
    if (!c.nCut) return;
    h.accepted = pAcceptCode(h.assembled.bytes.data(), h.assembled.nCodeSize - c.nCut);
    h.block.pCode = h.accepted.get();
    h.block.nSize = h.assembled.nCodeSize - c.nCut;
    h.code->m_pIp = h.block.pCode;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    int32_t anAnswers[2];
    int32_t anRaised[2];
    for (int i = 0; i < 2; ++i) {
      load(c, i == 1);
      // Twice, so that the later call takes the roads a parked call opens.
      nCallOn(*c.ppClass);
      anAnswers[i] = nCallOn(*c.ppClass);
      anRaised[i] = gRaised.nCode;
    }
    EXPECT_EQ(anAnswers[0], anAnswers[1]);
    EXPECT_EQ(anRaised[0], anRaised[1]);
    // The instructions after the instance made current: run at once, or
    // declined with the stack and the position as they were.
    load(c, false);
    h.context.ResetState();  // after a fatal error of the runs above
    h.context.m_pOpcodeTable = pOpcodeTableForVersion(c.nVersion);
    CInstance* pInstance = CInstance::pNew(*c.ppClass);
    ASSERT_NE(pInstance, nullptr);
    std::memcpy(const_cast<uint8_t*>(h.pLocalStorage(0)), &pInstance, sizeof pInstance);
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    constexpr uint32_t kAfterTheLocal = 3;
    h.code->SetPosition(kAfterTheLocal);
    EXPECT_EQ(bMethodCallInPlace(&h.context, pInstance), c.bInPlace);
    if (!c.bInPlace) {
      EXPECT_EQ(h.code->nPosition(), kAfterTheLocal);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    h.context.m_pCodeInstance = nullptr;
    h.context.PopN(h.context.nStackDepth());
    CInstance::Release(pInstance, 0, nullptr, &h.context);
  }
}

// Two call sites in place in a loop of the code, pass after pass on one
// instance, each after a push of a local: Triple runs on the flat road,
// then Half on the light road or Less on the flat road too (no handler
// runs between the two calls, nor between the passes). Every pass gives
// its answers; the instance's count is given back.
TEST_F(MethodSitesTest, CallsInPlaceInALoopAnswerEveryPass) {
  h.AddLocal(8);  // i
  h.AddLocal(8);  // the sum
  const auto call = [](const char* pszMethod) {
    return std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 1\n") +
           "OP_CALL_METHOD_BY_NAME_64 t:\"" + pszMethod + "\" d:0 d:0 d:2\nOP_PUSH_LOCAL 2\nOP_ADD\nOP_STORE_LOCAL 2\n";
  };
  // Triple of 0 to 3 (18), then Half of 1 to 4 (10 + 5 + 3 + 2) or Less
  // of 1 to 4 (0 + 1 + 2 + 3).
  const struct {
    const char* pszSecond;
    int32_t nSum;
  } cases[] = {{"Half", 38}, {"Less", 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszSecond);
    h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 1\nOP_PUSH_INT32 0\nOP_STORE_LOCAL 2\nloop:\n"
           "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 4\nOP_LT_INT_JUMP_IF_FALSE @done\n" +
               call("Triple") + "OP_INC_LOCAL_INT32 1\n" + call(c.pszSecond) +
               "OP_JUMP @loop\ndone:\nOP_PUSH_LOCAL 2\nOP_RETURN_VALUE\n",
           600);
    EXPECT_EQ(nCallOn(shape), c.nSum);
    EXPECT_EQ(gRaised.nCode, 0);
    EXPECT_EQ(nCallOn(shape), c.nSum) << "a second run, on the roads the first opened";
  }
}

}  // namespace

// The kept name is compared with the operand unit by unit, two at a time:
// a difference in any unit, the last of an odd or even count included, is
// seen, and nothing past the count is read.
TEST(MethodSiteNames, UnitsDifferingAnywhereAreSeen) {
  struct SCase {
    const char16_t* pszA;
    const char16_t* pszB;
    size_t nUnits;
    bool bSame;
  } const kCases[] = {
      {u"", u"", 0, true},           {u"S", u"S", 1, true},         {u"S", u"T", 1, false},
      {u"Step", u"Step", 5, true},   {u"Step", u"Stex", 5, false},  {u"Step", u"Steps", 5, false},
      {u"Ste", u"Stf", 4, false},    {u"Step", u"Xtep", 5, false},  {u"Step", u"Stop", 4, false},
      {u"Stepper", u"Stepxyz", 4, true},
  };
  for (const SCase& row : kCases) {
    SCOPED_TRACE(std::string(row.pszA, row.pszA + std::char_traits<char16_t>::length(row.pszA)));
    EXPECT_EQ(bSameUnits(row.pszA, row.pszB, row.nUnits), row.bSame);
  }
}
