// A local's instance made current with the member instruction right after
// it: the pair the dispatch loop does at once gives what the two
// instructions give one by one (an instruction between them parts them),
// a read over a wider value left in the slot included,
// steps as two instructions under the debugger, and a write form with no
// value on the stack is refused. What the loop keeps from one pair to the
// next gives way to a handler's change of the local or of a site's name,
// and to another thread running the same code on another class.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/PointInstanceTest.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/loop/DispatchLoop.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/MemberBindingCache.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"

namespace {

constexpr uint16_t kObjectReference = 111;
CInstance* gpOther = nullptr;

class LocalMemberPairTest : public CPointInstanceTest {};

// Each access on a live and a destroyed instance of Point and of a class
// with a composed member before x; each program runs twice in its
// harness, so that by name the second run finds the binding kept by the
// first. A write stores 40 from above a marker slot of 5, which the
// program returns.
TEST_F(LocalMemberPairTest, ThePairGivesWhatTheTwoInstructionsGive) {
  CClassDescription* holder = testclasses::NewClass(u"Holder");
  CVariableEntry* pComposed = testclasses::AddVariable(holder, u"c", 0);
  pComposed->type.SetCode(37);
  pComposed->type.SetDescription(point);
  pComposed->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
  testclasses::AddVariable(holder, u"x", CObjectSlot::kSize);
  testclasses::Finish(holder);
  CInstance* pHolder = CInstance::pNew(holder);
  CInstance* pDestroyed = CInstance::pNew(point);
  CInstance::Destroy(pDestroyed, nullptr);
  struct SAccess {
    const char* pszName;
    const char* pszValue;  // pushed before the pair; empty for a read
    const char* pszPoint;  // the access on Point; % stands for x's offset in Holder
    const char* pszHolder;
  } const accesses[] = {
      {"read by offset", "", "93 b:1 d:0 w:8 d:0 d:0", "93 b:1 d:% w:8 d:0 d:0"},
      {"write by offset", "OP_PUSH_INT32 40", "94 b:1 d:0 w:8 d:0 d:0", "94 b:1 d:% w:8 d:0 d:0"},
      {"truth value read by offset", "", "93 b:1 d:0 w:1 d:0 d:0", "93 b:1 d:% w:1 d:0 d:0"},
      {"text written by offset", "OP_PUSH_TEXT t:\"40\" d:0", "94 b:1 d:0 w:8 d:0 d:0", "94 b:1 d:% w:8 d:0 d:0"},
      {"64-bit value written by offset", "OP_PUSH_TYPED_CONST w:9 w:2 i64:40", "94 b:1 d:0 w:8 d:0 d:0",
       "94 b:1 d:% w:8 d:0 d:0"},
      {"real written by offset", "OP_PUSH_TYPED_CONST w:12 w:2 f64:40.75", "94 b:1 d:0 w:8 d:0 d:0",
       "94 b:1 d:% w:8 d:0 d:0"},
      {"read by name", "", "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0", "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0"},
      {"written by name", "OP_PUSH_INT32 40", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF",
       "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF"},
      {"text written by name", "OP_PUSH_TEXT t:\"40\" d:0", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF",
       "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF"},
      {"real written by name", "OP_PUSH_TYPED_CONST w:12 w:2 f64:40.75",
       "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF"},
      // The access-mode byte 38 increments the member; the value pushed stays.
      {"incremented by name", "OP_PUSH_INT32 40", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\n38",
       "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\n38"},
      {"missing member by name", "", "OP_PUSH_MEMBER_BY_NAME_64 t:\"y\" d:0",
       "OP_PUSH_MEMBER_BY_NAME_64 t:\"y\" d:0"},
  };
  const std::string holderOffset = std::to_string(CObjectSlot::kSize);
  auto x = [](CInstance* pObject) -> uint8_t* {
    CClassDescription* pClass = pObject->pDescription();
    return pObject->pDataBase() + pClass->nDataDisplacement() + (pClass->Name() == u"Holder" ? CObjectSlot::kSize : 0);
  };
  for (CInstance* pTarget : {pInstance, pHolder, pDestroyed})
    for (const SAccess& access : accesses) {
      std::string form = pTarget == pHolder ? access.pszHolder : access.pszPoint;
      if (const size_t nAt = form.find('%'); nAt != std::string::npos) form.replace(nAt, 1, holderOffset);
      const bool bWrite = *access.pszValue != 0;
      struct SOutcome {
        bool bDone;
        int32_t nResult, nError, nX;
        uint32_t nDepth;
        int32_t nCount;
      } outcomes[2][2];
      for (int nBetween = 0; nBetween < 2; ++nBetween) {
        CInterpreterHarness h;
        h.AddObjectLocal(kObjectReference, pTarget);
        h.Load(std::string(bWrite ? "OP_PUSH_INT32 5\n" : "") + access.pszValue + "\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" +
                   (nBetween ? "OP_NOP\n" : "") + form + "\nOP_RETURN_VALUE\n",
               600);
        for (int nRun = 0; nRun < 2; ++nRun) {
          SCOPED_TRACE(std::string(access.pszName) + (nBetween ? ", parted" : ", paired") + ", run " +
                       std::to_string(nRun) + ", " + std::string(pTarget == pHolder ? "Holder" : "Point") +
                       (pTarget == pDestroyed ? " (destroyed)" : ""));
          const int32_t nSeven = 7;
          std::memcpy(x(pTarget), &nSeven, sizeof nSeven);
          gRaised = SRaised{};
          const bool bDone = h.bRun();
          int32_t nX = 0;
          std::memcpy(&nX, x(pTarget), sizeof nX);
          outcomes[nBetween][nRun] = {bDone,          h.result.Get<int32_t>(),   gRaised.nCode, nX,
                                      h.context.nStackDepth(), pTarget->nObjectCount()};
          EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the access takes the current object";
          h.result.Clear(&h.context);
        }
      }
      SCOPED_TRACE(std::string(access.pszName) + " on " + (pTarget == pHolder ? "Holder" : "Point") +
                   (pTarget == pDestroyed ? " (destroyed)" : ""));
      for (int nRun = 0; nRun < 2; ++nRun) {
        const SOutcome& paired = outcomes[0][nRun];
        const SOutcome& parted = outcomes[1][nRun];
        EXPECT_EQ(paired.bDone, parted.bDone);
        EXPECT_EQ(paired.nError, parted.nError);
        EXPECT_EQ(paired.nX, parted.nX);
        EXPECT_EQ(paired.nDepth, parted.nDepth);
        EXPECT_EQ(paired.nCount, 1) << "the instance's count is given back";
        EXPECT_EQ(parted.nCount, 1);
        if (paired.bDone) {
          EXPECT_EQ(paired.nResult, parted.nResult);
        }
      }
      EXPECT_EQ(outcomes[0][0].bDone, outcomes[0][1].bDone) << "the second run goes as the first";
      EXPECT_EQ(outcomes[0][0].nX, outcomes[0][1].nX);
      EXPECT_EQ(outcomes[0][1].nResult, outcomes[0][0].nResult);
    }
  // The plain cases read 7 and write 40 through either road.
  CInterpreterHarness h;
  h.AddObjectLocal(kObjectReference, pHolder);
  h.Load("OP_PUSH_INT32 40\nOP_LOCAL_TO_CURRENT_OBJECT 0\n94 b:1 d:" + holderOffset +
             " w:8 d:0 d:0\nOP_LOCAL_TO_CURRENT_OBJECT 0\n93 b:1 d:" + holderOffset + " w:8 d:0 d:0\nOP_RETURN_VALUE\n",
         600);
  EXPECT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 40);
  for (CInstance* pObject : {pHolder, pDestroyed}) {
    EXPECT_EQ(pObject->nObjectCount(), 1);
    CInstance::Release(pObject, 0, nullptr, nullptr);
  }
  testclasses::Free({holder});
}

