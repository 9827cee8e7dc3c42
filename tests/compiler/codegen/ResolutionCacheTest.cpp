// The resolution cache: its text blocks, its keys, and the identifier step
// that fills it from the local name table and copies from it.
#include "compiler/designators/ResolutionCache.h"

#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

uintptr_t Address(void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(TextBlocks, SmallRequestsFollowEachOtherOnEightByteSteps) {
  CTextBlocks blocks;
  void* first = blocks.pTextBlockAlloc(3);
  void* second = blocks.pTextBlockAlloc(5);
  void* third = blocks.pTextBlockAlloc(8);
  EXPECT_EQ(Address(first) % 8, 0u);
  EXPECT_EQ(Address(second) - Address(first), 8u);
  EXPECT_EQ(Address(third) - Address(second), 8u);
}

TEST(TextBlocks, ALargeRequestGetsABlockOfItsOwn) {
  CTextBlocks blocks;
  void* first = blocks.pTextBlockAlloc(8);
  void* large = blocks.pTextBlockAlloc(4089);
  void* next = blocks.pTextBlockAlloc(8);
  EXPECT_NE(large, nullptr);
  EXPECT_EQ(Address(next) - Address(first), 8u) << "the current block keeps its free space";
  // The rest of the block, to its last byte, then a new block.
  void* rest = blocks.pTextBlockAlloc(CTextBlocks::kBlockSize - 24);
  EXPECT_EQ(Address(rest) - Address(next), 8u);
  void* after = blocks.pTextBlockAlloc(1);
  EXPECT_NE(Address(after), Address(rest) + CTextBlocks::kBlockSize - 24) << "a new current block";
}

TEST(ResolutionKeys, TwelveCharactersThenTheName) {
  EXPECT_EQ(ResolutionKey(u"Total", 1, 2, true, false), u"121000000000Total");
  // A value of two digits pushes the last characters of the zero field out.
  EXPECT_EQ(ResolutionKey(u"x", 12, 0, false, false), u"120000000000x");
}

TEST(ResolutionKeys, HintsSettingsAndLetterCaseMakeDistinctKeys) {
  CResolutionCache cache;
  CCandidateSet set;
  set.NewCandidate();
  cache.StoreResolvedSet(set, u"Total", 1, 0);
  EXPECT_NE(cache.pFindResolvedSet(u"Total", 1, 0, false, false), nullptr);
  EXPECT_EQ(cache.pFindResolvedSet(u"Total", 2, 0, false, false), nullptr);
  EXPECT_EQ(cache.pFindResolvedSet(u"Total", 1, 0, true, false), nullptr);
  EXPECT_EQ(cache.pFindResolvedSet(u"TOTAL", 1, 0, false, false), nullptr);
  CResolvedSet* stored = cache.pFindResolvedSet(u"Total", 1, 0, false, false);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->valid);
  EXPECT_EQ(stored->set.Candidates().size(), 1u);
}

class CachedNamesTest : public GeneratorFixture {
 protected:
  CScopeHeader scope;
  CNameTable names;
  CCodeGenerator local{{&environment, nullptr, nullptr, kGenerateElement, 0, &scope, &names}, buffers};

  size_t Resolve(const char16_t* text, uint16_t line, int32_t* kind = nullptr) {
    CCandidateSet set;
    const CLeaf name{CSourceSpan{line, line, 2, 6}, const_cast<char16_t*>(text), 0, nullptr};
    local.ResolveIdentifier(set, name, 0);
    if (kind) *kind = set.Candidates().empty() ? 0 : nCurrentKind(*set.Candidates()[0]);
    if (!set.Candidates().empty()) {
      EXPECT_EQ(set.Candidates()[0]->pCurrentEntry()->Span.firstLine, line) << "copies take this position";
    }
    return set.Candidates().size();
  }
};

