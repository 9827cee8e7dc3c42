#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/common/errors/TestMessages.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"

namespace {

// Go(nFirst, nSecond = default) with a plain local.
fixture::CodeModuleSpec TwoParameters() {
  fixture::CodeModuleSpec spec;
  spec.mandatory = 1;
  spec.declared = 2;
  spec.locals = {Var(u"nFirst", 0), Var(u"nSecond", 1), Var(u"nTmp")};
  spec.codeId = 0x00010001;
  return spec;
}

// n arguments below a call entry, as the interpreter leaves them; a value
// of kMissing is an argument the caller left out.
constexpr int32_t kMissing = -1;
struct CallStack {
  explicit CallStack(std::vector<int32_t> values) : entries(values.size() + 1) {
    for (size_t i = 0; i < values.size(); ++i) {
      entries[i].SetEmpty();
      if (values[i] != kMissing) entries[i].SetInt32(values[i]);
    }
    entries.back().SetEmpty();
  }
  CStackEntry* pCall() { return &entries.back(); }
  uint32_t n() const { return uint32_t(entries.size() - 1); }
  std::vector<CStackEntry> entries;
};

TEST(CodeInstance, PoolsBlocksAndHoldsTheModule) {
  FakeHost host;
  ModulePtr module = LoadModule(TwoParameters(), &host.error);
  ASSERT_TRUE(module);
  const uint32_t nBefore = CCodeInstance::nLiveInstances();
  CCodeInstance* pFirst = CCodeInstance::pNew(module.get(), &host);
  ASSERT_NE(pFirst, nullptr);
  CCodeInstance* pSecond = CCodeInstance::pNew(module.get(), &host);
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nBefore + 2);
  EXPECT_EQ(pFirst->pCodeStart(), module->pByteCode());
  EXPECT_EQ(pFirst->nPosition(), 0u);
  pFirst->Delete();
  // The freed block is the next one handed out on this thread.
  CCodeInstance* pThird = CCodeInstance::pNew(module.get(), &host);
  EXPECT_EQ(pThird, pFirst);
  pSecond->Delete();
  pThird->Delete();
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nBefore);
  // The instances gave their module references back: this one is the last.
  CCodeModule* pModule = module.release();
  pModule->AddRef();
  pModule->Release();
  pModule->Release();
}

// An ended instance is the next one the thread hands out, for any module:
// nothing of its last use is left, and the last module is let go.
TEST(CodeInstance, AnInstanceTakenAgainKeepsNothingOfItsLastUse) {
  FakeHost host;
  ModulePtr first = LoadModule(TwoParameters(), &host.error);
  fixture::CodeModuleSpec otherSpec;
  otherSpec.locals = {Var(u"nOnly")};
  otherSpec.byteCode = {1, 2, 3};
  otherSpec.objectId = 77;
  ModulePtr other = LoadModule(otherSpec, &host.error);
  ASSERT_TRUE(first && other);
  const int32_t nFirstRefs = first->nRefCount();
  const uint32_t nBefore = CCodeInstance::nLiveInstances();

  CCodeInstance* pUsed = CCodeInstance::pNew(first.get(), &host);
  ASSERT_NE(pUsed, nullptr);
  CallStack stack({7, 8});
  ASSERT_TRUE(pUsed->bBindArguments(stack.n(), 0, false, stack.pCall()));
  pUsed->aResume[1].nPosition = 4;
  pUsed->exceptionResume.nPosition = 2;
  pUsed->SaveLoopState(SLoopState{});
  pUsed->savedScopes.emplace_back();
  pUsed->m_bInHandler = true;
  pUsed->Delete();
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nBefore);
  EXPECT_EQ(first->nRefCount(), nFirstRefs) << "the module reference is given back at the end";
  EXPECT_EQ(first->pRunningInstance(), nullptr);

  CCodeInstance* pAgain = CCodeInstance::pNew(other.get(), &host);
  ASSERT_EQ(pAgain, pUsed) << "the ended instance is taken again";
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nBefore + 1);
  EXPECT_EQ(pAgain->pModule(), other.get());
  EXPECT_EQ(other->pRunningInstance(), pAgain);
  EXPECT_EQ(pAgain->pCodeStart(), other->pByteCode());
  EXPECT_EQ(pAgain->nPosition(), 0u);
  EXPECT_EQ(pAgain->nObjectId(), 77u);
  EXPECT_EQ(pAgain->nState(), 0u);
  EXPECT_EQ(pAgain->nArgCount(), 0u);
  EXPECT_EQ(pAgain->Frame().nCount(), 0u);
  EXPECT_TRUE(pAgain->OptionalMarkers().empty());
  EXPECT_EQ(pAgain->aResume[1].nPosition, ~0u);
  EXPECT_EQ(pAgain->exceptionResume.nPosition, ~0u);
  EXPECT_TRUE(pAgain->m_savedLoops.empty());
  EXPECT_TRUE(pAgain->savedScopes.empty());
  EXPECT_FALSE(pAgain->m_bInHandler);
  CallStack none({});
  ASSERT_TRUE(pAgain->bBindArguments(none.n(), 0, false, none.pCall()));
  ASSERT_EQ(pAgain->Frame().nCount(), 1u);
  EXPECT_EQ(IntValue(pAgain->Frame().pFind(u"nOnly")), 0);
  EXPECT_EQ(pAgain->Frame().pFind(u"nFirst"), nullptr);
  pAgain->Delete();
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nBefore);
}

