// The managed-object instruction run from assembled code against the
// recording bridge: each sub-operation's operands, the bridge operation it
// reaches, its stack effect and its errors, with the bridge missing too.
#include "vm/native/bridge/ManagedInstruction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/native/managed/RecordingBridge.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/native/members/ManagedCachedCalls.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

constexpr uint32_t kVersion = 600;
// Three class texts in the order the code stores them. The bridge receives them reversed, as
// Third, Second, First, which the tests check through lastClass.
const std::string kClass = "t:\"First\" d:0 t:\"Second\" d:0 t:\"Third\" d:0 ";

class ManagedInstructionTest : public CRaisedErrorsTest {
 protected:
  // Runs the one instruction of the text; true when it read exactly its
  // operands (the pointer then stands on the return that follows).
  // A first local given replaces the harness's local 0.
  bool bRunOne(const std::string& text, CVariable* pFirstLocal = nullptr) {
    // The return after the instruction gives the position check below a known byte to stop at.
    pHarness->Load(text + "\nOP_RETURN", kVersion);
    // Done after Load, so that the given variable takes the place of the harness's local 0 in the
    // code about to run.
    if (pFirstLocal) pHarness->code->SetLocal(0, pFirstLocal);
    pHarness->code->m_pContext = &pHarness->context;
    pHarness->context.m_pCodeInstance = pHarness->code.get();
    pHarness->context.m_pOpcodeTable = pOpcodeTableForVersion(kVersion);
    // Byte 0 is the opcode, which picks the handler below; the operands start at 1, where the
    // handler expects to read.
    pHarness->code->SetPosition(1);
    pHarness->context.m_pOpcodeTable[pHarness->block.pCode[0]].pfnHandler(&pHarness->context);
    // The return takes one byte, so the operands were read exactly when the position is nSize - 1.
    // An operand skipped or read twice gives false.
    const bool bRead = pHarness->code->nPosition() == pHarness->block.nSize - 1;
    // The context is left without a code instance, so work done between two runs does not lean on
    // the code of the last one.
    pHarness->context.m_pCodeInstance = nullptr;
    return bRead;
  }
  CExecContext& context() { return pHarness->context; }
  void SetManagedCurrent(ManagedHandle h) {
    // The handle travels inside the pointer field. No reference is added for it here.
    context().m_CurrentObject = {kHolderManagedObject, reinterpret_cast<void*>(uintptr_t(h)), nullptr, nullptr};
  }

  // A fresh context for each row: a raised error ends its run.
  // A global of the type in the default instance, which code without
  // globals of its own uses.
  CVariable* pAddGlobal(const CValueType& type) {
    SCodeVariable declaration;
    declaration.pszName = u"gObject";
    declaration.nTypeCode = type.nCode();
    declaration.nStorageSize = type.nStorageSize();
    declaration.type = type;
    CXError error;
    CGlobalsOwner& globals = *context().m_pDefaultInstance;
    // Room is reserved before the variable is bound. A null answer means that one of the two
    // failed, so callers assert on it.
    if (!globals.frame.bReserve(1) || !globals.frame.bBind(declaration, nullptr, &context(), &error)) return nullptr;
    globals.nState = 2;
    return globals.frame.pAt(0);
  }
  void Fresh() {
    // The old harness is destroyed before the new one is made; a plain assignment would build the
    // new one first. Its variables give their handles back at this point, which lets tests check
    // bridge.Held() right after Fresh.
    pHarness.reset();
    pHarness = std::make_unique<CInterpreterHarness>();
  }

  std::unique_ptr<CInterpreterHarness> pHarness = std::make_unique<CInterpreterHarness>();
  // Declared after the harness and therefore destroyed before it. Tests that count handles call
  // Fresh at the end, so that the harness lets go of them while the bridge can still record it.
  CRecordingBridge bridge;
};

