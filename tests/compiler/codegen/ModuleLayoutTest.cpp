// The module a watch expression compiles into, block by block, against the
// documented layout: header slots, the code block and its size, the empty
// routine tables, the markers of each block and the padding before them.
#include <vector>

#include "compiler/codegen/ModuleWriter.h"
#include "compiler/scopes/NameTable.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class ModuleLayoutTest : public GeneratorFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;

  // Compiles the expression in mode 3 with the origin given.
  void Compile(const std::u16string& source, const CompileOrigin* origin = nullptr) {
    ParseRun run(tables, KW_START_WATCH, source);
    ASSERT_EQ(run.result, kParseAccepted);
    CCodeGenerator watch{{&environment, &tables, origin, kGenerateWatch}, buffers};
    watch.nGenerate(run.scanner.pSyntaxRoot);
    run.scanner.ReleaseAll();
  }
  uint16_t Word(uint32_t at) const { return LoadU16(Code() + at); }
  uint32_t Slot(uint32_t at) const { return CodeWord(at); }
};
CKeywordTables ModuleLayoutTest::tables;

TEST_F(ModuleLayoutTest, AnExpressionWithoutNamesHasEveryBlockInItsPlace) {
  Compile(u"1");
  EXPECT_EQ(Word(0), 0x0CB1);
  EXPECT_EQ(Word(2), 600);
  // The code block right after the header: marker, size, the constant, 0.
  const uint32_t code = Slot(4);
  ASSERT_EQ(code, kModuleHeaderBytes);
  EXPECT_EQ(Word(code), kMarkCode);
  EXPECT_EQ(CodeWord(code + 2), 6u + 5u + 1u) << "marker and size word included";
  const std::vector<uint8_t> body(Code() + code + 6, Code() + code + 12);
  EXPECT_EQ(body, (std::vector<uint8_t>{163, 1, 0, 0, 0, 0}));
  // The empty routine tables, then the closed third-buffer block.
  uint32_t at = code + 12;
  const std::vector<uint16_t> tables = {kMarkRoutineOpen, 0};
  EXPECT_EQ(Word(at), kMarkRoutineOpen);
  at += 2 + 2 + 4 + 2 + 4 + 3;
  for (uint16_t marker : {kMarkLocals, kMarkTableEnd, kMarkGlobalsEnd, kMarkRoutinesClosed, kMarkThirdBufferEnd}) {
    EXPECT_EQ(Word(at), marker);
    at += 2;
  }
  // Each table after padding to four: external references, call references.
  const uint32_t externals = Slot(20), calls = Slot(56), lines = Slot(16), end = Slot(24);
  EXPECT_EQ(externals % 4, 0u);
  EXPECT_EQ(externals, (at + 3) & ~3u);
  EXPECT_EQ(Code()[at], 0xAA) << "padding bytes";
  EXPECT_EQ(Word(externals), kMarkExternals);
  EXPECT_EQ(Word(externals + 2), kMarkExternalsEnd);
  EXPECT_EQ(calls, externals + 4);
  EXPECT_EQ(Word(calls), kMarkCallRefs);
  EXPECT_EQ(Word(calls + 2), kMarkCallRefsEnd);
  EXPECT_EQ(lines, calls + 4);
  EXPECT_EQ(Word(lines), kMarkLines);
  EXPECT_EQ(CodeWord(lines + 2), kLinesEnd);
  // No literal: the pool's end word and its closer alone; the end marker at
  // 2 modulo 4, so the module's length is a multiple of four.
  EXPECT_EQ(Slot(8), 0u) << "no third buffer";
  EXPECT_EQ(Slot(12), 0u) << "no literal";
  EXPECT_EQ(Slot(72), 0u) << "no type block";
  EXPECT_EQ(Slot(76), 0u) << "no internal procedure";
  EXPECT_EQ(CodeWord(end - 6), kLiteralsEnd);
  EXPECT_EQ(Word(end - 2), kMarkTableEnd);
  EXPECT_EQ(end % 4, 2u);
  EXPECT_EQ(Word(end), kMarkModuleEnd);
  EXPECT_EQ(CodeLength(), end + 2);
  EXPECT_EQ(messages.nHeldCount(), 0u);
}

TEST_F(ModuleLayoutTest, TheOriginNamesTheHeaderAndTheLineBlock) {
  struct Row {
    int32_t location;
    bool headerNamed;
  };
  for (const Row row : {Row{0, true}, Row{257, false}, Row{65537, false}}) {
    SCOPED_TRACE(row.location);
    const CompileOrigin origin{u"PROC_Total", u"PROC_Total", u"", 11, 22, 33, 0, row.location};
    Compile(u"\"t\"", &origin);
    EXPECT_EQ(CodeWord(36), 11u);
    EXPECT_EQ(CodeWord(40), 22u);
    EXPECT_EQ(CodeWord(44), 33u);
    EXPECT_EQ(CodeWord(48), 0xFFFFFFFFu);
    EXPECT_EQ(CodeWord(52), 0xFFFFFFFFu);
    // The header's name slot is null when the location leaves it empty.
    EXPECT_EQ(CodeWord(28) != 0 || PoolText(0) == u"PROC_Total", row.headerNamed);
    const uint32_t lines = CodeWord(16);
    EXPECT_EQ(CodeWord(lines + 6), 11u);
    EXPECT_EQ(CodeWord(lines + 18), uint32_t(row.location));
    EXPECT_NE(CodeWord(12), 0u) << "the texts are in the literal block";
    EXPECT_EQ(Word(CodeWord(12)), kMarkLiterals);
  }
}

// The line table of an element's routine ends with the routine's end
// (line 0xFFFF); inside a procedure being compiled the procedure places the
// messages and the routine records no line at all.
TEST_F(ModuleLayoutTest, TheRoutineEndsItsLineTableUnlessAProcedurePlacesIt) {
  for (const char16_t* procedure : {static_cast<const char16_t*>(nullptr), u"PROC_Lines"}) {
    SCOPED_TRACE(procedure ? "in a procedure" : "alone");
    environment.procedure.name = procedure;
    ParseRun run(tables, KW_START_DYNAMIC, u"x est un entier = 1\r\n");
    ASSERT_EQ(run.result, kParseAccepted);
    CScopeHeader scope;
    CNameTable names;
    CCodeGenerator element{{&environment, &tables, nullptr, kGenerateElement, 0, &scope, &names}, buffers};
    element.nGenerate(run.scanner.pSyntaxRoot);
    run.scanner.ReleaseAll();
    environment.procedure.name = nullptr;
    const uint32_t lines = CodeWord(16);
    ASSERT_EQ(Word(lines), kMarkLines);
    if (procedure) {
      EXPECT_EQ(CodeWord(lines + 2), 0xFFFFFFFFu) << "no entry before the table's end";
    } else {
      EXPECT_EQ(CodeWord(lines + 2), 1u) << "the statement's line, counted from 1";
      EXPECT_EQ(CodeWord(lines + 10), 0xFFFFu) << "then the routine's end";
      EXPECT_EQ(CodeWord(lines + 18), 0xFFFFFFFFu);
    }
  }
}

}  // namespace