// Starts and ends one use of the module when its thread ends: made on the
// thread before its first instance, it ends after the thread's spare
// instances are gone.
struct SUseAtThreadEnd {
  CCodeModule* pModule = nullptr;
  ICodeInstanceHost* pHost = nullptr;
  std::atomic<bool>* pbDone = nullptr;
  ~SUseAtThreadEnd() {
    if (!pModule) return;
    CCodeInstance* pInstance = CCodeInstance::pNew(pModule, pHost);
    if (pInstance) pInstance->Delete();
    *pbDone = pInstance != nullptr;
  }
};
thread_local SUseAtThreadEnd t_useAtThreadEnd;

// Code run while a thread ends, after its spare instances were freed,
// still gets a sound instance of its own, and gives it back.
TEST(CodeInstance, AUseWhileItsThreadEndsGetsAnInstanceOfItsOwn) {
  FakeHost host;
  ModulePtr module = LoadModule(TwoParameters(), &host.error);
  ASSERT_TRUE(module);
  const int32_t nRefs = module->nRefCount();
  const uint32_t nBefore = CCodeInstance::nLiveInstances();
  std::atomic<bool> bDone{false};
  std::thread([&] {
    t_useAtThreadEnd = {module.get(), &host, &bDone};
    CCodeInstance* pInstance = CCodeInstance::pNew(module.get(), &host);
    if (pInstance) pInstance->Delete();  // kept as the thread's spare
  }).join();
  EXPECT_TRUE(bDone);
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nBefore);
  EXPECT_EQ(module->nRefCount(), nRefs);
  EXPECT_EQ(module->pRunningInstance(), nullptr);
}

