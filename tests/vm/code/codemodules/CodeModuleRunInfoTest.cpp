#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/common/errors/TestMessages.h"
#include "vm/code/codemodules/DebuggerLinkViews.h"
#include "tests/vm/code/codemodules/CodeModuleTestSupport.h"
#include "vm/code/codemodules/AcceptedCode.h"

namespace {

fixture::CodeModuleSpec Procedure(uint8_t mandatory, uint8_t declared, uint8_t flags) {
  fixture::CodeModuleSpec spec;
  spec.mandatory = mandatory;
  spec.declared = declared;
  spec.flags = flags;
  spec.headerName = u"CLS.Method";
  for (uint16_t i = 0; i < declared; ++i) spec.locals.push_back(Variable(u"p" + std::u16string(1, u'0' + i), i));
  return spec;
}

TEST(CodeModuleArguments, ChecksTheArgumentCount) {
  testmessages::ScopedVmModule vm;
  for (uint32_t id : {1002, 1003, 1064}) testmessages::Set(30000 + id, "%1!s!|%2!d!|%3!d!");
  for (uint32_t id : {1077, 1078, 1079}) testmessages::Set(30000 + id, "%1!s!|%2!d!|%3!d!|%4!d!");
  struct Case {
    uint8_t mandatory, declared, flags;
    uint32_t given;
    bool extraAllowed;
    int32_t error;  // 0: accepted
    const char16_t* message;
  } cases[] = {
      {2, 3, 0, 1, false, 1079, u"FEN_Main|2|3|1"},
      {2, 3, 0, 2, false, 0, nullptr},
      {2, 3, 0, 3, false, 0, nullptr},
      {2, 3, 0, 4, false, 1079, u"FEN_Main|2|3|4"},
      {2, 3, 0, 4, true, 0, nullptr},
      {0, 1, 4, 9, false, 0, nullptr},  // flag bit 2: extra arguments accepted
      {2, 2, 0, 3, false, 1003, u"FEN_Main|2|3"},
      {1, 1, 43, 0, false, 1002, u"CLS.Method|1|0"},
      {1, 1, 139, 0, false, 1064, u"CLS.Method|1|0"},
      {1, 2, 43, 3, false, 1077, u"CLS.Method|1|2|3"},
      {1, 2, 139, 0, false, 1078, u"CLS.Method|1|2|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mandatory) << "/" << int(c.declared) << " flags " << int(c.flags)
                                    << " given " << c.given);
    ModulePtr module = Load(fixture::WriteCodeModule(Procedure(c.mandatory, c.declared, c.flags)));
    ASSERT_TRUE(module);
    CXError error;
    EXPECT_EQ(module->bCheckArgCount(c.given, c.extraAllowed, false, &error), c.error != 0);
    EXPECT_EQ(error.nCode, c.error);
    if (c.message) {
      EXPECT_EQ(std::u16string(error.pszMessage ? error.pszMessage : u""), c.message);
    }
  }
}

fixture::CodeModuleSpec WithLines() {
  fixture::CodeModuleSpec spec;
  spec.byteCode = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
  spec.lines = {{10, 0}, {12, 2}, {13, 4}, {20, 60}};  // line 20 points past the code
  return spec;
}

TEST(CodeModuleBreakpoints, LinesMapToOffsetsAndBack) {
  ModulePtr module = Load(fixture::WriteCodeModule(WithLines()));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->nLineToOffset(11), 2);
  EXPECT_EQ(module->nLineToOffset(13), 4);
  EXPECT_EQ(module->nLineToOffset(21), -1);
  EXPECT_EQ(module->nOffsetToLine(1), 12u);  // the pair at offset 2 is within offset + 1
  EXPECT_EQ(module->nOffsetToLine(0), 10u);
  EXPECT_EQ(module->nOffsetToLine(5), 13u);
}

