// Calls of the machine's language functions compiled by the run-time
// compiler, which finds their names in the machine's element dictionary
// and chooses their syntax by the arguments; each module runs to the value
// that hand-assembled code of the same call gives.
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class CallRunTest : public CompiledModuleFixture {
 protected:
  // The module of the text compiled as a procedure, or null.
  CCodeModule* pCompileElement(const std::u16string& source) {
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Calls", source, nullptr, message, &block, false, &m_error);
    EXPECT_NE(block, nullptr) << Utf16ToUtf8(message);
    if (!block) return nullptr;
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    return module;
  }
};

struct CallRow {
  const char16_t* source;
  const char* assembly;
  const char* why;
  const char* value;  // the result as text; null: checked against the assembly only
};

TEST_F(CallRunTest, CallsRunAsHandAssembledCalls) {
  const CallRow rows[] = {
      {u"VersionMachine()", "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_RETURN\n",
       "no argument: the syntax without parameters", nullptr},
      {u"VersionMachine(2)", "OP_PUSH_EMPTY\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 44 1 1 0\nOP_RETURN\n",
       "one integer: the syntax with one", nullptr},
      {u"MachineVersion(2)", "OP_PUSH_EMPTY\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 44 1 1 0\nOP_RETURN\n",
       "the English name", nullptr},
      {u"versionmachine", "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_RETURN\n",
       "named without parentheses, in other letter case", nullptr},
      // Two syntaxes of two parameters: the second argument's type decides.
      {u"TexteVersNombre(\"1A\", 16)",
       "OP_PUSH_EMPTY\n0x09 t:\"1A\" d:0\nOP_PUSH_INT32 16\nOP_PUSH_INT32 2\nOP_CALL_FUNCTION 0 43 2 1 0\nOP_RETURN\n",
       "an integer second argument: the base", "26"},
      {u"TexteVersNombre(\"12\", \".\")",
       "OP_PUSH_EMPTY\n0x09 t:\"12\" d:0\n0x09 t:\".\" d:0\nOP_PUSH_INT32 2\nOP_CALL_FUNCTION 0 43 1 1 0\nOP_RETURN\n",
       "a text second argument", nullptr},
      {u"SansInterface()", "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 93 0 1 0\nOP_RETURN\n",
       "a truth value", "0"},
      {u"ConstantTrue113()", "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 113 0 1 0\nOP_RETURN\n",
       "further arguments accepted, none given", "1"},
      // Three syntaxes alike: the choice is the machine's when the call runs.
      {u"ConstanteTexteVide155()", "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 155 255 1 0\nOP_RETURN\n",
       "an ambiguous call", ""},
      {u"VersionMachine(SansInterface())",
       "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 93 0 1 0\nOP_PUSH_INT32 1\n"
       "OP_CALL_FUNCTION 0 44 1 1 0\nOP_RETURN\n",
       "a call's result as the argument of another", nullptr},
      // Parts of the text a call gives.
      {u"VersionMachine()[[1]]",
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_PUSH_INT32 1\nOP_RANGE_READ 1\nOP_RETURN\n",
       "a character", nullptr},
      {u"VersionMachine()[[2 à 3]]",
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_PUSH_INT32 3\nOP_PUSH_INT32 2\n"
       "OP_RANGE_READ 5\nOP_RETURN\n",
       "between two positions, the start last", nullptr},
      {u"VersionMachine()[[2 sur 3]]",
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_PUSH_INT32 3\nOP_PUSH_INT32 2\n"
       "OP_RANGE_READ 4\nOP_RETURN\n",
       "a length from a position", nullptr},
      {u"VersionMachine()[[à 2]]",
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_PUSH_INT32 2\nOP_RANGE_READ 3\nOP_RETURN\n",
       "the first characters", nullptr},
      {u"VersionMachine()[[2 à]]",
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 44 0 1 0\nOP_PUSH_INT32 2\nOP_RANGE_READ 2\nOP_RETURN\n",
       "from a position to the end", nullptr},
      // The language prefix before the name of an element.
      {u"KS.VersionMachine(2)",
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 44 1 1 0\nOP_RETURN\n", "the prefix", nullptr},
      {u"KS.TAB + \"b\"", "0x09 t:\"\tb\" d:0\nOP_RETURN\n", "a prefixed constant", "\tb"},
      // Constants of the language: folded into the expression.
      {u"\"a\" + TAB + \"b\"", "0x09 t:\"a\tb\" d:0\nOP_RETURN\n", "a text constant", "a\tb"},
      {u"RC = RetourLigne", "OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_EQ\nOP_RETURN\n", "two names of one constant", "1"},
  };
  for (const CallRow& row : rows) {
    SCOPED_TRACE(row.why);
    CCodeModule* module = pCompile(row.source);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    const RunOutcome compiled = Run(*module);
    module->Release();
    const RunOutcome assembled = RunAssembled(row.assembly);
    EXPECT_TRUE(compiled.ran);
    EXPECT_TRUE(assembled.ran);
    if (row.value) {
      EXPECT_EQ(Utf16ToUtf8(compiled.text), row.value) << compiled.type << " " << assembled.ran << " " << assembled.type;
    }
    EXPECT_EQ(compiled.type, assembled.type);
    EXPECT_EQ(Utf16ToUtf8(compiled.text), Utf16ToUtf8(assembled.text));
  }
}

// In a procedure a call made as a statement does not read its result (the
// machine drops the result slot); a call inside an expression does. A part
// of a text is stored into by its range.
TEST_F(CallRunTest, CallsInAProcedureReadTheirResultOnlyInExpressions) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
    bool run;  // whether the module runs by itself (names need a project)
    bool ran;
  };
  const Row rows[] = {
      {u"SansInterface()", {11, 163, 0, 0, 0, 0, 32, 0, 93, 0, 0, 0, 0, 0, 0, 0}, true, true},
      {u"ErreurDéclenche(3)", {11, 163, 3, 0, 0, 0, 163, 1, 0, 0, 0, 32, 0, 12, 0, 0, 0, 0, 0, 0, 0}, true, false},
      {u"x = VersionMachine(2)",
       {11, 163, 2, 0, 0, 0, 163, 1, 0, 0, 0, 32, 0, 44, 0, 1, 1, 0, 0, 0, 0, 80, 0, 0, 37}, false, false},
      // A local variable as an argument: its value, which chooses the
      // syntax of one integer.
      {u"n est un entier = 16\r\nx = VersionMachine(n)",
       {84, 1, 0, 0, 163, 16, 0, 0, 0, 158, 0, 0, 11, 162, 0, 0, 163, 1, 0, 0, 0, 32, 0, 44, 0, 1, 1, 0, 0, 0, 0, 80, 0, 0,
        37},
       false, false},
      // A part of a text stored into: the value below the subject's
      // reference, the position above it.
      {u"x[[2]] = 5", {163, 5, 0, 0, 0, 80, 0, 0, 163, 2, 0, 0, 0, 97, 1}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    CCodeModule* module = pCompileElement(row.source);
    ASSERT_NE(module, nullptr) << m_error.nCode;
    const uint8_t* code = module->pByteCode();
    ASSERT_EQ(module->nCodeLength(), row.code.size() + 1);
    EXPECT_EQ(std::vector<uint8_t>(code, code + row.code.size()), row.code);
    if (row.run) {
      EXPECT_EQ(Run(*module).ran, row.ran);
    }
    module->Release();
  }
}