TEST(CodeInstance, BindsArgumentsIntoLocals) {
  struct Case {
    const char* what;
    std::vector<int32_t> args;
    uint32_t nCallFlags;
    int32_t nError;        // 0: bound
    int32_t nFirst, nSecond;
    uint32_t nMarker;      // the optional marker after binding
    uint32_t nVariables;
  };
  const Case cases[] = {
      {"both given", {7, 8}, 0, 0, 7, 8, 0, 3},
      {"optional left out by count", {7}, 0, 0, 7, 0, ~0u, 3},
      {"optional left out in place", {7, kMissing}, 0, 0, 7, 0, ~0u, 3},
      {"mandatory left out", {kMissing, 8}, 0, 1083, 0, 0, 0, 0},
      {"too few", {}, 0, 1079, 0, 0, 0, 0},
      {"too many", {1, 2, 3}, 0, 1079, 0, 0, 0, 0},
      {"extra allowed", {1, 2, 3}, kCallExtraArguments, 0, 1, 2, 0, 4},
      {"extra left out", {1, 2, kMissing}, kCallExtraArguments, 1083, 0, 0, 0, 0},
  };
  FakeHost host;
  ModulePtr module = LoadModule(TwoParameters(), &host.error);
  ASSERT_TRUE(module);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.error.Reset();
    CallStack stack(c.args);
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    const bool bBound = instance->bBindArguments(stack.n(), c.nCallFlags, false, stack.pCall());
    EXPECT_EQ(bBound, c.nError == 0);
    if (!bBound) {
      EXPECT_EQ(host.error.nCode, c.nError);
      continue;
    }
    EXPECT_EQ(instance->nState(), 2u);
    const CVariableFrame& frame = instance->Frame();
    ASSERT_EQ(frame.nCount(), c.nVariables);
    EXPECT_EQ(IntValue(frame.pFind(u"NFIRST")), c.nFirst);
    EXPECT_EQ(IntValue(frame.pFind(u"nSecond")), c.nSecond);
    ASSERT_EQ(instance->OptionalMarkers().size(), 1u);
    EXPECT_EQ(instance->OptionalMarkers()[0], c.nMarker);
    if (c.nVariables == 4) {
      EXPECT_EQ(IntValue(frame.pAt(3)), 3);
      EXPECT_EQ(frame.pFind(u""), nullptr);  // the extra argument has no name to be found by
    }
  }
}

TEST(CodeInstance, BindingErrorsNameTheArgumentPosition) {
  testmessages::ScopedVmModule vm;
  testmessages::Set(31083, "missing %1!d!");
  fixture::CodeModuleSpec spec = TwoParameters();
  spec.mandatory = 2;
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  CallStack stack({4, kMissing});
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  EXPECT_FALSE(instance->bBindArguments(stack.n(), 0, false, stack.pCall()));
  EXPECT_EQ(host.error.nCode, 1083);
  EXPECT_EQ(std::u16string(host.error.pszMessage ? host.error.pszMessage : u""), u"missing 2");

  // An argument the variable cannot take: the position goes in front.
  testmessages::Set(1190, "argument %1!d!");
  spec.locals[1].valueType = {50, 0};  // takes the type of an object given to it
  ModulePtr objectParameter = LoadModule(spec, &host.error);
  ASSERT_TRUE(objectParameter);
  host.error.Reset();
  const uint8_t nByte = 7;
  stack.entries[1].SetRaw(2, &nByte, 1, 0);
  InstancePtr again(CCodeInstance::pNew(objectParameter.get(), &host));
  EXPECT_FALSE(again->bBindArguments(stack.n(), 0, false, stack.pCall()));
  EXPECT_TRUE(host.error.bIsError());
  EXPECT_EQ(std::u16string(host.error.pszMessage ? host.error.pszMessage : u"").rfind(u"argument 2", 0), 0u);
}

TEST(CodeInstance, UnboundProcedureTouchesNoStack) {
  fixture::CodeModuleSpec spec = TwoParameters();
  spec.flags = kProcedureNoBinding;
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  EXPECT_TRUE(instance->bBindArguments(0, 0, false, nullptr));
  EXPECT_EQ(instance->nState(), 2u);
  EXPECT_EQ(instance->Frame().nCount(), 0u);
}