TEST(CodeModuleBreakpoints, SettingTwiceKeepsOnePatchWithCombinedFlags) {
  ModulePtr module = Load(fixture::WriteCodeModule(WithLines()));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->nSetBreakpoint(1, 11, 7), 12);
  EXPECT_EQ(module->nSetBreakpoint(2, 12, 7), 12);
  EXPECT_EQ(module->pByteCode()[2], 0x4C);
  const SCodePatch* patch = module->pFindPatch(2);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->nSavedOpcode, 0x12);
  EXPECT_EQ(patch->nRequestedFlags, 3u);
  EXPECT_EQ(patch->nValue, 7u);
  EXPECT_EQ(module->pFindPatch(0), nullptr);

  EXPECT_EQ(module->nSetBreakpoint(1, 30, 0), -1);  // no code at or after the line
  EXPECT_EQ(module->nSetBreakpoint(1, 14, 0), -1);  // its offset lies outside the code
}

TEST(CodeModuleBreakpoints, StopPointsReturnTheOffset) {
  ModulePtr module = Load(fixture::WriteCodeModule(WithLines()));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->nSetStopPoint(4, 13), 4);
  const SCodePatch* patch = module->pFindPatch(4);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->nSavedOpcode, 0x14);
  EXPECT_EQ(patch->nStepFlags, 4u);
  EXPECT_EQ(patch->nHitFlags, 4u);
  EXPECT_EQ(patch->nValue, 0u);
  EXPECT_EQ(module->nSetStopPoint(8, 13), 4);  // shares no flag: step flags unchanged
  EXPECT_EQ(module->pFindPatch(4)->nStepFlags, 4u);
}

TEST(CodeModuleTables, EntryCountsAndEmptyMarkers) {
  for (int32_t count : {0, 3}) {
    fixture::CodeModuleSpec spec;
    spec.elementRefs = count;
    spec.callTargets = count;
    ModulePtr module = Load(fixture::WriteCodeModule(spec));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->nElementRefCount(), uint32_t(count));
    EXPECT_EQ(module->nCallTargetCount(), uint32_t(count));
    EXPECT_NE(module->pElementRefs(), nullptr);
  }
}

TEST(CodeModuleNested, LoadsNestedBlocksOnFirstUse) {
  fixture::CodeModuleSpec inner;
  inner.elementName = u"Inner";
  fixture::CodeModuleSpec second = inner;
  second.elementName = u"Second";
  second.version = 512;
  fixture::CodeModuleSpec outer;
  outer.nested = {fixture::WriteCodeModule(inner), fixture::WriteCodeModule(second)};
  ModulePtr module = Load(fixture::WriteCodeModule(outer));
  ASSERT_TRUE(module);
  ASSERT_EQ(module->nNestedCount(), 2u);
  CXError error;
  CCodeModule* first = module->pNestedModule(0, &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ElementName(), u"Inner");
  EXPECT_EQ(module->pNestedModule(0, &error), first);
  CCodeModule* other = module->pNestedModule(1, &error);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->ElementName(), u"Second");
  EXPECT_EQ(module->pNestedModule(2, &error), nullptr);
  EXPECT_EQ(error.nCode, 1004);
}

TEST(CodeModuleNested, TopBitOfTheCountMeansNone) {
  fixture::CodeModuleSpec outer;
  outer.nestedTopBit = true;
  outer.nested = {fixture::WriteCodeModule(fixture::CodeModuleSpec())};
  ModulePtr module = Load(fixture::WriteCodeModule(outer));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->nNestedCount(), 0u);
}

TEST(CodeModuleNested, OffsetsOutsideTheNestedAreaAreRefused) {
  fixture::CodeModuleSpec outer;
  outer.nested = {fixture::WriteCodeModule(fixture::CodeModuleSpec()), fixture::WriteCodeModule(fixture::CodeModuleSpec())};
  fixture::CodeBytes block = fixture::WriteCodeModule(outer);
  const uint32_t table = LoadU32(block.data() + 76) + 6;
  StoreU32(block.data() + table, 0);                                  // the parent itself
  StoreU32(block.data() + table + 4, LoadU32(block.data() + 24) + 4);  // behind the end marker
  ModulePtr module = Load(block);
  ASSERT_TRUE(module);
  for (uint32_t i = 0; i < 2; ++i) {
    CXError error;
    EXPECT_EQ(module->pNestedModule(i, &error), nullptr) << i;
    EXPECT_EQ(error.nCode, 1004);
  }
}