// A member read into a slot that last held a 64-bit value, then widened
// by an addition to a 64-bit value: the paired read gives the member alone,
// as the parted one does, on each run.
TEST_F(LocalMemberPairTest, AReadOverAWiderValueGivesTheMemberAlone) {
  SetX(7);
  for (const char* pszAccess : {"93 b:1 d:0 w:8 d:0 d:0", "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0"})
    for (const char* pszBetween : {"", "OP_NOP\n"}) {
      SCOPED_TRACE(std::string(pszAccess) + (*pszBetween ? " parted" : " paired"));
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pInstance);
      h.Load(std::string("OP_PUSH_TYPED_CONST w:9 w:2 i64:-1\nOP_POP\nOP_LOCAL_TO_CURRENT_OBJECT 0\n") + pszBetween +
                 pszAccess + "\nOP_PUSH_TYPED_CONST w:9 w:2 i64:0\nOP_ADD\nOP_RETURN_VALUE\n",
             600);
      for (int nRun = 0; nRun < 2; ++nRun) {
        ASSERT_TRUE(h.bRun());
        EXPECT_EQ(h.result.Get<int64_t>(), 7) << "run " << nRun;
        h.result.Clear(&h.context);
      }
      EXPECT_EQ(pInstance->nObjectCount(), 1);
    }
}