TEST(ManagedInstructionTablesTest, InstalledInTheThreeTables) {
  // The same handler sits at index 250 of each table, so the instruction does not depend on the
  // version that selects the table.
  EXPECT_EQ(pBaseOpcodeTable()[250].pfnHandler, &OpManaged);
  EXPECT_EQ(pVersion7OpcodeTable()[250].pfnHandler, &OpManaged);
  EXPECT_EQ(pVersion8OpcodeTable()[250].pfnHandler, &OpManaged);
}

TEST_F(ManagedInstructionTest, MemberSubOperationsReachTheirBridgeOperation) {
  struct SCase {
    int nSub;
    bool bStatic;
    bool bRead;
    const char* pszOperation;
  };
  // In this range odd numbers write and even numbers read. 29, 30, 33 and 34 are the static forms
  // and carry the three class texts before the member name.
  const SCase cases[] = {
      {27, false, false, "set field"},          {28, false, true, "get field"},
      {29, true, false, "set static field"},    {30, true, true, "get static field"},
      {31, false, false, "set property"},       {32, false, true, "get property"},
      {33, true, false, "set static property"}, {34, true, true, "get static property"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszOperation);
    Fresh();
    bridge.calls.clear();
    bridge.lastClass.clear();
    const ManagedHandle h = bridge.hNew();
    // Only the instance forms get a current object; the static ones have to work without it.
    if (!c.bStatic) SetManagedCurrent(h);
    if (!c.bRead) {
      ASSERT_TRUE(context().bPushInt32(5, nullptr));
    }
    const std::string text =
        "OP_MANAGED b:" + std::to_string(c.nSub) + " " + (c.bStatic ? kClass : "") + "t:\"Size\" d:0 d:0";
    ASSERT_TRUE(bRunOne(text));
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].operation, c.pszOperation);
    // A static operation is recorded with handle 0.
    EXPECT_EQ(bridge.calls[0].h, c.bStatic ? 0 : h);
    EXPECT_EQ(bridge.calls[0].name, u"Size");
    if (c.bStatic) {
      EXPECT_EQ(bridge.lastClass, (std::vector<std::u16string>{u"Third", u"Second", u"First"}));
    }
    // A read pushes the bridge's answer; a write pops the value given.
    ASSERT_EQ(context().nStackDepth(), c.bRead ? 1u : 0u);
    if (c.bRead) {
      // The recording bridge answers 7 for a static read and the handle times 100 for an instance
      // read, so the value also proves which object was asked.
      EXPECT_EQ(Top(&context()).Get<int32_t>(), c.bStatic ? 7 : int32_t(h) * 100);
    }
    EXPECT_EQ(context().m_CurrentObject.nKind, 0u) << "the current object is taken";
    context().PopN(context().nStackDepth());
  }
}

TEST_F(ManagedInstructionTest, ObjectMemberOfAnotherCurrentObjectIsRefused) {
  // No current object is set, so there is nothing managed to read from. The operands are still
  // consumed in full, which leaves the position at the next instruction.
  ASSERT_TRUE(bRunOne("OP_MANAGED b:28 t:\"Size\" d:0 d:0"));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNoManagedObject));
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_EQ(context().nStackDepth(), 1u) << "the read's slot stays, empty";
  context().PopN(1);
}

TEST_F(ManagedInstructionTest, FailedMemberOperationIsRaisedAndKeepsTheStackEffect) {
  bridge.bMemberSucceeds = false;
  ASSERT_TRUE(context().bPushInt32(5, nullptr));
  ASSERT_TRUE(bRunOne("OP_MANAGED b:33 " + kClass + "t:\"Size\" d:0 d:0"));
  EXPECT_EQ(gRaised.nCount, 1);
  // The 5 is popped although the bridge refused it: the stack effect of a write does not depend on
  // its success.
  EXPECT_EQ(context().nStackDepth(), 0u);
}

