// The objects a code block's reference table names, resolved at first use
// and kept by the running code.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/vm/interpreter/support/TestProject.h"
#include "tools/fixturekit/Assembler.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"

using sourcetest::CTestProject;

namespace {

constexpr uint32_t kWindowGlobal = 3;

uint32_t nAddress(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// The names the tables give, as texts of the code.
constexpr char16_t kNames[] = u"Total\0Missing";
const uint32_t kTotal = nAddress(kNames);
const uint32_t kMissing = nAddress(kNames + 6);

class CodeObjectReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SCodeVariable declaration;
    declaration.pszName = u"Total";
    declaration.nTypeCode = 8;
    declaration.nStorageSize = 4;
    declaration.type = CValueType(8, 0);
    CXError error;
    ASSERT_TRUE(context.m_pDefaultInstance->frame.bReserve(1));
    ASSERT_TRUE(context.m_pDefaultInstance->frame.bBind(declaration, nullptr, &context, &error));
    context.m_pDefaultInstance->nState = 2;
    pTotal = context.m_pDefaultInstance->frame.pFind(u"Total");
    ASSERT_NE(pTotal, nullptr);
    ASSERT_TRUE(context.bReserveStack());
  }
  // Runs the text of the version over a table whose entry 0 names the
  // global; the code's answer in *pResult.
  bool bRunText(const std::string& text, uint32_t nVersion, CStackEntry* pResult) {
    std::string error;
    EXPECT_TRUE(bAssemble(text, nVersion, &assembled, &error)) << error;
    assembled.Relocate();
    if (nVersion < 400)
      Use(nVersion, {kWindowGlobal, kTotal, 0}, 1);
    else
      Use(nVersion, {kWindowGlobal, kTotal, 0, 0, 0}, 1);
    block.pCode = assembled.bytes.data();
    block.nSize = assembled.nCodeSize;
    context.m_pCodeInstance = nullptr;
    pResult->SetEmpty();
    return context.bRunInstance(&*code, nullptr, pResult, false);
  }
  int32_t nTotal() {
    CStackEntry value;
    value.SetEmpty();
    EXPECT_TRUE(pTotal->bGetPropriete(&value, &context, &context.m_clError, 0));
    return value.Get<int32_t>();
  }
  SAssembledCode assembled;
  // Runs code of the version over the table (entries of 3 words below
  // version 400, of 5 from 400).
  void Use(uint32_t nVersion, std::vector<uint32_t> words, uint32_t nCount) {
    table = std::move(words);
    block.nCodeVersion = nVersion;
    block.pObjectRefs = reinterpret_cast<const uint8_t*>(table.data());
    block.nObjectRefCount = nCount;
    block.texts = {STextRange{reinterpret_cast<const uint8_t*>(kNames), sizeof kNames}};
    code.emplace(&block);
    context.m_pCodeInstance = &*code;
  }
  void TearDown() override {
    context.m_pCodeInstance = nullptr;
    code.reset();
  }
  CTestProject project;
  CExecContext context{nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project)};
  CVariable* pTotal = nullptr;
  std::vector<uint32_t> table;
  SCodeBlock block;
  std::optional<CRunningCode> code;
};

TEST_F(CodeObjectReferencesTest, AnEntryIsResolvedOnceAndKeptWithOneReference) {
  struct SCase {
    uint32_t nVersion;
    bool bNewForm;
    std::vector<uint32_t> words;  // entry 1 names the global
  };
  const SCase cases[] = {
      {300, false, {99, 0, 0, kWindowGlobal, kTotal, 0}},
      {600, true, {99, 0, 0, 0, 0, kWindowGlobal, kTotal, 0, 0, 0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nVersion);
    const int32_t nRefs = pTotal->nRefCount();
    Use(c.nVersion, c.words, 2);
    auto resolve = [&](uint32_t i) { return c.bNewForm ? context.pObjectRefNew(i) : context.pObjectRefOld(i); };
    EXPECT_EQ(resolve(1), static_cast<IVariable*>(pTotal));
    EXPECT_EQ(pTotal->nRefCount(), nRefs + 1);
    // The second use takes the kept object, even once the name is gone.
    table[c.bNewForm ? 6 : 4] = kMissing;
    EXPECT_EQ(resolve(1), static_cast<IVariable*>(pTotal));
    EXPECT_EQ(pTotal->nRefCount(), nRefs + 1);
    // A kind this engine does not know is code of a newer one.
    context.m_clError.Reset();
    EXPECT_EQ(resolve(0), nullptr);
    EXPECT_EQ(context.m_clError.nCode, 1050);
    code.reset();
    context.m_pCodeInstance = nullptr;
    EXPECT_EQ(pTotal->nRefCount(), nRefs) << "the running code gave its reference back";
  }
}

TEST_F(CodeObjectReferencesTest, AMissingGlobalOrEntryIsAnError) {
  Use(600, {kWindowGlobal, kMissing, 0, 0, 0}, 1);
  EXPECT_EQ(context.pObjectRefNew(0), nullptr);
  EXPECT_EQ(context.m_clError.nCode, 1016);
  struct SCase {
    uint32_t nVersion;
    uint32_t nCount;
    uint32_t nIndex;
    bool bNewForm;
  };
  const SCase cases[] = {
      {600, 1, 1, true},   // past the last entry
      {300, 1, 0, true},   // a 5-word entry does not fit a table of one 3-word entry
      {300, 0, 0, false},  // no entries
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nIndex);
    Use(c.nVersion, {kWindowGlobal, kTotal, 0}, c.nCount);
    context.m_clError.Reset();
    EXPECT_EQ(c.bNewForm ? context.pObjectRefNew(c.nIndex) : context.pObjectRefOld(c.nIndex), nullptr);
    EXPECT_EQ(context.m_clError.nCode, 1001);
  }
}

