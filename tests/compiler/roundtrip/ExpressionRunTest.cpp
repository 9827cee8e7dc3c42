// Expressions compiled by the run-time compiler, read back by the machine's
// module reader and run by its interpreter: each gives the value or the
// error that hand-assembled code of the same meaning gives, folded or not.
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

// Adds nothing to the base fixture except a suite name of its own. Both tests here turn source
// text into a module with pCompile and execute it with Run. The first also runs a reference
// program through RunAssembled and compares the two outcomes, while the second checks against a
// literal result alone.
class ExpressionRunTest : public CompiledModuleFixture {};

// A row states its expectation twice, as a reference program and as a literal text. The program
// supplies the result type, which the text can't show, and the text catches the case where both
// programs agree on a wrong result. Outcomes are compared, not bytes, so the assembly may spell an
// operator its own way: 3 >= 4 is written as OP_LT followed by OP_NOT.
struct RunRow {
  const char16_t* source;
  const char* assembly;  // hand-assembled code computing the same at run time
  const char* why;
  const char* value;  // the result as text; null when the run stops on an error
};

// Some rows are chosen so that a plausible mistake changes the text. 7 - 10 * 2 gives -13, where
// grouping from the left would give -6, and 2147483647 + 1 must give 2147483648, one past the
// largest signed 32-bit integer, not a wrapped negative.
TEST_F(ExpressionRunTest, CompiledExpressionsRunAsHandAssembledCode) {
  // Folded rows are compared with the generic operators, whose value rules
  // folding follows; rows that are not folded with the typed operators the
  // compiler writes for them.
  const RunRow rows[] = {
      {u"1 + 2", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_ADD\nOP_RETURN\n", "integers, folded", "3"},
      {u"7 - 10 * 2", "OP_PUSH_INT32 7\nOP_PUSH_INT32 10\nOP_PUSH_INT32 2\nOP_MUL\nOP_SUB\nOP_RETURN\n",
       "precedence", "-13"},
      {u"7 / 2", "OP_PUSH_INT32 7\nOP_PUSH_INT32 2\nOP_DIV\nOP_RETURN\n", "integer division", "3.5"},
      {u"17 modulo 5", "OP_PUSH_INT32 17\nOP_PUSH_INT32 5\nOP_MOD\nOP_RETURN\n", "modulo", "2"},
      {u"-5 * 3", "OP_PUSH_INT32 5\nOP_NEG\nOP_PUSH_INT32 3\nOP_MUL\nOP_RETURN\n", "negation", "-15"},
      {u"2147483647 + 1", "OP_PUSH_INT32 2147483647\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN\n", "overflow", "2147483648"},
      {u"-2147483647 - 2", "OP_PUSH_INT32 2147483647\nOP_NEG\nOP_PUSH_INT32 2\nOP_SUB\nOP_RETURN\n",
       "overflow below", "-2147483649"},
      {u"1.5 + 2", "0x4B w:12 w:1 f64:1.5 r:0000\nOP_PUSH_INT32 2\nOP_ADD\nOP_RETURN\n", "a real and an integer",
       "3.5"},
      {u"2.5 * 4.0", "0x4B w:12 w:1 f64:2.5 r:0000\n0x4B w:12 w:1 f64:4 r:0000\nOP_MUL\nOP_RETURN\n", "reals",
       "10"},
      {u"1.5 / 0", "0x4B w:12 w:1 f64:1.5 r:0000\nOP_PUSH_INT32 0\nOP_DIV\nOP_RETURN\n", "real division by zero",
       nullptr},
      {u"0m12.5 + 1", "0x4B w:10 w:1 cy:12.5\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN\n", "a currency decimal",
       "13.5"},
      {u"0m0.1 * 3", "0x4B w:10 w:1 cy:0.1\nOP_PUSH_INT32 3\nOP_MUL\nOP_RETURN\n", "decimals stay exact", "0.3"},
      {u"0m1.5 < 2", "0x4B w:10 w:1 cy:1.5\nOP_PUSH_INT32 2\nOP_LT\nOP_RETURN\n", "a decimal compared", "1"},
      {u"0m1 / 0", "0x4B w:10 w:1 cy:1\nOP_PUSH_INT32 0\nOP_DIV\nOP_RETURN\n", "decimal division by zero",
       nullptr},
      {u"1 / 0", "OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_DIV_INT\nOP_RETURN\n", "division by zero: not folded", nullptr},
      {u"10 modulo 0", "OP_PUSH_INT32 10\nOP_PUSH_INT32 0\nOP_MOD_INT\nOP_RETURN\n", "modulo by zero", nullptr},
      {u"1 < 2", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_LT\nOP_RETURN\n", "comparison, folded", "1"},
      {u"3 >= 4", "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\nOP_LT\nOP_NOT\nOP_RETURN\n", "negated comparison", "0"},
      {u"3 > 2 ET 1 = 1",
       "OP_PUSH_INT32 3\nOP_PUSH_INT32 2\nOP_GT\nOP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_EQ\nOP_AND\nOP_RETURN\n",
       "booleans", "1"},
      {u"PAS (1 = 2)", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_EQ\nOP_NOT\nOP_RETURN\n", "not", "1"},
      {u"\"ab\" + \"cd\"", "0x09 t:\"ab\" d:0\n0x09 t:\"cd\" d:0\nOP_ADD_STR\nOP_RETURN\n", "texts", "abcd"},
      {u"\"abc\" = \"abc\"", "0x09 t:\"abc\" d:0\n0x09 t:\"abc\" d:0\nOP_EQ\nOP_RETURN\n", "texts compared", "1"},
      {u"\"abc\" < \"abd\"", "0x09 t:\"abc\" d:0\n0x09 t:\"abd\" d:0\nOP_LT\nOP_RETURN\n", "texts ordered", "1"},
      {u"\"abc\" + 1", "0x09 t:\"abc\" d:0\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN\n", "mixed types", "abc1"},
      {u"1 + \"2\"", "OP_PUSH_INT32 1\n0x09 t:\"2\" d:0\nOP_ADD\nOP_RETURN\n", "a text added to an integer", "12"},
      {u"[\nab\n] + \"c\"", "0x09 t:\"ab\" d:0\n0x09 t:\"c\" d:0\nOP_ADD_STR\nOP_RETURN\n",
       "a text written over lines", "abc"},
  };
  for (const RunRow& row : rows) {
    SCOPED_TRACE(row.why);
    CCodeModule* module = pCompile(row.source);
    // A fatal check, because the module is dereferenced next; a row that doesn't compile therefore
    // ends the test and the rows after it are not run.
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    const RunOutcome compiled = Run(*module);
    // No check stands between the run and this release, so a row with a wrong result still gives
    // its module back.
    module->Release();
    const RunOutcome assembled = RunAssembled(row.assembly);
    // For a row such as 1 / 0 the value is null, so the compiled code must stop instead of
    // finishing.
    EXPECT_EQ(compiled.ran, row.value != nullptr);
    // The guard is needed because comparing a std::string with a null pointer is undefined.
    if (row.value) {
      EXPECT_EQ(Utf16ToUtf8(compiled.text), row.value);
    }
    // These comparisons also apply to the error rows, where the reference program has to stop as
    // well.
    EXPECT_EQ(compiled.ran, assembled.ran);
    // Text alone can't tell number types apart: 2.5 * 4.0 reads "10", just as an integer would.
    EXPECT_EQ(compiled.type, assembled.type);
    EXPECT_EQ(Utf16ToUtf8(compiled.text), Utf16ToUtf8(assembled.text));
  }
}

}  // namespace

namespace {

// Constructs whose code jumps: each runs to the value its meaning gives.
TEST_F(ExpressionRunTest, JumpingConstructsRunToTheirValue) {
  struct Row {
    const char16_t* source;
    const char* value;
  };
  // SELON picks by a rank counted from 1: rank 2 among 10, 20, 30 gives 20, and rank 7 with only
  // two choices falls to the SINON value, 5. In the _ET_ and _OU_ rows the left side already
  // settles the answer, and the right side divides by zero.
  const Row rows[] = {
      {u"1 = 1 ? 10 SINON 20", "10"},
      {u"1 = 2 ? 10 SINON 20", "20"},
      {u"SELON(2, 10, 20, 30 SINON 0)", "20"},
      {u"SELON(7, 10, 20 SINON 5)", "5"},
      {u"2 DANS (1, 2, 3)", "1"},
      {u"4 DANS (1, 2, 3)", "0"},
      {u"2 _DANS_ (1, 2)", "1"},
      {u"4 _DANS_ (1, 2)", "0"},
      {u"1 = 2 _ET_ 1 / 0 = 1", "0"},
      {u"1 = 1 _OU_ 1 / 0 = 1", "1"},
      {u"Null = Null", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    CCodeModule* module = pCompile(row.source);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    const RunOutcome outcome = Run(*module);
    module->Release();
    // This is what proves the short circuit: had 1 / 0 been evaluated on the right of _ET_ or
    // _OU_, the run would have stopped on an error.
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(Utf16ToUtf8(outcome.text), row.value);
  }
}

}  // namespace
