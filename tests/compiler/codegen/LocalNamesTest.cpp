// First names found in the local name table of the compilation's root
// scope: visible ones give a reading of their entry's kind, a name whose
// only entry is not visible at that line is reported.
#include "compiler/designators/CandidateSet.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

class LocalNamesTest : public GeneratorFixture {
 protected:
  CScopeHeader scope;
  CNameTable names;
  // Declared after scope and names because it is given their addresses. Unlike the fixture's own
  // generator it has a name table, and it shares the fixture's environment, so its errors arrive
  // in messages.
  CCodeGenerator local{{&environment, nullptr, nullptr, kGenerateElement, 0, &scope, &names}, buffers};

  CDeclaredName* Declare(const char16_t* name, int32_t firstLine, int32_t lastLine) {
    CDeclaredName* declared = names.pAddDeclaration({name, {8, 0}, u""}, IK_LOCAL_VARIABLE);
    declared->firstLine = firstLine;
    declared->lastLine = lastLine;
    return declared;
  }
  // The leaf keeps the pointer, not a copy. The cast only fits the leaf's field type: the tests
  // pass literals, which must not be written to.
  static CLeaf NameAt(const char16_t* text, uint16_t line) {
    return CLeaf{CSourceSpan{line, line, 4, 10}, const_cast<char16_t*>(text), 0, nullptr};
  }
};

TEST_F(LocalNamesTest, AVisibleLocalNameIsReadAsItsEntrysKind) {
  CDeclaredName* declared = Declare(u"Compteur", -1, -1);
  CCandidateSet set;
  // Spelled with a small c on purpose: the lookup must match "Compteur" whatever the letter case.
  const CLeaf name = NameAt(u"compteur", 3);
  local.ResolveIdentifier(set, name, 0);
  ASSERT_EQ(set.Candidates().size(), 1u);
  const CInstrRecord* record = set.Candidates()[0]->pCurrentEntry();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->nKind, IK_LOCAL_VARIABLE);
  EXPECT_EQ(record->pElement, declared);
  EXPECT_EQ(record->Span.firstLine, 3);
  EXPECT_EQ(messages.nHeldCount(), 0u);
}

TEST_F(LocalNamesTest, VisibilityFollowsTheLinesOfTheDeclaration) {
  struct Row {
    uint16_t line;
    bool visible;
  };
  Declare(u"Temp", 5, 9);
  for (const Row row : {Row{4, false}, Row{5, true}, Row{9, true}, Row{10, false}}) {
    SCOPED_TRACE(row.line);
    messages.Clear();
    CCandidateSet set;
    const CLeaf name = NameAt(u"Temp", row.line);
    local.ResolveIdentifier(set, name, 0);
    EXPECT_EQ(set.Candidates().size(), row.visible ? 1u : 0u);
    if (row.visible) continue;
    ASSERT_EQ(messages.nHeldCount(), 1u);
    EXPECT_EQ(messages.pHeld(0)->nNumber(), kErrNameNotVisible);
  }
}

TEST_F(LocalNamesTest, ANameInNoTableIsStillDeclaredImplicitly) {
  // An unrelated entry, so that the lookup misses by name and not because the table is empty.
  Declare(u"Autre", -1, -1);
  CCandidateSet set;
  const CLeaf name = NameAt(u"Total", 0);
  local.ResolveIdentifier(set, name, 0);
  ASSERT_EQ(set.Candidates().size(), 1u);
  EXPECT_EQ(nCurrentKind(*set.Candidates()[0]), IK_IMPLICIT_NAME);
}

}  // namespace