// A name word that is no text of the code (damaged code) is refused
// before any lookup, as a damaged entry is.
TEST_F(CodeObjectReferencesTest, ANameOutsideTheCodesTextsIsRefused) {
  const uint32_t nPastTheTexts = kTotal + uint32_t(sizeof kNames);
  struct SCase {
    const char* pszName;
    std::vector<uint32_t> words;
    uint32_t nCut;  // bytes left out of the end of the texts
  };
  const SCase cases[] = {
      {"the byte past the texts", {kWindowGlobal, nPastTheTexts, 0}, 0},
      {"a text whose zero lies past the end", {kWindowGlobal, kMissing, 0}, 1},
      {"an item's second name past the texts", {2, kTotal, nPastTheTexts}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    Use(300, c.words, 1);
    block.texts[0].nSize -= c.nCut;
    context.m_clError.Reset();
    EXPECT_EQ(context.pObjectRefOld(0), nullptr);
    EXPECT_EQ(context.m_clError.nCode, 1001);
  }
}

TEST_F(CodeObjectReferencesTest, AnExternalElementIsReadAssignedAndSteppedByTheNextByte) {
  for (uint32_t nVersion : {100u, 600u}) {
    SCOPED_TRACE(nVersion);
    CStackEntry result;
    ASSERT_TRUE(bRunText("OP_PUSH_INT32 40\nOP_EXTERNAL_ELEMENT w:0\nOP_ASSIGN_REF\nOP_EXTERNAL_ELEMENT w:0\n"
                         "OP_INC_REF\nOP_EXTERNAL_ELEMENT w:0\nOP_INC_REF\nOP_EXTERNAL_ELEMENT w:0\nOP_DEREF\n"
                         "OP_RETURN_VALUE\n",
                         nVersion, &result));
    EXPECT_EQ(result.Get<int32_t>(), 42);
    EXPECT_EQ(nTotal(), 42);
    EXPECT_EQ(context.nStackDepth(), 0u);
  }
}

TEST_F(CodeObjectReferencesTest, AnExternalElementOtherwiseStaysOnTheStackAsAValueObject) {
  CStackEntry result;
  const int32_t nRefs = pTotal->nRefCount();
  ASSERT_TRUE(bRunText("OP_EXTERNAL_ELEMENT w:0\nOP_POP\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600, &result));
  code.reset();
  EXPECT_EQ(pTotal->nRefCount(), nRefs) << "the pushed object and the kept one were given back";
  // An entry that does not resolve is raised.
  EXPECT_FALSE(bRunText("OP_EXTERNAL_ELEMENT w:1\nOP_RETURN_VALUE\n", 600, &result));
}

// Pushes and reads of an external element stop at the stack's end instead
// of writing past it.
TEST_F(CodeObjectReferencesTest, ExternalElementsPushedForeverStopAtTheStackEnd) {
  for (const char* pszUse : {"OP_EXTERNAL_ELEMENT w:0\nOP_JUMP @top", "OP_EXTERNAL_ELEMENT w:0\nOP_DEREF\nOP_JUMP @top"}) {
    SCOPED_TRACE(pszUse);
    ASSERT_TRUE(context.bReserveStack());
    const int32_t nRefs = pTotal->nRefCount();
    CStackEntry result;
    EXPECT_FALSE(bRunText(std::string("top:\n") + pszUse + "\n", 600, &result));
    EXPECT_EQ(context.m_clError.nCode, 1058);
    EXPECT_EQ(context.nStackDepth(), 0u);
    code.reset();
    EXPECT_EQ(pTotal->nRefCount(), nRefs);
  }
}

}  // namespace