TEST(CodeInstance, BindsGlobalsIntoTheOwnerOfTheCodeKind) {
  struct Case {
    const char* what;
    uint32_t nCodeId;
    uint8_t nFlags;
    CGlobalsOwner FakeHost::*pOwner;  // null: the collection instance
  };
  const Case cases[] = {
      {"project code", 0x00010001, 0, &FakeHost::project},
      {"window code", 0x001D0001, 0, &FakeHost::window},
      {"page code", 0x001D0001, kProcedurePage, &FakeHost::page},
      {"collection code", 0x000B0001, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::CodeModuleSpec spec;
    spec.codeId = c.nCodeId;
    spec.flags = c.nFlags;
    spec.headerName = u"Tools.Go";
    spec.mandatory = spec.declared = 1;
    spec.globals = {Var(u"gFromArgument", 0), Var(u"gPlain")};
    FakeHost host;
    host.collections[u"TOOLS"].name = u"Tools";
    CCodeEntry entry(nullptr);
    ModulePtr module = LoadEntryModule(spec, entry, &host.error);
    ASSERT_TRUE(module);
    CallStack stack({42});
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    ASSERT_TRUE(instance->bBindArguments(stack.n(), 0, false, stack.pCall()));
    CGlobalsOwner& owner = c.pOwner ? host.*c.pOwner : host.collections[u"TOOLS"];
    EXPECT_EQ(owner.nState, 2u);
    ASSERT_EQ(owner.frame.nCount(), 2u);
    EXPECT_EQ(IntValue(owner.frame.pFind(u"gFromArgument")), 42);
    EXPECT_EQ(IntValue(owner.frame.pFind(u"gPlain")), 0);
    // A second call of the same code keeps the one set of globals.
    InstancePtr again(CCodeInstance::pNew(module.get(), &host));
    ASSERT_TRUE(again->bBindArguments(stack.n(), 0, false, stack.pCall()));
    EXPECT_EQ(owner.frame.nCount(), 2u);
  }
}

// A global outlives the call that binds it: given a caller's slot through
// an indirection, it takes the value and never writes into the slot, which
// the caller may have let go by the time the owner's frame is released.
TEST(CodeInstance, AGlobalBoundThroughAnIndirectionLeavesTheCallersSlotAlone) {
  fixture::CodeModuleSpec spec;
  spec.codeId = 0x001D0001;
  spec.headerName = u"Tools.Go";
  spec.mandatory = spec.declared = 1;
  fixture::CodeVariable global = Var(u"gFromArgument", 0);
  global.declarationFlags = 1;
  spec.globals = {global};
  FakeHost host;
  CCodeEntry entry(nullptr);
  ModulePtr module = LoadEntryModule(spec, entry, &host.error);
  ASSERT_TRUE(module);
  auto pCaller = std::make_unique<CStackEntry>();
  pCaller->SetInt32(42);
  CallStack stack({0});
  stack.entries[0].SetIndirection(pCaller.get());
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  ASSERT_TRUE(instance->bBindArguments(stack.n(), 0, false, stack.pCall())) << host.error.nCode;
  instance.reset();
  EXPECT_EQ(IntValue(host.window.frame.pFind(u"gFromArgument")), 42);
  pCaller.reset();
  host.window.frame.Release(nullptr);
}

TEST(CodeInstance, CollectionCodeWithoutItsInstanceNamesTheOwner) {
  fixture::CodeModuleSpec spec;
  spec.codeId = 0x000B0001;
  spec.headerName = u"Missing.Go";
  spec.globals = {Var(u"gValue")};
  FakeHost host;
  CCodeEntry entry(nullptr);
  ModulePtr module = LoadEntryModule(spec, entry, &host.error);
  ASSERT_TRUE(module);
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  EXPECT_FALSE(instance->bBindArguments(0, 0, false, nullptr));
  EXPECT_EQ(host.error.nCode, 1193);
}

// Code compiled at run time has no entry: whatever its kind, its globals
// are made in the project's holder with their defaults.
TEST(CodeInstance, CodeWithoutAnEntryMakesItsGlobalsInTheProject) {
  fixture::CodeModuleSpec spec;
  spec.codeId = 0x001D0001;
  spec.mandatory = spec.declared = 1;
  spec.globals = {Var(u"gFromArgument", 0), Var(u"gPlain")};
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  CallStack stack({42});
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  ASSERT_TRUE(instance->bBindArguments(stack.n(), 0, false, stack.pCall()));
  EXPECT_EQ(instance->nState(), 2u);
  EXPECT_EQ(host.window.frame.nCount(), 0u);
  ASSERT_EQ(host.project.frame.nCount(), 2u);
  EXPECT_EQ(IntValue(host.project.frame.pFind(u"gFromArgument")), 0);
}

// Handler declarations: by error code (family, number, flags) and by name
// (the address of its text, as the loader leaves patched names).
void AddErrorHandler(fixture::CodeBytes& code, uint8_t nFamily, uint16_t nNumber, fixture::CodeBytes body) {
  const uint32_t nRest = uint32_t(4 + body.size());
  code.insert(code.end(), {0x83, 2, uint8_t(nRest), uint8_t(nRest >> 8), 0, 0, nFamily, uint8_t(nNumber),
                           uint8_t(nNumber >> 8), 0x5A});
  code.insert(code.end(), body.begin(), body.end());
}
// A named handler's slot starts empty; ChainName links it into the chain of
// a text's string record, as a compiler leaves it.
void AddNamedHandler(fixture::CodeBytes& code, fixture::CodeBytes body) {
  const uint32_t nRest = uint32_t(8 + body.size());
  code.insert(code.end(), {0x83, 1, uint8_t(nRest), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  code.insert(code.end(), body.begin(), body.end());
}
void ChainName(fixture::CodeBytes& block, const fixture::CodeBytes& byteCode, uint32_t nSlot,
               const std::u16string& text) {
  fixture::CodeBytes record;
  for (char16_t c : text + u'\0') record.insert(record.end(), {uint8_t(c), uint8_t(c >> 8)});
  const auto code = std::search(block.begin(), block.end(), byteCode.begin(), byteCode.end());
  const auto found = std::search(block.begin(), block.end(), record.begin(), record.end());
  ASSERT_TRUE(code != block.end() && found != block.end());
  uint8_t* pHead = &*found - 4;
  uint8_t* pSlot = &*code + nSlot;
  std::memcpy(pSlot, pHead, 4);
  const uint32_t nSlotAt = uint32_t(pSlot - block.data());
  std::memcpy(pHead, &nSlotAt, 4);
}

TEST(CodeInstance, ReadsHandlerDeclarationsInOrder) {
  static const char16_t kName[] = u"ÉchecLecture";
  fixture::CodeModuleSpec spec;
  spec.byteCode.clear();
  AddErrorHandler(spec.byteCode, 3, 1234, {0x10, 0x11});
  AddNamedHandler(spec.byteCode, {0x12});
  AddErrorHandler(spec.byteCode, 4, 70, {});
  const uint32_t nFirstInstruction = uint32_t(spec.byteCode.size());
  spec.byteCode.insert(spec.byteCode.end(), {0x01, 0x02});
  FakeHost host;
  host.anWords[0] = 11;
  host.anWords[1] = 22;
  spec.headerName = kName;
  fixture::CodeBytes block = fixture::WriteCodeModule(spec);
  ChainName(block, spec.byteCode, 12 + 6, kName);
  ModulePtr module = LoadBlock(spec, block, &host.error);
  ASSERT_TRUE(module);
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));

  std::vector<CCodeHandler*> outer;
  ASSERT_EQ(instance->nReadHandlers(&outer), 2);
  EXPECT_EQ(instance->nPosition(), nFirstInstruction);
  const std::vector<CCodeHandler*>& handlers = instance->Handlers();
  ASSERT_EQ(handlers.size(), 3u);
  EXPECT_TRUE(handlers[0]->bMatchesError(3, 1234));
  EXPECT_FALSE(handlers[0]->bMatchesError(3, 1235));
  EXPECT_EQ(handlers[0]->nHandlerFlags, 0x5A);
  EXPECT_EQ(handlers[0]->nCodePosition, 10u);
  EXPECT_EQ(handlers[0]->anWords[1], 22u);
  EXPECT_TRUE(handlers[1]->bMatchesName(u"echeclecture"));
  EXPECT_FALSE(handlers[1]->bMatchesError(3, 1234));
  EXPECT_EQ(handlers[1]->nCodePosition, 12u + 14u);
  EXPECT_TRUE(handlers[2]->bMatchesError(4, 70));

  // A nested declaration list keeps the outer one for its restore.
  std::vector<CCodeHandler*> inner;
  EXPECT_EQ(instance->nReadHandlers(&inner), 1);
  EXPECT_EQ(inner.size(), 3u);
  instance->RestoreHandlers(inner);
  ASSERT_EQ(instance->Handlers().size(), 3u);

  CCodeHandler* pFirst = instance->pPopHandler();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(instance->Handlers().size(), 2u);
  EXPECT_TRUE(instance->bRunHandler(*pFirst));
  ASSERT_EQ(host.runs.size(), 1u);
  EXPECT_EQ(host.runs[0].nPosition, 10u);
  EXPECT_EQ(host.runs[0].nWord0, 11u);
  EXPECT_NE(host.runs[0].pTracker, nullptr);
  EXPECT_TRUE(host.runs[0].bTrackerIsRunInstance);
  EXPECT_EQ(host.pTracker, nullptr);
  pFirst->Release();
  instance->RestoreHandlers(outer);
  EXPECT_TRUE(instance->Handlers().empty());
}

// The calls a handler's code queues wait in the declaring instance's list,
// in their order, as if that instance's code had queued them; they go when
// the instance ends, once each.
TEST(CodeInstance, HandlerCallsJoinTheDeclaringInstancesList) {
  fixture::CodeModuleSpec spec;
  spec.byteCode.clear();
  AddErrorHandler(spec.byteCode, 3, 1234, {0x10});
  spec.byteCode.insert(spec.byteCode.end(), {0x01, 0x02});
  FakeHost host;
  ModulePtr module = LoadBlock(spec, fixture::WriteCodeModule(spec), &host.error);
  ASSERT_TRUE(module);
  int nDiscarded = 0;
  SNotedCall older(&nDiscarded), first(&nDiscarded), second(&nDiscarded);
  {
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    std::vector<CCodeHandler*> outer;
    ASSERT_EQ(instance->nReadHandlers(&outer), 2);
    instance->deferredCalls.push_back(&older);
    host.queuedByRun = {&first, &second};
    CCodeHandler* pHandler = instance->pPopHandler();
    ASSERT_NE(pHandler, nullptr);
    EXPECT_TRUE(instance->bRunHandler(*pHandler));
    pHandler->Release();
    EXPECT_EQ(instance->deferredCalls, (DeferredCallList{&older, &first, &second}));
    EXPECT_EQ(nDiscarded, 0);
    instance->RestoreHandlers(outer);
  }
  EXPECT_EQ(nDiscarded, 3);
}

TEST(CodeInstance, RefusesUnknownOverlongOrUnpatchedHandlerDeclarations) {
  const fixture::CodeBytes bad[] = {
      {0x83, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0x01},      // kind 3
      {0x83, 2, 0xFF, 0, 0, 0, 1, 2, 0, 0, 0x01},   // runs past the code
      {0x83, 1, 8, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0x01},  // a name no string reached
  };
  for (const fixture::CodeBytes& code : bad) {
    fixture::CodeModuleSpec spec;
    spec.byteCode = code;
    FakeHost host;
    ModulePtr module = LoadModule(spec, &host.error);
    ASSERT_TRUE(module);
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    std::vector<CCodeHandler*> outer;
    EXPECT_EQ(instance->nReadHandlers(&outer), 0);
    EXPECT_EQ(host.error.nCode, 1050);
    const std::u16string debug = host.error.pszDebug ? host.error.pszDebug : u"";
    EXPECT_NE(debug.find(u"Nouvelle fonctionnalite"), std::u16string::npos);
    EXPECT_NE(debug.find(u"UEL = 53"), std::u16string::npos);
    EXPECT_EQ(instance->nPosition(), 0u);
  }
}

TEST(CodeInstance, AnswersLinesAndInformation) {
  fixture::CodeModuleSpec spec;
  spec.byteCode = {1, 2, 3, 4, 5, 6};
  spec.lines = {{10, 0}, {12, 3}};
  spec.version = 599;
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  const struct {
    uint32_t nPosition;
    bool bPast;
    uint32_t nLine;
  } lines[] = {{0, false, 10}, {2, false, 10}, {3, false, 12}, {4, true, 12}, {5, false, 0xFFFF}};
  for (const auto& c : lines) {
    instance->SetPosition(c.nPosition);
    EXPECT_EQ(instance->nCurrentLine(c.bPast), c.nLine) << c.nPosition;
  }
  EXPECT_EQ(instance->nInfo(8), 1u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(instance->nInfo(1))), u"FEN_Main");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(instance->nInfo(2))), u"FEN_Main.Go");
  EXPECT_EQ(instance->nInfo(6), spec.codeId);
  uint64_t nId = 0;
  std::memcpy(&nId, reinterpret_cast<const void*>(instance->nInfo(7)), sizeof nId);
  EXPECT_EQ(nId, spec.objectId);
  EXPECT_EQ(instance->nInfo(99), 0u);

  spec.version = 600;
  ModulePtr current = LoadModule(spec, &host.error);
  ASSERT_TRUE(current);
  InstancePtr newer(CCodeInstance::pNew(current.get(), &host));
  EXPECT_EQ(newer->nInfo(8), 0u);
}