// A call of more than 40 arguments announces their count before its
// result slot; one of 40 does not.
TEST_F(CallRunTest, ALongArgumentListAnnouncesItsCount) {
  for (const uint32_t count : {40u, 41u}) {
    SCOPED_TRACE(count);
    std::u16string source = u"ConstantTrue113(1";
    for (uint32_t i = 1; i < count; ++i) source += u",1";
    CCodeModule* module = pCompileElement(source + u")");
    ASSERT_NE(module, nullptr) << m_error.nCode;
    const uint8_t* code = module->pByteCode();
    ASSERT_GE(module->nCodeLength(), 6u);
    if (count > 40) {
      EXPECT_EQ(std::vector<uint8_t>(code, code + 7), (std::vector<uint8_t>{7, 61, uint8_t(count), 0, 0, 0, 11}));
    } else {
      EXPECT_EQ(code[0], 11);
    }
    EXPECT_TRUE(Run(*module).ran);
    module->Release();
  }
}

// An assertion is guarded: the code jumps over its call, arguments
// included, unless assertions apply; with them off the module runs on.
TEST_F(CallRunTest, AnAssertionIsJumpedOverUnlessAssertionsApply) {
  for (const char16_t* source : {u"Assertion(Vrai)", u"Assert(VersionMachine() = \"\", \"why\")"}) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    CCodeModule* module = pCompileElement(source);
    ASSERT_NE(module, nullptr) << m_error.nCode;
    const uint8_t* code = module->pByteCode();
    ASSERT_GT(module->nCodeLength(), 7u);
    EXPECT_EQ(code[0], 7);
    EXPECT_EQ(code[1], 14);
    // The guard's distance runs from its end to the end of the call (the
    // module's last byte is its return).
    EXPECT_EQ(LoadU32(code + 2), module->nCodeLength() - 1 - 6);
    EXPECT_EQ(code[6], 11);
    EXPECT_TRUE(Run(*module).ran);
    module->Release();
  }
}

