// Element modules (mode 0) as the machine reads them back: an empty routine
// compiles to a whole module with its routine tables, type block and line
// block; expression statements are written with their lines; statement
// families not generated yet are reported.
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ElementModuleTest : public CompiledModuleFixture {
 protected:
  // Compiles the text as the named procedure; the block (null when it did
  // not compile) and the message.
  CompiledCodeBuffer* pCompileElement(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Empty", source, nullptr, message, &block, false, &m_error);
    return block;
  }
};

TEST_F(ElementModuleTest, AnEmptyRoutineIsAWholeModule) {
  std::u16string message;
  CompiledCodeBuffer* block = pCompileElement(u"", message);
  ASSERT_NE(block, nullptr) << Utf16ToUtf8(message);
  CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
  m_link->ReleaseBlock(block);
  ASSERT_NE(module, nullptr) << m_error.nCode;
  EXPECT_EQ(module->nVersion(), 600);
  EXPECT_EQ(module->nCodeLength(), 1u) << "the closing opcode alone";
  EXPECT_EQ(module->nLocalCount(), 0u);
  EXPECT_FALSE(module->bHasGlobals());
  EXPECT_EQ(module->ElementName(), u"PROC_Empty");
  EXPECT_EQ(module->HeaderName(), u"PROC_Empty");
  const std::vector<SLinePair>& lines = module->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().nLine, 0xFFFFu) << "the end of the routine";
  EXPECT_EQ(lines.back().nOffset, 0u);
  module->Release();
}

// Refused statements give their own message where the refused word stands.
TEST_F(ElementModuleTest, RefusedStatementsAreReportedWhereTheyStand) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  const Row rows[] = {
      {u"POUR TOUTE POSITION p DE x DANS y SUR z\r\nFIN", u"Ce mot n'est pas une option de la boucle (1,39)"},
      {u"x\r\nSI y ALORS\r\nPOUR TOUTE POSITION p DE x DANS y SUR z\r\nFIN\r\nFIN", u"Ce mot n'est pas une option de la boucle (3,39)"},
      {u"Null = 1", u"Cet élément ne peut pas être modifié (1,1)"},
      {u"Null++", u"Cet élément ne peut pas être modifié (1,1)"},
      {u"libérer 1 + 2", u"Seul un objet peut être libéré (1,9)"},
      {u"(x, y, z) = (1, 2)", u"Il y a plus d'éléments à affecter que de valeurs (1,1)"},
      // Outside the watch modes a name after ":" is a member of a WITH
      // subject, and no block gives one.
      {u":Nom", u"Aucun sujet de AVEC ne donne ce membre (1,2)"},
      {u"Null(1)", u"Null ne prend pas de paramètres (1,1)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_EQ(pCompileElement(row.source, message), nullptr);
    EXPECT_EQ(message, row.message);
  }
}

// A designator alone is a statement: its reference is written, and each
// statement's line goes to the line table with its offset in the body.
TEST_F(ElementModuleTest, ExpressionStatementsWriteTheirDesignatorAndRecordTheirLines) {
  std::u16string message;
  CompiledCodeBuffer* block = pCompileElement(u"x\r\n\r\nClient.Nom", message);
  ASSERT_NE(block, nullptr) << Utf16ToUtf8(message);
  CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
  m_link->ReleaseBlock(block);
  ASSERT_NE(module, nullptr) << m_error.nCode;
  const uint8_t* code = module->pByteCode();
  ASSERT_EQ(module->nCodeLength(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(code, code + 7), (std::vector<uint8_t>{80, 0, 0, 80, 1, 0, 0}));
  ASSERT_EQ(module->nElementRefCount(), 2u);
  // The reader's own first pair, then the statements' lines (numbered
  // from 1) and the end of the routine.
  const std::vector<SLinePair> expected = {{0, 0}, {1, 0}, {3, 3}, {0xFFFF, 6}};
  const std::vector<SLinePair>& lines = module->Lines();
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].nLine, expected[i].nLine) << i;
    EXPECT_EQ(lines[i].nOffset, expected[i].nOffset) << i;
  }
  module->Release();
}

// Assignments: the value first, then the target read for writing, ended
// by the store or the operation in place.
TEST_F(ElementModuleTest, AssignmentsStoreIntoTheirTarget) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      {u"x = 1", {163, 1, 0, 0, 0, 80, 0, 0, 37}},
      {u"x = x + 1", {80, 0, 0, 36, 163, 1, 0, 0, 0, 45, 80, 0, 0, 37}},
      {u"x += 2", {163, 2, 0, 0, 0, 80, 0, 0, 12}},
      {u"x -= 2", {163, 2, 0, 0, 0, 80, 0, 0, 13}},
      {u"x++", {80, 0, 0, 38}},
      {u"x--", {80, 0, 0, 39}},
      // The special stores take the value's reference (names are
      // numbered as their code is written: the value's first).
      {u"x <- y", {80, 0, 0, 80, 1, 0, 7, 53}},
      {u"x <= y", {80, 0, 0, 80, 1, 0, 7, 52}},
      {u"x += [y]", {80, 0, 0, 36, 80, 1, 0, 7, 28}},
      // The exchange takes both references; FREE the object's.
      {u"x <=> y", {80, 0, 0, 80, 1, 0, 249}},
      {u"libérer x", {80, 0, 0, 63}},
      {u"libérer (x)", {80, 0, 0, 63}},
      // Several targets: one value per target, announced and ranked, the
      // stores last; or the results of one value taken by rank.
      {u"(x, y) = (1, 2)", {86, 1, 163, 1, 0, 0, 0, 163, 2, 0, 0, 0, 87, 2, 80, 0, 0, 37, 80, 1, 0, 37}},
      {u"(x, , z) = (1, 2, 3)",
       {86, 1, 163, 1, 0, 0, 0, 163, 2, 0, 0, 0, 70, 163, 3, 0, 0, 0, 87, 2, 80, 0, 0, 37, 80, 1, 0, 37}},
      {u"(x, y) = f", {80, 0, 0, 36, 81, 0, 80, 1, 0, 37, 81, 1, 80, 2, 0, 37, 70}},
      {u"(x, y) <- w", {80, 0, 0, 36, 81, 0, 80, 1, 0, 7, 53, 81, 1, 80, 2, 0, 7, 53, 70}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CompiledCodeBuffer* block = pCompileElement(row.source, message);
    ASSERT_NE(block, nullptr) << Utf16ToUtf8(message);
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    ASSERT_NE(module, nullptr) << m_error.nCode;
    const uint8_t* code = module->pByteCode();
    ASSERT_EQ(module->nCodeLength(), row.code.size() + 1);
    EXPECT_EQ(std::vector<uint8_t>(code, code + row.code.size()), row.code);
    module->Release();
  }
}

}  // namespace