TEST(CodeInstance, ResumesAfterAnError) {
  fixture::CodeModuleSpec spec;
  spec.byteCode = {1, 2, 3, 4, 5, 6};
  spec.valueListSlots = 2;
  spec.elementRefs = 3;
  const struct {
    const char* what;
    uint32_t nCodeId, nExit;
    uint32_t nFirst, nSecond;  // resume positions, ~0u none
    bool bWantsInfo;
    uint32_t nAnswer, nPosition;
  } cases[] = {
      {"first position", 0x00010001, 0, 4, 2, true, 0x8102, 4},
      {"second position", 0x00010001, 0, ~0u, 2, false, 0x8103, 2},
      {"window code, exit offset", 0x001D0001, 3, ~0u, ~0u, false, 0x8104, 3},
      {"window code, no exit offset", 0x001D0001, 0, ~0u, ~0u, false, 0x8104, 5},
      {"nowhere", 0x00010001, 0, ~0u, ~0u, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spec.codeId = c.nCodeId;
    spec.exitOffset = c.nExit;
    FakeHost host;
    ModulePtr module = LoadModule(spec, &host.error);
    ASSERT_TRUE(module);
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    instance->SetPosition(1);
    instance->aResume[0] = {c.nFirst, c.bWantsInfo};
    instance->aResume[1] = {c.nSecond, false};
    EXPECT_EQ(instance->nResumeAfterError(&host.error, nullptr), c.nAnswer);
    EXPECT_EQ(instance->nPosition(), c.nPosition);
    EXPECT_EQ(host.pErrorInfo, c.bWantsInfo ? &host.error : nullptr);
    // A resume position serves once.
    if (c.nAnswer == 0x8102) {
      EXPECT_EQ(instance->nResumeAfterError(&host.error, nullptr), 0x8103u);
    }
    EXPECT_FALSE(instance->bRecordExceptionInfo(&host.error, nullptr));

    ASSERT_TRUE(instance->MakeReferenceCache());
    EXPECT_EQ(instance->ReferenceCache().size(), 3u);
    std::vector<CStackEntry>* pList = instance->pValueList(1);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(instance->pValueList(1), pList);
    EXPECT_EQ(instance->pValueList(2), nullptr);
  }
}

}  // namespace