TEST_F(ManagedInstructionTest, CreationPushesAnOwnedManagedObject) {
  ASSERT_TRUE(bRunOne("OP_MANAGED b:37 " + kClass + "d:0 w:2 t:\"System.Int32,System.Int32\" d:0 d:0"));
  EXPECT_EQ(gRaised.nCount, 0);
  // The count of 2 comes from the w operand. No arguments were pushed, so the depth is the result
  // alone.
  ASSERT_EQ(context().nStackDepth(), 1u);
  const CStackEntry& top = Top(&context());
  EXPECT_EQ(top.nCode(), kVtAutomation);
  // The slot owns the handle, so popping it is what gives the object back to the bridge.
  EXPECT_EQ(top.m_nOwns, 1);
  EXPECT_EQ(bridge.createdArguments, 2);
  EXPECT_EQ(bridge.createdSignature, u"System.Int32,System.Int32");
  EXPECT_EQ(bridge.lastClass, (std::vector<std::u16string>{u"Third", u"Second", u"First"}));
  EXPECT_EQ(bridge.Held().size(), 1u);

  bridge.bCreateSucceeds = false;
  ASSERT_TRUE(bRunOne("OP_MANAGED b:37 " + kClass + "d:0 w:0 t:\"\" d:0 d:0"));
  EXPECT_EQ(gRaised.nCode, kCreateError);
  // The harness is not renewed between the two runs: the first object is still below the empty
  // slot of the failed creation.
  ASSERT_EQ(context().nStackDepth(), 2u);
  EXPECT_EQ(Top(&context()).m_nOwns, 0) << "no object: an empty slot";
}

TEST_F(ManagedInstructionTest, CallsPassTheModeAsFirstArgumentAndKeepTheSiteWord) {
  struct SCase {
    int nSub;
    uint8_t nMode;
    uint32_t nDepthAfter;  // result slot and two arguments pushed
  };
  // Three entries are pushed for each row. Mode 1 leaves 1 of them, the result slot without its
  // arguments; mode 0 leaves none, and mode 2 leaves a depth of 2.
  const SCase cases[] = {{21, 1, 1}, {22, 1, 1}, {21, 0, 0}, {22, 2, 2}};
  bridge.answers[u"Add"] = [](ManagedHandle, SManagedMethod& method, CStackEntry* pResult, CStackEntry*) {
    method.nCache = 0x55;
    // The result pointer can be null, so it is tested before the answer is stored.
    if (pResult) pResult->SetInt32(3);
    return true;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nSub * 10 + c.nMode);
    Fresh();
    bridge.calls.clear();
    const ManagedHandle h = bridge.hNew();
    SetManagedCurrent(h);
    for (int32_t n : {0, 1, 2}) ASSERT_TRUE(context().bPushInt32(n, nullptr));
    // The mode byte stands before the class texts and the name, in both the instance form 21 and
    // the static form 22.
    const std::string text = "OP_MANAGED b:" + std::to_string(c.nSub) + " b:" + std::to_string(c.nMode) + " " +
                             (c.nSub == 22 ? kClass + "t:\"Add\" d:0" : "t:\"Add\" d:0") +
                             " w:2 t:\"System.Int32,System.Int32\" d:7";
    ASSERT_TRUE(bRunOne(text));
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(bridge.calls.size(), 1u);
    // A current object is set for the static rows too, yet 0 is recorded: the static form does not
    // use it.
    EXPECT_EQ(bridge.calls[0].h, c.nSub == 22 ? 0 : h);
    EXPECT_EQ(bridge.calls[0].name, u"Add");
    EXPECT_EQ(bridge.signatures.back(), u"System.Int32,System.Int32");
    EXPECT_EQ(context().nStackDepth(), c.nDepthAfter);
    // The site's word, the unread half of the last identifier, now holds
    // what the bridge left.
    uint32_t nWord = 0;
    // The block ends with the one-byte return, and the four bytes before it are the word: nSize -
    // 1 - 4 = nSize - 5. The call writes into the code itself, so the code bytes have to stay
    // writable. memcpy is used because the word need not be aligned.
    std::memcpy(&nWord, pHarness->block.pCode + pHarness->block.nSize - 5, sizeof nWord);
    EXPECT_EQ(nWord, 0x55u);
    context().PopN(context().nStackDepth());
    context().m_CurrentObject = {};
  }
}