// Under the debugger one step runs one instruction: after the first the
// local's instance is current (with a count of its own), after the second
// the member is on the stack and the count given back.
TEST_F(LocalMemberPairTest, UnderTheDebuggerThePairRunsAsTwoSteps) {
  SetX(7);
  for (const char* pszAccess : {"93 b:1 d:0 w:8 d:0 d:0", "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0"}) {
    SCOPED_TRACE(pszAccess);
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + pszAccess + "\nOP_RETURN_VALUE\n", 600);
    // A run without the debugger keeps the binding by name.
    EXPECT_TRUE(h.bRun());
    h.result.Clear(&h.context);
    h.code->SetPosition(0);
    h.code->m_bDebugging = true;
    h.context.m_pCodeInstance = h.code.get();
    h.context.UseOpcodesOf(*h.code);
    DispatchOne(&h.context, h.code.get());
    EXPECT_EQ(h.code->nPosition(), 3u) << "the step stops on the member instruction";
    EXPECT_EQ(h.context.m_CurrentObject.pObject, pInstance);
    EXPECT_EQ(pInstance->nObjectCount(), 2);
    DispatchOne(&h.context, h.code.get());
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 7);
    h.context.PopN(1);
    h.context.m_pCodeInstance = nullptr;
  }
}

// A member reached by name through the held object, seen through its whole
// class, keeps the binding the pair looks up for that site: a pair after
// an access the general road made finds it.
TEST_F(LocalMemberPairTest, TheGeneralRoadKeepsTheBindingThePairFinds) {
  SetX(7);
  struct SAccess {
    const char* pszCode;
    uint32_t nNameAt;  // where the name's address lies in the code
  } const accesses[] = {
      {"OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_NOP\nOP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n", 5},
      {"OP_PUSH_INT32 40\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_NOP\nOP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF\n"
       "OP_RETURN\n",
       10},
  };
  for (const SAccess& access : accesses) {
    SCOPED_TRACE(access.pszCode);
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(access.pszCode, 600);
    ASSERT_TRUE(h.bRun());
    h.result.Clear(&h.context);
    uint32_t nName = 0;
    std::memcpy(&nName, h.block.pCode + access.nNameAt, sizeof nName);
    const auto* pszSite = reinterpret_cast<const char16_t*>(uintptr_t(nName));
    ASSERT_EQ(std::u16string(pszSite), u"x");
    EXPECT_NE(pKeptBinding(pszSite, *point, nullptr), nullptr);
  }
}

// What the handler of OP_NOP does to the local's variable between two
// pairs on it, in a copy of the version-8 table.
CVariable* gpLocal = nullptr;
void (*gpfnChange)(CVariable& local) = nullptr;
void KP_OPCODE_CALL ChangeTheLocal(CExecContext*) noexcept { gpfnChange(*gpLocal); }

std::vector<OpcodeHandler> ChangingTable() {
  std::vector<OpcodeHandler> table(pOpcodeTableForVersion(600), pOpcodeTableForVersion(600) + kOpcodeTableSize);
  CInterpreterHarness assembler;
  assembler.Load("OP_NOP\n", 600);
  table[assembler.block.pCode[0]].pfnHandler = ChangeTheLocal;
  return table;
}