// Calls, constants and parts are no places to store into or to operate on.
TEST_F(CallRunTest, CallsConstantsAndPartsAreNoTargets) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  const Row rows[] = {
      // A language function's call, with or without its arguments.
      {u"VersionMachine(1) = 2", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"VersionMachine = 2", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"VersionMachine(1) += \"x\"", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"VersionMachine += \"x\"", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"RC = 2", u"Cet élément ne peut pas être modifié (1,1)"},
      {u"RC += 1", u"Cet élément ne peut pas être modifié (1,1)"},
      {u"x[[1]]++", u"Cet élément ne peut pas être modifié (1,2)"},
      // A text is not stepped.
      {u"VersionMachine(1)++", u"Cet élément ne peut pas être incrémenté (1,18)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Calls", row.source, nullptr, message, &block, false, &m_error);
    EXPECT_EQ(block, nullptr);
    if (block) m_link->ReleaseBlock(block);
    EXPECT_EQ(message, row.message);
  }
}

TEST_F(CallRunTest, CallsNoSyntaxTakesAreRefusedWithTheFunctionsName) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  const Row rows[] = {
      // More arguments than any syntax takes: at the parenthesis.
      {u"VersionMachine(1, 2)", u"Aucune syntaxe de VersionMachine ne convient à ces paramètres (1,15)"},
      // The message names the function as the machine spells it.
      {u"versionmachine(1, 2)", u"Aucune syntaxe de VersionMachine ne convient à ces paramètres (1,15)"},
      {u"machineVERSION(1, 2)", u"Aucune syntaxe de MachineVersion ne convient à ces paramètres (1,15)"},
      // Named without arguments, a function none of whose syntaxes does
      // without parameters: at the name, once.
      {u"ErreurDéclenche", u"ErreurDéclenche attend des paramètres (1,1)"},
      {u"ErreurDéclenche + 1", u"ErreurDéclenche attend des paramètres (1,1)"},
      {u"Trace(erreurdéclenche)", u"ErreurDéclenche attend des paramètres (1,7)"},
      // Positions start at 1, lengths are at least 1.
      {u"VersionMachine()[[0]]", u"Une position commence à 1 (1,19)"},
      {u"VersionMachine()[[1 sur 0]]", u"Une longueur vaut au moins 1 (1,25)"},
      {u"VersionMachine()[[1 à 0]]", u"Une position commence à 1 (1,23)"},
      // A bound is an integer, or what only the run time types.
      {u"VersionMachine()[[\"a\" sur 2]]", u"Une borne doit être un entier (1,19)"},
      {u"VersionMachine()[[1.5 à 2]]", u"Une borne doit être un entier (1,19)"},
      {u"VersionMachine()[[0 à \"b\"]]", u"Une borne doit être un entier (1,23)"},
      // A syntax that gives no value is no operand.
      {u"ChronoDébut(1) + 1", u"Le type de l'opérande ne convient pas à cet opérateur (1,16)"},
      // Nor an argument that no syntax takes: reported where it stands.
      {u"ChronoValeur(ChronoDébut(1))", u"Cette valeur n'a pas de type (1,14)"},
      {u"VersionMachine(ChronoDébut(1))", u"Cette valeur n'a pas de type (1,16)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(pCompile(row.source), nullptr);
    EXPECT_EQ(LastMessage(), row.message);
  }
}

}  // namespace

namespace {

// Calls nested in their arguments and parts nested in their bounds deeper
// than 200 are refused, however the parser took them, so that resolving
// them cannot exhaust the stack.
TEST_F(CallRunTest, CallsAndPartsNestedTooDeeplyAreRefused) {
  struct Row {
    const char16_t* open;
    const char16_t* close;
    int depth;
    bool compiles;
  };
  const Row rows[] = {
      {u"ConstantTrue113(", u")", 200, true}, {u"ConstantTrue113(", u")", 201, false},
      {u"ConstantTrue113(", u")", 5000, false}, {u"x[[", u"]]", 200, true},
      {u"x[[", u"]]", 201, false},              {u"x[[", u"]]", 5000, false},
      // Calls whose arguments nest parentheses deeply: only the calls count.
      {u"ConstantTrue113(((((((((((((((((((((", u")))))))))))))))))))))", 150, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << Utf16ToUtf8(row.open) << " " << row.depth);
    std::u16string source;
    for (int i = 0; i < row.depth; ++i) source += row.open;
    source += u"1";
    for (int i = 0; i < row.depth; ++i) source += row.close;
    CCodeModule* module = pCompile(source);
    if (row.compiles) {
      EXPECT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
      if (module) module->Release();
      continue;
    }
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(LastMessage().rfind(u"Le code est trop imbriqué pour être analysé", 0), 0u) << Utf16ToUtf8(LastMessage());
  }
}

}  // namespace