namespace {

// The interpreter's state of a run lives in the instance: the instruction
// pointer follows the position both ways, loop states come back newest
// first, and a block reused from the pool starts clean.
TEST(CodeInstance, KeepsTheInterpretersStateOfTheRun) {
  fixture::CodeModuleSpec spec;
  spec.byteCode.clear();
  AddErrorHandler(spec.byteCode, 3, 1234, {0x10});
  const uint32_t nFirstInstruction = uint32_t(spec.byteCode.size());
  spec.byteCode.insert(spec.byteCode.end(), {0x01, 0x02, 0x03});
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  CCodeInstance* pInstance = CCodeInstance::pNew(module.get(), &host);
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->m_pIp, module->pByteCode());
  EXPECT_FALSE(pInstance->m_bInHandler);

  std::vector<CCodeHandler*> outer;
  ASSERT_EQ(pInstance->nReadHandlers(&outer), 2);
  EXPECT_EQ(pInstance->m_pIp, module->pByteCode() + nFirstInstruction);
  pInstance->m_pIp += 2;
  EXPECT_EQ(pInstance->nPosition(), nFirstInstruction + 2);

  SLoopState state{};
  for (int32_t n : {1, 2, 3}) {
    state.nCounter = n;
    pInstance->SaveLoopState(state);
  }
  SLoopState back{};
  EXPECT_TRUE(pInstance->bRestoreLoopState(back));
  EXPECT_EQ(back.nCounter, 3);
  EXPECT_TRUE(pInstance->bRestoreLoopState(back));
  EXPECT_EQ(back.nCounter, 2);
  EXPECT_FALSE(pInstance->bRestoreLoopState(back));
  EXPECT_EQ(back.nCounter, 1);
  back.nCounter = 99;
  EXPECT_FALSE(pInstance->bRestoreLoopState(back));
  EXPECT_EQ(back.nCounter, 99);

