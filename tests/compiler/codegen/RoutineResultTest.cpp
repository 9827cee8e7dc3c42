// The type a compiled routine gives back, handed to its scope once its
// module is written: the declared type wins, and a declared type that no
// return gives a value for is warned about at the type; without a
// declared type the returns' type, the unknown type where they differ.
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/Exits.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class RoutineResultTest : public GeneratorFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;

  // Compiles the source as a whole element into the scope.
  void Compile(const std::u16string& source) {
    ParseRun run(tables, KW_START_DYNAMIC, source + u"\r\n");
    ASSERT_EQ(run.result, kParseAccepted);
    CCodeGenerator element{{&environment, &tables, nullptr, kGenerateElement, 0, &scope, &names}, buffers};
    element.nGenerate(run.scanner.pSyntaxRoot);
    run.scanner.ReleaseAll();
  }

  CScopeHeader scope;
  CNameTable names;
};
CKeywordTables RoutineResultTest::tables;

TEST_F(RoutineResultTest, TheScopeReceivesTheTypeTheRoutineGivesBack) {
  const struct {
    const char16_t* source;
    uint16_t type;
  } rows[] = {
      {u"PROCEDURE P() : entier\r\nRENVOYER 1", 8},
      {u"PROCEDURE P() : entier\r\nRENVOYER \"a\"", 8},
      {u"PROCEDURE P()\r\nRENVOYER \"a\"", 16},
      {u"PROCEDURE P()\r\nRENVOYER 1", 8},
      {u"PROCEDURE P()\r\nSI 1 = 2 ALORS RENVOYER 1 SINON RENVOYER \"a\"", 50},
      {u"PROCEDURE P()", 0},
      // No return gives the declared result: only a warning, which the
      // message list does not keep; the declared type stays.
      {u"PROCEDURE P() : entier", 8},
      {u"PROCEDURE P() : réel\r\nx est un entier = 1", 12},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    messages.Clear();
    scope.returnType.Set(0);
    scope.resultType = {0, 0};
    Compile(row.source);
    EXPECT_EQ(scope.returnType.code, row.type);
    EXPECT_EQ(scope.resultType.code, row.type);
    EXPECT_FALSE(messages.HasError()) << Utf16ToUtf8(messages.FirstErrorText());
  }
}

// The returns are checked against the declared type: their count against
// the count of declared types, each value against its type.
TEST_F(RoutineResultTest, ReturnsAreCheckedAgainstTheDeclaredTypes) {
  const struct {
    const char16_t* source;
    int32_t message;  // 0: none
  } rows[] = {
      {u"PROCEDURE P() : (entier, chaîne)\r\nRENVOYER (1, \"a\")", 0},
      {u"PROCEDURE P() : (entier, chaîne)\r\nRENVOYER 1", 806},
      // More values than declared types: only the count is reported.
      {u"PROCEDURE P() : (entier, chaîne)\r\nRENVOYER (1, \"a\", 2, 3)", 806},
      {u"PROCEDURE P() : entier\r\nRENVOYER (1, 2)", 806},
      {u"PROCEDURE P()\r\nRENVOYER (1, 2)", 0},
      {u"PROCEDURE P() : entier\r\nt est un tableau de 2 entiers\r\nRENVOYER t", 502},
      {u"PROCEDURE P() : (entier, entier)\r\ntt est un tableau de 2 entiers\r\nRENVOYER (1, tt)", 502},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    messages.Clear();
    scope.returnType.Set(0);
    Compile(row.source);
    EXPECT_EQ(messages.HasError(), row.message != 0) << Utf16ToUtf8(messages.FirstErrorText());
    if (!row.message) continue;
    ASSERT_GT(messages.nHeldCount(), 0u);
    EXPECT_EQ(messages.pHeld(0)->nNumber(), row.message);
  }
}

// The dynamic forms of an object or a class instance fit a declared
// object or class instance; another type, or the Null constant typed as
// unknown, does not.
TEST_F(RoutineResultTest, DynamicFormsFitTheirDeclaredType) {
  const struct {
    int16_t declared, value;
    int32_t detail;
    bool fits;
  } rows[] = {
      {37, 37, 0, true},     {37, 293, 0, true},   {37, 4133, 0, true},  {37, 4389, 0, true},
      {37, 111, 0, false},   {111, 111, 0, true},  {111, 367, 0, true},  {111, 4207, 0, true},
      {111, 4463, 0, true},  {111, 37, 0, false},  {36, 4133, 0, false}, {111, 50, 0, true},
      {111, 50, 70, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.declared << " " << row.value << " " << row.detail);
    messages.Clear();
    EXPECT_EQ(nCheckReturnedType(generator, true, row.declared, row.value, row.detail, nullptr, nullptr), row.fits);
    EXPECT_EQ(messages.HasError(), !row.fits);
  }
}

}  // namespace