// 35 and 36: the new object's handle goes into the local or global
// variable the last operand names, prepared anew; nothing is pushed. A
// variable that is not there, a failed creation and a missing bridge are
// raised, and the variable keeps no handle.
TEST_F(ManagedInstructionTest, CreationIntoAVariableStoresTheHandle) {
  const std::string creation = kClass + "d:0 w:2 t:\"System.Int32,System.Int32\" d:0 d:0";
  Fresh();
  // This local only takes index 0, so that w:1 has to pick the second one and an ignored index
  // would show.
  pHarness->AddLocal(kVtAutomation);
  CVariable* pLocal = pHarness->AddLocal(kVtAutomation);
  // The second run stores over the handle of the first, so the variable must hold the newest
  // object each time.
  for (int nRun = 0; nRun < 2; ++nRun) {
    SCOPED_TRACE(nRun);
    gRaised = SRaised{};
    ASSERT_TRUE(bRunOne("OP_MANAGED b:35 " + creation + " w:1"));
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(context().nStackDepth(), 0u);
    ASSERT_FALSE(bridge.Held().empty());
    ManagedHandle h = 0;
    std::memcpy(&h, pLocal->pGetData(), sizeof h);
    EXPECT_EQ(h, bridge.Held().back());
    EXPECT_EQ(bridge.createdArguments, 2);
    EXPECT_EQ(bridge.lastClass, (std::vector<std::u16string>{u"Third", u"Second", u"First"}));
  }
  // A refused creation leaves the variable its object.
  ManagedHandle hKept = 0;
  std::memcpy(&hKept, pLocal->pGetData(), sizeof hKept);
  bridge.bCreateSucceeds = false;
  gRaised = SRaised{};
  EXPECT_TRUE(bRunOne("OP_MANAGED b:35 " + creation + " w:1"));
  EXPECT_EQ(gRaised.nCode, kCreateError);
  ManagedHandle hAfter = 0;
  std::memcpy(&hAfter, pLocal->pGetData(), sizeof hAfter);
  // The old handle is given up only once a new one exists. Releasing it first would leave the
  // variable empty or stale after a refusal.
  EXPECT_EQ(hAfter, hKept);
  bridge.bCreateSucceeds = true;
  struct SCase {
    std::string text;
    bool bCreateSucceeds;
    bool bCreated;
    int32_t nError;
  } const cases[] = {
      // One past the locals; a code without globals.
      {"OP_MANAGED b:35 " + creation + " w:2", true, false, int32_t(kErrInvalidInstruction)},
      {"OP_MANAGED b:36 " + creation + " w:0", true, false, int32_t(kErrInvalidInstruction)},
      {"OP_MANAGED b:35 " + creation + " w:1", false, true, kCreateError},
  };
  // The first two rows name a variable that is not there and fail before the bridge is asked. The
  // third finds its variable, asks, and is refused.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    CVariable* pOnly = pHarness->AddLocal(kVtAutomation);
    pHarness->AddLocal(kVtAutomation);
    bridge.bCreateSucceeds = c.bCreateSucceeds;
    bridge.calls.clear();
    gRaised = SRaised{};
    EXPECT_TRUE(bRunOne(c.text));
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(!bridge.calls.empty(), c.bCreated);
    // Starts at 1, so the 0 expected below has to come from the variable's own bytes.
    ManagedHandle h = 1;
    std::memcpy(&h, pOnly->pGetData(), sizeof h);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(context().nStackDepth(), 0u);
  }
  bridge.bCreateSucceeds = true;
  // 36 into a global of the default instance: stored there, nothing pushed.
  Fresh();
  // Added after Fresh, because the global lives in the default instance of the context that Fresh
  // has just replaced.
  CVariable* pGlobal = pAddGlobal(CValueType(kVtAutomation, 0));
  ASSERT_NE(pGlobal, nullptr);
  bridge.calls.clear();
  gRaised = SRaised{};
  ASSERT_TRUE(bRunOne("OP_MANAGED b:36 " + creation + " w:0"));
  EXPECT_EQ(gRaised.nCount, 0);
  EXPECT_EQ(context().nStackDepth(), 0u);
  ManagedHandle hGlobal = 0;
  std::memcpy(&hGlobal, pGlobal->pGetData(), sizeof hGlobal);
  ASSERT_FALSE(bridge.Held().empty());
  EXPECT_EQ(hGlobal, bridge.Held().back());
  // A variable of another type keeps its value: the handle is not written
  // over a text's handle or a number, and nothing is created.
  for (const bool bGlobal : {false, true}) {
    SCOPED_TRACE(bGlobal);
    Fresh();
    const CValueType text(16, 0);
    CVariable* pText = bGlobal ? pAddGlobal(text) : pHarness->AddTypedLocal(text);
    ASSERT_NE(pText, nullptr);
    CRefString textValue;
    ASSERT_FALSE(IsFailure(textValue.nAssignWideZ(u"kept")));
    CStackEntry value{};
    value.SetString(textValue);
    // The variable keeps its own hold on the text: it still reads "kept" after the entry is
    // cleared on the next line.
    ASSERT_TRUE(pText->bSetPropriete(value, &context(), nullptr, 0));
    value.Clear(&context());
    bridge.calls.clear();
    gRaised = SRaised{};
    EXPECT_TRUE(bRunOne(std::string("OP_MANAGED b:") + (bGlobal ? "36 " : "35 ") + creation + " w:0"));
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    // The variable's type is checked before anything is created, so a refusal leaves no new object
    // that would have to be given back.
    EXPECT_TRUE(bridge.calls.empty());
    CStackEntry read{};
    ASSERT_TRUE(pText->bGetPropriete(&read, &context(), nullptr, 0));
    CRefString kept;
    ASSERT_EQ(read.nToRefString(&kept, 0), 0);
    EXPECT_EQ(std::u16string(kept.pszGet()), u"kept");
    read.Clear(&context());
  }
  // Replacing returns the bridge that was installed, which has to be put back before the test
  // ends.
  IManagedBridge* pOwn = pReplaceManagedBridge(nullptr);
  Fresh();
  pHarness->AddLocal(kVtAutomation);
  gRaised = SRaised{};
  // EXPECT and not ASSERT, because an ASSERT would leave the test before the bridge is put back.
  EXPECT_TRUE(bRunOne("OP_MANAGED b:35 " + creation + " w:0"));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNoManagedBridge));
  pReplaceManagedBridge(pOwn);
}