// Runs the loaded code from its start to its end over the table: through
// the dispatch loop, or one instruction at a time.
void RunOver(CInterpreterHarness& h, const std::vector<OpcodeHandler>& table, bool bInline) {
  CExecContext& c = h.context;
  c.m_pCodeInstance = h.code.get();
  h.code->m_pContext = &c;
  c.m_pOpcodeTable = table.data();
  h.code->SetPosition(0);
  c.m_nState = kStateRunning;
  if (bInline)
    RunDispatchLoop(&c, h.code.get(), ELoopEnd::kStateReturn);
  else
    while (c.m_nState < kStateReturn) DispatchOne(&c, h.code.get());
  c.m_pCodeInstance = nullptr;
}

// A handler run between two pairs on one local may change what the first
// pair found: the second sees the change. The program reads x through the
// local, runs the changing instruction, reads x again and returns; after a
// run without the change, the
// dispatch loop and the instructions one at a time leave the same stack,
// error, member and counts. The other instance's x is 9.
TEST_F(LocalMemberPairTest, AChangeBetweenTwoPairsReachesTheSecond) {
  SetX(7);
  struct SChange {
    const char* pszName;
    void (*pfnChange)(CVariable& local);
  } const changes[] = {
      {"nothing changed", [](CVariable&) {}},
      {"another instance assigned",
       [](CVariable& local) { std::memcpy(local.m_pStorage, &gpOther, sizeof gpOther); }},
      {"the instance destroyed",
       [](CVariable& local) {
         CInstance* pHeld = nullptr;
         std::memcpy(&pHeld, local.m_pStorage, sizeof pHeld);
         CInstance::Destroy(pHeld, nullptr);
       }},
      {"the local made an integer", [](CVariable& local) { local.m_type = CValueType(8, 0); }},
  };
  const std::vector<OpcodeHandler> table = ChangingTable();
  for (const char* pszRead : {"93 b:1 d:0 w:8 d:0 d:0", "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0"})
    for (const SChange& change : changes) {
      SCOPED_TRACE(std::string(change.pszName) + ", " + pszRead);
      struct SOutcome {
        std::vector<int32_t> stack;
        int32_t nError, nX, nCount;
      } outcomes[2];
      for (int nInline = 0; nInline < 2; ++nInline) {
        CInstance* pTarget = CInstance::pNew(point);
        gpOther = CInstance::pNew(point);
        const int32_t nSeven = 7, nNine = 9;
        std::memcpy(pTarget->pDataBase() + point->nDataDisplacement(), &nSeven, 4);
        std::memcpy(gpOther->pDataBase() + point->nDataDisplacement(), &nNine, 4);
        CInterpreterHarness h;
        gpLocal = h.AddObjectLocal(kObjectReference, pTarget);
        const std::string pair = std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + pszRead + "\n";
        h.Load(pair + "OP_NOP\n" + pair + "OP_RETURN\n", 600);
        CExecContext& c = h.context;
        const CStackEntry* pBase = c.m_pStackTop;
        gRaised = SRaised{};
        // A run without the change first, so that by name the changing run
        // finds the binding kept.
        for (int nRun = 0; nRun < 2 && !gRaised.nCode; ++nRun) {
          gpfnChange = nRun ? change.pfnChange : changes[0].pfnChange;
          while (c.m_pStackTop > pBase) c.Pop();
          RunOver(h, table, nInline);
        }
        SOutcome& outcome = outcomes[nInline];
        for (const CStackEntry* pSlot = pBase; pSlot < c.m_pStackTop; ++pSlot) outcome.stack.push_back(pSlot->Get<int32_t>());
        outcome.nError = gRaised.nCode;
        std::memcpy(&outcome.nX, pTarget->pDataBase() + point->nDataDisplacement(), 4);
        outcome.nCount = pTarget->nObjectCount() * 10 + gpOther->nObjectCount();
        while (c.m_pStackTop > pBase) c.Pop();
        EXPECT_EQ(c.m_CurrentObject.pObject, nullptr);
        CInstance::Release(pTarget, 0, nullptr, nullptr);
        CInstance::Release(gpOther, 0, nullptr, nullptr);
      }
      EXPECT_EQ(outcomes[1].stack, outcomes[0].stack);
      EXPECT_EQ(outcomes[1].nError, outcomes[0].nError);
      EXPECT_EQ(outcomes[1].nCount, outcomes[0].nCount);
      EXPECT_EQ(outcomes[1].nCount, 11) << "every count is given back";
    }
}