  pInstance->SaveLoopState(state);
  pInstance->m_bInHandler = true;
  pInstance->RestoreHandlers(outer);
  pInstance->Delete();
  CCodeInstance* pReused = CCodeInstance::pNew(module.get(), &host);
  ASSERT_EQ(pReused, pInstance);
  EXPECT_EQ(pReused->m_pIp, module->pByteCode());
  EXPECT_TRUE(pReused->m_savedLoops.empty());
  EXPECT_FALSE(pReused->m_bInHandler);
  pReused->Delete();
}

// The end of a use gives back the handlers it read and the values of its
// value lists, so the next use of the pooled block starts without them.
TEST(CodeInstance, AnEndedUseGivesBackItsHandlersAndListedValues) {
  fixture::CodeModuleSpec spec;
  spec.byteCode.clear();
  AddErrorHandler(spec.byteCode, 3, 1234, {0x10});
  spec.byteCode.push_back(0x01);
  spec.valueListSlots = 1;
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  CCodeInstance* pInstance = CCodeInstance::pNew(module.get(), &host);
  ASSERT_NE(pInstance, nullptr);
  std::vector<CCodeHandler*> outer;
  ASSERT_EQ(pInstance->nReadHandlers(&outer), 2);
  ASSERT_FALSE(pInstance->Handlers().empty());
  CRefString value;
  ASSERT_EQ(value.nAssignWideZ(u"listed"), 0);
  CStackEntry entry{};
  entry.SetString(value);
  std::vector<CStackEntry>* pList = pInstance->pValueList(0);
  ASSERT_NE(pList, nullptr);
  pList->push_back(entry);  // the list's entry holds the reference now
  ASSERT_EQ(value.nRefCount(), 2);
  pInstance->Delete();
  EXPECT_EQ(value.nRefCount(), 1) << "the listed value was cleared";
  CCodeInstance* pReused = CCodeInstance::pNew(module.get(), &host);
  ASSERT_EQ(pReused, pInstance);
  EXPECT_TRUE(pReused->Handlers().empty());
  pReused->Delete();
}

}  // namespace