TEST(CodeModuleReload, ReplacementBlocksKeepOrRereadTheVariables) {
  auto copy = [](const fixture::CodeBytes& bytes) {
    auto* p = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
  };
  for (uint16_t version : {509, 600}) {  // converted texts and texts in the block
    SCOPED_TRACE(version);
    fixture::CodeModuleSpec spec = Procedure(1, 1, 0);
    spec.version = version;
    ModulePtr module = Load(fixture::WriteCodeModule(spec));
    ASSERT_TRUE(module);
    spec.locals.push_back(Variable(u"extra"));
    spec.lines = {{5, 1}};
    const fixture::CodeBytes replacement = fixture::WriteCodeModule(spec);

    CXError error;
    ASSERT_TRUE(module->bLoad(copy(replacement), uint32_t(replacement.size()), kLoadSameProcedure, {3, 0}, &error));
    ASSERT_EQ(module->Locals().size(), 1u);
    EXPECT_EQ(std::u16string(module->Locals()[0].pszName), u"p0");  // its text lives in the first block
    EXPECT_EQ(module->nLineToOffset(5), 1);                          // lines are read again from the new block
    ASSERT_TRUE(module->bLoad(copy(replacement), uint32_t(replacement.size()), kLoadReplace, {3, 0}, &error));
    ASSERT_EQ(module->Locals().size(), 2u);
    EXPECT_EQ(std::u16string(module->Locals()[1].pszName), u"extra");
  }
}

// The code runs from a copy followed by the zero guard, so an instruction
// cut short at its end never reads the block's next section; the copy a
// replacement retires stays for an instance still running it.
TEST(CodeModuleReload, TheByteCodeRunsFromACopyEndedByTheGuard) {
  fixture::CodeModuleSpec spec = Procedure(1, 1, 0);
  spec.byteCode = {0xA3, 0x01, 0x02};  // an integer push cut short
  ModulePtr module = Load(fixture::WriteCodeModule(spec));
  ASSERT_TRUE(module);
  const uint8_t* pOld = module->pByteCode();
  ASSERT_EQ(module->nCodeLength(), 3u);
  EXPECT_TRUE(std::equal(spec.byteCode.begin(), spec.byteCode.end(), pOld));
  EXPECT_TRUE(std::all_of(pOld + 3, pOld + 3 + kCodeGuardBytes, [](uint8_t b) { return b == 0; }));

  spec.byteCode = {0x00};
  const fixture::CodeBytes replacement = fixture::WriteCodeModule(spec);
  auto* pBlock = static_cast<uint8_t*>(std::malloc(replacement.size()));
  std::memcpy(pBlock, replacement.data(), replacement.size());
  CXError error;
  ASSERT_TRUE(module->bLoad(pBlock, uint32_t(replacement.size()), kLoadReplace, {3, 0}, &error));
  EXPECT_EQ(module->pByteCode()[0], 0x00);
  EXPECT_EQ(module->pByteCode()[1], 0x00);
  EXPECT_EQ(pOld[1], 0x01) << "the retired copy is still there";
}

}  // namespace

namespace {

TEST(CodeModuleLife, DebuggerLinksForgetADestroyedModule) {
  CCodeModule* module = pLoadCodeModule(1, 2, 3, nullptr, 0, {3, 0}, nullptr);
  EXPECT_EQ(module, nullptr);  // an empty block is no code
  const fixture::CodeBytes block = fixture::WriteCodeModule(fixture::CodeModuleSpec());
  module = pLoadCodeModule(1, 2, 3, block.data(), uint32_t(block.size()), {3, 0}, nullptr);
  ASSERT_NE(module, nullptr);
  SDebuggerLinkView* view = pDebuggerLinkView(5);
  ASSERT_NE(view, nullptr);
  view->pModule = module;
  view->nPosition = 12;
  module->AddRef();
  module->Release();
  EXPECT_EQ(view->pModule, module);
  module->Release();
  EXPECT_EQ(view->pModule, nullptr);
  EXPECT_EQ(view->nPosition, -1);
  EXPECT_EQ(pDebuggerLinkView(32), nullptr);
}

}  // namespace