// A site whose text a handler replaces between two passes of a loop (as
// code freed and made again at the same address with another name would
// be) reaches the new name's member on the next pass, read or written, once
// the binding of the old name is kept by a first run.
TEST_F(LocalMemberPairTest, ANameReplacedAtItsSiteReachesItsOwnMember) {
  CClassDescription* pair = testclasses::NewClass(u"Pair");
  testclasses::AddVariable(pair, u"x", 0);
  testclasses::AddVariable(pair, u"y", 4);
  testclasses::Finish(pair);
  const std::vector<OpcodeHandler> table = ChangingTable();
  struct SAccess {
    const char* pszAccess;
    std::vector<int32_t> stack;  // after the renaming run
    int32_t nX, nY;
  } const accesses[] = {
      {"OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0", {7, 9}, 7, 9},
      {"OP_PUSH_INT32 40\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF", {}, 40, 40},
  };
  for (const SAccess& access : accesses) {
    SCOPED_TRACE(access.pszAccess);
    CInstance* pTarget = CInstance::pNew(pair);
    uint8_t* pData = pTarget->pDataBase() + pair->nDataDisplacement();
    CInterpreterHarness h;
    gpLocal = h.AddObjectLocal(kObjectReference, pTarget);
    const bool bWrite = std::string(access.pszAccess).starts_with("OP_PUSH_INT32");
    h.Load(std::string("OP_PUSH_INT32 2\nOP_FOR_START b:1 b:1 b:1 j:@done\npass:\n") +
               (bWrite ? "" : "OP_LOCAL_TO_CURRENT_OBJECT 0\n") + access.pszAccess +
               "\nOP_NOP\nOP_FOR_STEP_INT @pass\ndone:\nOP_RETURN\n",
           600);
    static char16_t* pszSite;
    CExecContext& c = h.context;
    const CStackEntry* pBase = c.m_pStackTop;
    for (int nRun = 0; nRun < 2; ++nRun) {
      const int32_t anStart[2] = {7, 9};
      std::memcpy(pData, anStart, sizeof anStart);
      while (c.m_pStackTop > pBase) c.Pop();
      gRaised = SRaised{};
      gpfnChange = nRun ? [](CVariable&) { *pszSite = u'y'; } : [](CVariable&) {};
      if (nRun) {
        // The only text of the code, in the pool after it.
        pszSite = reinterpret_cast<char16_t*>(h.assembled.bytes.data() + h.assembled.nCodeSize);
        ASSERT_EQ(std::u16string(pszSite), u"x");
      }
      RunOver(h, table, true);
      EXPECT_EQ(gRaised.nCode, 0);
    }
    std::vector<int32_t> stack;
    for (const CStackEntry* pSlot = pBase; pSlot < c.m_pStackTop; ++pSlot) stack.push_back(pSlot->Get<int32_t>());
    EXPECT_EQ(stack, access.stack);
    int32_t anNow[2];
    std::memcpy(anNow, pData, sizeof anNow);
    EXPECT_EQ(anNow[0], access.nX);
    EXPECT_EQ(anNow[1], access.nY);
    while (c.m_pStackTop > pBase) c.Pop();
    EXPECT_EQ(pTarget->nObjectCount(), 1);
    CInstance::Release(pTarget, 0, nullptr, nullptr);
  }
  testclasses::Free({pair});
}

// Two reads by name of two members in each pass, with no handler between
// them, and x assigned their sum: each site reaches its own member on
// every pass, though the loop keeps one read site at a time.
TEST_F(LocalMemberPairTest, TwoReadSitesInOnePassReachTheirOwnMembers) {
  CClassDescription* pair = testclasses::NewClass(u"Pair");
  testclasses::AddVariable(pair, u"x", 0);
  testclasses::AddVariable(pair, u"y", 4);
  testclasses::Finish(pair);
  CInstance* pTarget = CInstance::pNew(pair);
  uint8_t* pData = pTarget->pDataBase() + pair->nDataDisplacement();
  const int32_t anStart[2] = {1, 10};
  std::memcpy(pData, anStart, sizeof anStart);
  {
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pTarget);
    h.Load("OP_PUSH_INT32 3\nOP_FOR_START b:1 b:1 b:1 j:@done\npass:\n"
           "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"y\" d:0\n"
           "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ADD\n"
           "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF\n"
           "OP_FOR_STEP_INT @pass\ndone:\nOP_RETURN\n",
           600);
    EXPECT_TRUE(h.bRun());
    int32_t anNow[2];
    std::memcpy(anNow, pData, sizeof anNow);
    EXPECT_EQ(anNow[0], 31);
    EXPECT_EQ(anNow[1], 10);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
  }
  EXPECT_EQ(pTarget->nObjectCount(), 1);
  CInstance::Release(pTarget, 0, nullptr, nullptr);
  testclasses::Free({pair});
}