// 5 stores the new object's handle into the variable its holder on top
// refers to, when that variable keeps object handles; the holder is given
// back in every case, and any other holder is refused before anything is
// made.
TEST_F(ManagedInstructionTest, CreationIntoAHolderStoresThroughIt) {
  // Unlike 35 and 36 there is no variable operand at the end; the destination comes from the
  // stack.
  const std::string text = "OP_MANAGED b:5 " + kClass + "d:0 w:0 t:\"\" d:0 d:0";
  struct SCase {
    const char* what;
    uint16_t nSlot;     // 0: no holder at all
    uint16_t nVariable;  // the code of the variable referred to; 0: a number
    // Whether the bridge gets to make an object, which happens only for the two rows whose
    // variable keeps handles.
    bool bCreated;
    int32_t nError;
  } const cases[] = {
      {"a variable reference", kSlotVariableRef, kVtAutomation, true, 0},
      {"a value object", kSlotValueObject, kVtAutomationVariant, true, 0},
      {"a reference to a text", kSlotVariableRef, 16, false, int32_t(kErrInvalidInstruction)},
      {"a number", kTypeInt32, 0, false, int32_t(kErrInvalidInstruction)},
      {"an empty stack", 0, 0, false, int32_t(kErrInvalidInstruction)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    CVariable* pVariable = c.nVariable ? pHarness->AddLocal(c.nVariable) : nullptr;
    // Twice when the object is made (a raised error ends the context's run).
    for (int nRun = 1; nRun <= (c.bCreated ? 2 : 1); ++nRun) {
      if (pVariable) {
        // The entry is pushed as an owner, so it needs a reference of its own. Without this,
        // giving the holder back would take the reference that the harness has on its local.
        pVariable->AddRef();
        context().m_pStackTop++->SetRaw(c.nSlot, &pVariable, sizeof pVariable, 1);
      } else if (c.nSlot) {
        context().m_pStackTop++->SetInt32(4);
      }
      gRaised = SRaised{};
      ASSERT_TRUE(bRunOne(text));
      EXPECT_EQ(gRaised.nCode, c.nError);
      // The holder is gone after a refusal too, and an empty stack is refused without going below
      // its start.
      EXPECT_EQ(context().nStackDepth(), 0u);
      // After the second run this is still 1: the first object was released when the second took
      // its place.
      EXPECT_EQ(bridge.Held().size(), c.bCreated ? 1u : 0u) << "the object held before is given back";
      if (pVariable) {
        ManagedHandle h = 0;
        std::memcpy(&h, pVariable->pGetData(), sizeof h);
        // In the refused row the text variable was never filled, so its bytes still read as 0.
        EXPECT_EQ(h, c.bCreated ? bridge.Held().back() : 0u);
      }
    }
    // Dropping the harness destroys the local, which has to release the last object it holds.
    Fresh();
    EXPECT_TRUE(bridge.Held().empty());
  }
}

// 5 writes through the holder into storage another variable owns (a view
// of a local, a member's variable over its instance's bytes): the handle
// that storage held is given back, not written over.
TEST_F(ManagedInstructionTest, CreationIntoAHolderGivesBackWhatTheStorageHeld) {
  const std::string text = "OP_MANAGED b:5 " + kClass + "d:0 w:0 t:\"\" d:0 d:0";
  for (const bool bView : {true, false}) {
    SCOPED_TRACE(bView ? "a view of a local" : "a variable over a member's bytes");
    Fresh();
    CVariable* pLocal = pHarness->AddLocal(kVtAutomation);
    ASSERT_NE(pLocal, nullptr);
    // Both forms reach the bytes of pLocal without owning them: a duplicate shares the local's
    // storage, while the other variable is built directly over its data pointer.
    CVariable* pHolder = bView ? pLocal->pDuplicate()
                               : pAllocVariable(CValueType(kVtAutomation, 0), pLocal->pGetData(), nullptr, 0);
    ASSERT_NE(pHolder, nullptr);
    for (int nRun = 1; nRun <= 2; ++nRun) {
      // This reference belongs to the stack entry and goes with it. The test keeps its own until
      // the Release after the loop, so the holder outlives both runs.
      pHolder->AddRef();
      context().m_pStackTop++->SetRaw(kSlotValueObject, &pHolder, sizeof pHolder, 1);
      gRaised = SRaised{};
      ASSERT_TRUE(bRunOne(text));
      EXPECT_EQ(gRaised.nCount, 0);
      ASSERT_EQ(bridge.Held().size(), 1u) << "the handle held before is given back";
      ManagedHandle h = 0;
      // Read through the local and not the holder, which proves that the write reached the shared
      // bytes.
      std::memcpy(&h, pLocal->pGetData(), sizeof h);
      EXPECT_EQ(h, bridge.Held().back());
    }
    // Released before Fresh, because the bytes it looks at belong to the local that Fresh
    // destroys.
    pHolder->Release();
    Fresh();
    EXPECT_TRUE(bridge.Held().empty());
  }
}

// 35 into a local that is a view of another variable (a parameter passed
// by reference): the handle the shared storage held is given back.
TEST_F(ManagedInstructionTest, CreationIntoAViewGivesBackWhatItsStorageHeld) {
  const std::string text = "OP_MANAGED b:35 " + kClass + "d:0 w:0 t:\"\" d:0 d:0 w:0";
  Fresh();
  CVariable* pLocal = pHarness->AddLocal(kVtAutomation);
  // The view has the same storage as pLocal, so whichever of the two is written, the old handle in
  // that storage must be released exactly once.
  CVariable* pView = pLocal->pDuplicate();
  ASSERT_NE(pView, nullptr);
  for (int nRun = 1; nRun <= 2; ++nRun) {
    gRaised = SRaised{};
    // The view is put in as local 0 for this run, so w:0 names it, while the harness's pLocal goes
    // on owning the storage.
    ASSERT_TRUE(bRunOne(text, pView));
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(bridge.Held().size(), 1u) << "the handle held before is given back";
    ManagedHandle h = 0;
    std::memcpy(&h, pLocal->pGetData(), sizeof h);
    EXPECT_EQ(h, bridge.Held().back());
  }
  // The view goes first and must not release the handle, which belongs to the storage; the local
  // gives it back in Fresh.
  pView->Release();
  Fresh();
  EXPECT_TRUE(bridge.Held().empty());
}

// Every handle a creation makes goes back to the bridge: the pushed one
// when its slot is popped, a stored one when the variable takes the next
// object or goes.
TEST_F(ManagedInstructionTest, EveryCreatedHandleIsGivenBack) {
  const std::string creation = kClass + "d:0 w:0 t:\"\" d:0 d:0";
  struct SCase {
    const char* what;
    std::string text;
    int nRuns;
    bool bGlobal;
  } const cases[] = {
      {"pushed", "OP_MANAGED b:37 " + creation, 1, false},
      {"into a local twice", "OP_MANAGED b:35 " + creation + " w:0", 2, false},
      {"into a global twice", "OP_MANAGED b:36 " + creation + " w:0", 2, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    CVariable* pVariable = c.bGlobal ? pAddGlobal(CValueType(kVtAutomation, 0)) : pHarness->AddLocal(kVtAutomation);
    ASSERT_NE(pVariable, nullptr);
    for (int nRun = 1; nRun <= c.nRuns; ++nRun) {
      gRaised = SRaised{};
      ASSERT_TRUE(bRunOne(c.text));
      EXPECT_EQ(gRaised.nCount, 0);
      // One object is held after each run, so the "twice" rows show that the second store released
      // the first object.
      EXPECT_EQ(bridge.Held().size(), 1u) << "the object held before is given back";
    }
    while (context().nStackDepth()) context().Pop();
    // A global's storage is freed by hand here, while a local gives its handle back when Fresh
    // drops the harness.
    if (c.bGlobal) pVariable->FreeVariableStorage();
    Fresh();
    EXPECT_TRUE(bridge.Held().empty());
  }
}

TEST_F(ManagedInstructionTest, SubOperationsNotRunAreRaised) {
  CXError newer;
  // The expected code is taken from the reporting function itself, so the rows follow it if the
  // code changes.
  ReportNewFeature(&newer, kVersion, kPlaceManagedSubOperation);
  struct SCase {
    int nSub;
    // What the handler has to read before it raises. Only 57 has operands in this table, and
    // bRunOne is true only if they are consumed.
    std::string operands;
    int32_t nError;
  };
  const std::string creation = kClass + "d:0 w:1 t:\"x\" d:0 d:0";
  const SCase cases[] = {
      {0, "", int32_t(kErrManagedSubOperationUnknown)},   {4, "", int32_t(kErrManagedSubOperationUnknown)},
      {6, "", int32_t(kErrManagedSubOperationUnknown)},   {20, "", int32_t(kErrManagedSubOperationUnknown)},
      {23, "", int32_t(kErrManagedSubOperationUnknown)},  {26, "", int32_t(kErrManagedSubOperationUnknown)},
      {38, "", int32_t(kErrManagedSubOperationRetired)},  {54, "", int32_t(kErrManagedSubOperationRetired)},
      {55, "", newer.nCode},                              {56, "", newer.nCode},
      {58, "", newer.nCode},                              {255, "", newer.nCode},
      {57, "t:\"Run\" d:0", newer.nCode},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nSub);
    Fresh();
    gRaised = SRaised{};
    EXPECT_TRUE(bRunOne("OP_MANAGED b:" + std::to_string(c.nSub) + " " + c.operands));
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_TRUE(bridge.calls.empty());
    EXPECT_EQ(context().nStackDepth(), 0u);
  }
}

TEST_F(ManagedInstructionTest, StackAtItsEndIsRaisedBeforeAnySubOperation) {
  CExecContext& c = context();
  CStackEntry* pTop = c.m_pStackTop;
  const uint32_t nPagesLeft = c.m_nStackPagesLeft;
  // With no page left and the top at the end, the stack can neither take an entry nor grow, so the
  // check fails at once.
  c.m_nStackPagesLeft = 0;
  c.m_pStackTop = c.m_pStackEnd;
  SetManagedCurrent(bridge.hNew());
  // False because the error comes before the operands are read, so the position does not reach the
  // return.
  EXPECT_FALSE(bRunOne("OP_MANAGED b:28 t:\"Size\" d:0 d:0"));
  // The real top is put back before anything else uses the context; popping from the faked one
  // would walk over entries that were never filled.
  c.m_pStackTop = pTop;
  c.m_nStackPagesLeft = nPagesLeft;
  EXPECT_EQ(gRaised.nCode, int32_t(kErrStackExhausted));
  EXPECT_NE(gRaised.details.find(u"InstructionVersion8"), std::u16string::npos);
  EXPECT_TRUE(bridge.calls.empty());
  // The instruction did not get far enough to take the current object, so it is cleared by hand.
  c.m_CurrentObject = {};
}

TEST_F(ManagedInstructionTest, WithoutABridgeEachOperationFailsAndKeepsItsStackEffect) {
  IManagedBridge* pOwn = pReplaceManagedBridge(nullptr);
  struct SCase {
    std::string text;
    uint32_t nDepthBefore;
    uint32_t nDepthAfter;
  };
  // A read or a creation still pushes its slot, a write still pops its value, and the call of mode
  // 1 still drops its one argument. Later instructions thus find the depth they count on even when
  // there is no bridge.
  const SCase cases[] = {
      {"OP_MANAGED b:28 t:\"Size\" d:0 d:0", 0, 1},
      {"OP_MANAGED b:31 t:\"Size\" d:0 d:0", 1, 0},
      {"OP_MANAGED b:30 " + kClass + "t:\"Size\" d:0 d:0", 0, 1},
      {"OP_MANAGED b:29 " + kClass + "t:\"Size\" d:0 d:0", 1, 0},
      {"OP_MANAGED b:37 " + kClass + "d:0 w:0 t:\"\" d:0 d:0", 0, 1},
      {"OP_MANAGED b:22 b:1 " + kClass + "t:\"Add\" d:0 w:1 t:\"\" d:0", 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    gRaised = SRaised{};
    for (uint32_t i = 0; i < c.nDepthBefore; ++i) ASSERT_TRUE(context().bPushInt32(1, nullptr));
    EXPECT_TRUE(bRunOne(c.text));
    // One error per instruction: the missing bridge is not reported again as a failed operation.
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrNoManagedBridge));
    EXPECT_EQ(context().nStackDepth(), c.nDepthAfter);
    context().PopN(context().nStackDepth());
  }
  // Still null after all rows: running the instruction does not bring a bridge into being.
  EXPECT_EQ(pManagedBridge(), nullptr);
  pReplaceManagedBridge(pOwn);
}

}  // namespace