TEST_F(CachedNamesTest, ALocalNameIsStoredOnceAndCopiedAfterwards) {
  names.pAddDeclaration({u"Compteur", {8, 0}, u""}, IK_LOCAL_VARIABLE);
  EXPECT_EQ(Resolve(u"Compteur", 1), 1u);
  CResolvedSet* stored = local.ResolutionCache().pFindResolvedSet(u"Compteur", 0, 0, false, false);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->set.Candidates()[0]->pCurrentEntry()->Span.firstLine, 0) << "stored without a position";
  int32_t kind = 0;
  EXPECT_EQ(Resolve(u"Compteur", 7, &kind), 1u);
  EXPECT_EQ(kind, IK_LOCAL_VARIABLE);
  // Implicit names are not stored.
  EXPECT_EQ(Resolve(u"Autre", 1), 1u);
  EXPECT_EQ(local.ResolutionCache().pFindResolvedSet(u"Autre", 0, 0, false, false), nullptr);
}

// A name resolved while a call's argument is compiled is stored under the
// call's hint, apart from the same name resolved elsewhere; a new line
// clears the hint.
TEST_F(CachedNamesTest, ANameIsStoredUnderTheArgumentHint) {
  names.pAddDeclaration({u"Fic", {8, 0}, u""}, IK_LOCAL_VARIABLE);
  local.ArgumentHint().kind = 2;
  local.ArgumentHint().detail = 2;
  EXPECT_EQ(Resolve(u"Fic", 1), 1u);
  EXPECT_NE(local.ResolutionCache().pFindResolvedSet(u"Fic", 2, 2, false, false), nullptr);
  EXPECT_EQ(local.ResolutionCache().pFindResolvedSet(u"Fic", 0, 0, false, false), nullptr);
  const CLeaf line{CSourceSpan{4, 4, 0, 3}, const_cast<char16_t*>(u"Fic"), 0, nullptr};
  local.RecordLine(&line);
  EXPECT_EQ(local.ArgumentHint().kind, 0);
  EXPECT_EQ(Resolve(u"Fic", 4), 1u);
  EXPECT_NE(local.ResolutionCache().pFindResolvedSet(u"Fic", 0, 0, false, false), nullptr);
}

TEST_F(CachedNamesTest, ACachedReadingOutOfSightIsReadAgainOrReported) {
  CDeclaredName* inner = names.pAddDeclaration({u"Temp", {8, 0}, u""}, IK_LOCAL_VARIABLE);
  inner->firstLine = 2;
  inner->lastLine = 4;
  EXPECT_EQ(Resolve(u"Temp", 3), 1u);
  // Past its last line the cached reading goes; with nothing else visible
  // the name is reported as without the cache.
  EXPECT_EQ(Resolve(u"Temp", 8), 0u);
  ASSERT_EQ(messages.nHeldCount(), 1u);
  EXPECT_EQ(messages.pHeld(0)->nNumber(), kErrNameNotVisible);
  // A second declaration visible there replaces the cached reading.
  CDeclaredName* outer = names.pAddDeclaration({u"Temp", {12, 0}, u""}, IK_LOCAL_VARIABLE);
  outer->firstLine = 6;
  outer->lastLine = 9;
  CCandidateSet set;
  const CLeaf name{CSourceSpan{3, 3, 2, 6}, const_cast<char16_t*>(u"Temp"), 0, nullptr};
  local.ResolveIdentifier(set, name, 0);
  ASSERT_EQ(set.Candidates().size(), 1u);
  EXPECT_EQ(set.Candidates()[0]->pCurrentEntry()->pElement, inner);
  const CLeaf later{CSourceSpan{7, 7, 2, 6}, const_cast<char16_t*>(u"Temp"), 0, nullptr};
  CCandidateSet again;
  local.ResolveIdentifier(again, later, 0);
  ASSERT_EQ(again.Candidates().size(), 1u);
  EXPECT_EQ(again.Candidates()[0]->pCurrentEntry()->pElement, outer);
}

}  // namespace