// Two threads run one code, x = x + 1 by name in a loop, each on an
// instance of its own class, whose x lies at another offset: each thread's
// pairs reach its own instance's x, and nothing else.
TEST_F(LocalMemberPairTest, TwoThreadsOnOneCodeReachTheirOwnClassesMember) {
  CClassDescription* shifted = testclasses::NewClass(u"Shifted");
  testclasses::AddVariable(shifted, u"y", 0);
  testclasses::AddVariable(shifted, u"x", 4);
  testclasses::Finish(shifted);
  constexpr int32_t kPasses = 1000, kRuns = 20;
  CInterpreterHarness h;
  h.Load("OP_PUSH_INT32 " + std::to_string(kPasses) +
             "\nOP_FOR_START b:1 b:1 b:1 j:@done\npass:\nOP_LOCAL_TO_CURRENT_OBJECT 0\n"
             "OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_PUSH_INT32 1\nOP_ADD\nOP_LOCAL_TO_CURRENT_OBJECT 0\n"
             "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF\nOP_FOR_STEP_INT @pass\ndone:\nOP_RETURN\n",
         600);
  CInstance* apTargets[2] = {pInstance, CInstance::pNew(shifted)};
  SetX(0);
  const int32_t anShifted[2] = {5, 0};
  std::memcpy(apTargets[1]->pDataBase() + shifted->nDataDisplacement(), anShifted, sizeof anShifted);
  bool abDone[2] = {};
  std::thread threads[2];
  for (int i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      CInterpreterHarness own;
      CVariable* pLocal = own.AddObjectLocal(kObjectReference, apTargets[i]);
      own.code = std::make_unique<CRunningCode>(&h.block, 1);
      own.code->SetLocal(0, pLocal);
      abDone[i] = true;
      for (int nRun = 0; nRun < kRuns; ++nRun) abDone[i] = own.bRun() && abDone[i];
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(abDone[0]);
  EXPECT_TRUE(abDone[1]);
  EXPECT_EQ(nX(), kPasses * kRuns);
  int32_t anNow[2];
  std::memcpy(anNow, apTargets[1]->pDataBase() + shifted->nDataDisplacement(), sizeof anNow);
  EXPECT_EQ(anNow[0], 5) << "y is left alone";
  EXPECT_EQ(anNow[1], kPasses * kRuns);
  EXPECT_EQ(apTargets[1]->nObjectCount(), 1);
  CInstance::Release(apTargets[1], 0, nullptr, nullptr);
  testclasses::Free({shifted});
}

// Another thread destroys the instance that a loop of inline forms reads
// and writes, by offset and by name: the loop's next pair finds it
// destroyed and raises the error, instead of going on with it until the
// loop is stopped from outside.
TEST_F(LocalMemberPairTest, AnInstanceDestroyedByAnotherThreadStopsTheLoop) {
  struct SAccess {
    const char* pszRead;
    const char* pszWrite;
  } const accesses[] = {
      {"93 b:1 d:0 w:8 d:0 d:0", "94 b:1 d:0 w:8 d:0 d:0"},
      {"OP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0", "OP_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_ASSIGN_REF"},
  };
  for (const SAccess& access : accesses) {
    SCOPED_TRACE(access.pszRead);
    CInstance* pTarget = CInstance::pNew(point);
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pTarget);
    h.Load(std::string("top:\nOP_LOCAL_TO_CURRENT_OBJECT 0\n") + access.pszRead +
               "\nOP_PUSH_INT32 1\nOP_ADD\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" + access.pszWrite + "\nOP_JUMP @top",
           600);
    gRaised = SRaised{};
    std::atomic<bool> bDone{false};
    std::thread runner([&] {
      h.bRun();
      bDone = true;
    });
    std::atomic_ref<const int32_t> x(*reinterpret_cast<const int32_t*>(pTarget->pDataBase() + point->nDataDisplacement()));
    while (!bDone && x.load(std::memory_order_relaxed) < 1000) std::this_thread::yield();
    CInstance::Destroy(pTarget, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!bDone && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    const bool bStoppedItself = bDone;
    h.context.m_bRun.store(false, std::memory_order_release);
    runner.join();
    EXPECT_TRUE(bStoppedItself) << "the loop went on with the destroyed instance";
    EXPECT_EQ(gRaised.nCode, 3302) << "the error of an object no longer allocated";
    EXPECT_EQ(pTarget->nObjectCount(), 1);
    CInstance::Release(pTarget, 0, nullptr, nullptr);
  }
}

// Every write form by offset on an empty stack: error 1001 is raised,
// nothing is popped or stored and the current object's count is given back.
TEST_F(LocalMemberPairTest, AWriteWithoutAValueIsRefused) {
  SetX(7);
  const std::string base = std::to_string(point->nDataDisplacement());
  struct SWrite {
    uint32_t nVersion;
    std::string form;
  } const writes[] = {{100, "238 d:" + base + " w:8 d:0"},
                      {100, "253 d:0 d:" + base + " w:8 d:0"},
                      {300, "87 d:0 d:0 d:0 d:0 w:8 d:0 d:0"},
                      {600, "94 b:1 d:0 w:8 d:0 d:0"}};
  for (const auto& [nVersion, form] : writes)
    for (const char* pszBetween : {"", "OP_NOP\n"}) {
      SCOPED_TRACE(form + (*pszBetween ? " parted" : " paired"));
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pInstance);
      h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + pszBetween + form + "\nOP_RETURN\n", nVersion);
      h.context.m_pCodeInstance = h.code.get();
      h.context.UseOpcodesOf(*h.code);
      gRaised = SRaised{};
      for (int nStep = 0; nStep < (*pszBetween ? 3 : 2); ++nStep) DispatchOne(&h.context, h.code.get());
      EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      EXPECT_EQ(nX(), 7);
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
      EXPECT_EQ(pInstance->nObjectCount(), 1);
      h.context.m_pCodeInstance = nullptr;
    }
}

// A by-name form whose name is no text of the code: the pair leaves it to
// the handler, which refuses it once, before any lookup, with the member
// and the instance's count as they were. The name of another code (whose
// binding the pair keeps from that code's run) is no text of this one.
TEST_F(LocalMemberPairTest, ANameOutsideTheCodesTextsIsRefused) {
  SetX(7);
  CInterpreterHarness other;
  other.AddObjectLocal(kObjectReference, pInstance);
  other.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 t:\"x\" d:0\nOP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(other.bRun());
  other.result.Clear(&other.context);
  // The other code's site: its name's address as that code gives it.
  uint32_t nOtherSite = 0;
  std::memcpy(&nOtherSite, other.block.pCode + 4, sizeof nOtherSite);
  ASSERT_EQ(std::u16string(reinterpret_cast<const char16_t*>(uintptr_t(nOtherSite))), u"x");
  ASSERT_NE(pKeptBinding(reinterpret_cast<const char16_t*>(uintptr_t(nOtherSite)), *point, nullptr), nullptr);
  const std::string otherName = std::to_string(nOtherSite);
  for (const std::string& address : {std::string("4096"), std::string("0"), otherName})
    for (const bool bWrite : {false, true}) {
      const std::string form = (bWrite ? "OP_PUSH_INT32 40\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 d:"
                                       : "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_MEMBER_BY_NAME_64 d:") +
                               address + " d:0\n" + (bWrite ? "OP_ASSIGN_REF\nOP_RETURN\n" : "OP_RETURN_VALUE\n");
      SCOPED_TRACE(form);
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pInstance);
      h.Load(form, 600);
      gRaised = SRaised{};
      h.bRun();
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
      EXPECT_EQ(nX(), 7);
      ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
      h.context.m_CurrentObject = SObjectHolder{};
      EXPECT_EQ(pInstance->nObjectCount(), 1);
    }
}

}  // namespace
