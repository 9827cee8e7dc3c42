// Procedure headers compiled into element modules: the parameters as the
// machine's module reader reads them back (their numbers, modes and types,
// the counts of required and declared parameters), the return type, the
// refused headers with their messages, the default value blocks run when
// the call passes no argument, and calls of other procedures written
// through the module's call-reference table.
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/compiler/roundtrip/ElementRunFixture.h"

namespace {

class ProceduresTest : public ElementRunFixture {};

constexpr uint16_t kNone = 0xFFFF;

struct Parameter {
  uint16_t number;  // 0xFFFF: a local that is no parameter
  uint8_t byReference;
  uint16_t type;
};

TEST_F(ProceduresTest, TheModuleTablesHoldTheParameters) {
  struct Row {
    const char16_t* source;
    uint8_t required, declared;
    bool extraArguments;
    std::vector<Parameter> locals;
    uint16_t returnType;
  };
  const Row rows[] = {
      {u"PROCEDURE P()", 0, 0, false, {}, 0},
      {u"PROCEDURE P(p)", 1, 1, false, {{0, 1, 50}}, 0},
      {u"PROCEDURE P(LOCAL p est un entier, q est une chaîne = \"x\")", 1, 2, false, {{0, 0, 8}, {1, 1, 16}}, 0},
      {u"PROCEDURE P(p = 1, q = 2)", 0, 2, false, {{0, 1, 50}, {1, 1, 50}}, 0},
      {u"PROCEDURE P(CONSTANT p)", 1, 1, false, {{0, 1, 50}}, 0},
      {u"PROCEDURE P(p, *)", 1, 1, true, {{0, 1, 50}}, 0},
      {u"PROCEDURE P(p)\r\nx est un réel", 1, 1, false, {{0, 1, 50}, {kNone, 0, 12}}, 0},
      {u"PROCEDURE P(p) : entier", 1, 1, false, {{0, 1, 50}}, 8},
      {u"PROCEDURE P() : chaîne", 0, 0, false, {}, 16},
      {u"PROCEDURE P() : (entier, réel)", 0, 0, false, {}, 0},
      {u"x est un entier", 0, 0, false, {{kNone, 0, 8}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    EXPECT_EQ(module->nMandatory(), row.required);
    EXPECT_EQ(module->nDeclared(), row.declared);
    EXPECT_EQ((module->nProcedureFlags() & 4) != 0, row.extraArguments);
    const std::vector<SCodeVariable>& locals = module->Locals();
    ASSERT_EQ(locals.size(), row.locals.size());
    for (size_t i = 0; i < locals.size(); ++i) {
      EXPECT_EQ(locals[i].nParameter, row.locals[i].number) << i;
      EXPECT_EQ(locals[i].nDeclarationFlags & 3, row.locals[i].byReference) << i;
      EXPECT_EQ(locals[i].type.nCode(), row.locals[i].type) << i;
    }
    EXPECT_EQ(module->ReturnType().nCode(), row.returnType);
    module->Release();
  }
}

TEST_F(ProceduresTest, RefusedHeadersAreReportedWhereTheyStand) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  const Row rows[] = {
      {u"PROCEDURE P(p, q = 1, r)",
       u"Ce paramètre suit un paramètre qui a une valeur par défaut : il doit en avoir une aussi (1,23)"},
      {u"PROCEDURE P(*, p)", u"'*' doit être le dernier paramètre (1,13)"},
      {u"PROCEDURE P(s est une chaîne sur 5)", u"Un paramètre chaîne ne peut pas avoir de taille (1,23)"},
      {u"PROCEDURE P() : Description de Fichier", u"Une procédure ne peut pas renvoyer ce type (1,17)"},
      {u"PROCEDURE P() : tableau dynamique", u"Une procédure ne peut pas renvoyer ce type dynamique (1,25)"},
      {u"PROCEDURE P(p, p)",
       u"Impossible de déclarer la variable locale p : ce nom est déjà celui d'une variable locale (1,16)"},
      {u"PROCEDURE P(p)\r\np est un entier",
       u"Impossible de déclarer la variable locale p : ce nom est déjà celui d'une variable locale (2,1)"},
      {u"x est un entier\r\nx(1)", u"x ne prend pas de paramètres (2,1)"},
      {u"Calcul(1) = 2", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"Calcul()++", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"Calcul() += 2", u"Le résultat d'un appel ne peut pas être modifié (1,1)"},
      {u"p est une procédure\r\np() = 1", u"Le résultat d'un appel ne peut pas être modifié (2,1)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_EQ(message, row.message);
  }
}

// The module counts the parameters in a byte: 255 are taken, the 256th is
// refused at its name.
TEST_F(ProceduresTest, AProcedureTakesAtMost255Parameters) {
  const auto header = [](int count) {
    std::u16string text = u"PROCEDURE P(";
    for (int i = 0; i < count; ++i) text += (i ? u", " : u"") + (u"p" + Utf8ToUtf16(std::to_string(i)));
    return text + u")";
  };
  std::u16string message;
  CCodeModule* module = pCompileElement(header(255), message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  EXPECT_EQ(module->nDeclared(), 255);
  EXPECT_EQ(module->Locals().back().nParameter, 254);
  module->Release();
  module = pCompileElement(header(256), message);
  EXPECT_EQ(module, nullptr);
  if (module) module->Release();
  EXPECT_EQ(message, u"Une procédure a au plus 255 paramètres (1,1433)");
}

// A default value block: a jump over it when the argument is passed, the
// value, its store into the parameter's local.
TEST_F(ProceduresTest, ADefaultValueIsABlockAtTheStartOfTheBody) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"PROCEDURE P(p, q = 7)", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes expected{4, 8, 0, 0, 0, 163, 7, 0, 0, 0, 3, 1, 0, 0};
  EXPECT_EQ(Code(*module), expected);
  module->Release();
}

// The procedure runs with the arguments it is called with; an argument
// not passed takes its default value (a division by (b - k) fails exactly
// when b holds k).
TEST_F(ProceduresTest, AParameterHoldsItsArgumentOrItsDefaultValue) {
  struct Row {
    std::vector<int32_t> arguments;
    const char16_t* check;
    bool runs;
    const char* why;
  };
  const Row rows[] = {
      {{1}, u"y est un entier = 1 / (q - 5)", false, "q takes its default value"},
      {{1, 4}, u"y est un entier = 1 / (q - 5)", true, "the argument passed replaces it"},
      {{1, 4}, u"y est un entier = 1 / (q - 4)", false, "q holds the argument"},
      {{3, 4}, u"y est un entier = 1 / (p - 3)", false, "p holds the first argument"},
      {{3}, u"y est un entier = 1 / (r - 8)", false, "a default computed from another parameter"},
      {{3, 4, 9}, u"y est un entier = 1 / (r - 8)", true, "r passed"},
      {{}, u"y est un entier = 1", false, "a required parameter missing"},
      {{1, 2, 3, 4}, u"y est un entier = 1", false, "one argument too many"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const std::u16string source =
        u"PROCEDURE P(p est un entier, q est un entier = 5, r est un entier = p + q)\r\n" + std::u16string(row.check);
    std::u16string message;
    Bytes bytes;
    CCodeModule* module = pCompileElement(source, message, &bytes);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    module->Release();
    uint32_t error = 0;
    EXPECT_EQ(bRunProcedure(bytes, &error, row.arguments), row.runs) << error;
  }
}

// A call of a name that is no language function nor a local: the result
// slot, the arguments (a local by reference), their count, then the call
// through the entry of the name in the call-reference table and the call
// word. Calls of one name in other letter case share their entry when both
// read their result or neither does.
TEST_F(ProceduresTest, ACallOfAProcedureGoesThroughTheCallReferenceTable) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"x est un entier\r\nCalcul(x, 2)\r\nx = calcul()\r\nCALCUL()", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes expected{84, 1, 0, 0,                                                     // x
                       11, 64, 0, 0, 0, 0, 0, 0, 163, 2, 0, 0, 0, 163, 2, 0, 0, 0,      // arguments
                       90, 0, 0, 0, 0, 0, 0, 0, 0,                                      // the call
                       11, 163, 0, 0, 0, 0, 90, 1, 0, 0, 0, 0, 0, 0, 0, 158, 0, 0,      // its value read
                       11, 163, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 0,                 // the first entry again
                       0};
  EXPECT_EQ(Code(*module), expected);
  EXPECT_EQ(module->nCallTargetCount(), 2u) << "read and not read: two kinds of entry";
  module->Release();
}

// A dotted name called is a procedure the machine finds by the whole name,
// or a method of the object named before the last point; in a watch
// expression an unknown name called is a project procedure, its result read.
TEST_F(ProceduresTest, CallsOfDottedNamesAndCallsInWatchExpressionsGoByName) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"x.y(1)", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes element{11, 163, 1, 0, 0, 0, 163, 1, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Code(*module), element);
  ASSERT_EQ(module->nCallTargetCount(), 1u);
  EXPECT_EQ(LoadU32(module->pCallTargets()), 0x40000001u) << "found by name, called as a statement";
  module->Release();
  CCodeModule* watch = pCompile(u"Abs(1)");
  ASSERT_NE(watch, nullptr);
  const Bytes watched{11, 163, 1, 0, 0, 0, 163, 1, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Code(*watch), watched);
  ASSERT_EQ(watch->nCallTargetCount(), 1u);
  EXPECT_EQ(LoadU32(watch->pCallTargets()), 0x50000001u) << "found by name, its result read";
  watch->Release();
}

// A member after a call is the member of the call's result: the call keeps
// its name and reads its result, whose member is then found by name.
TEST_F(ProceduresTest, AMemberAfterACallIsAMemberOfItsResult) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"n est un entier = Calcul(2).Total", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes code = Code(*module);
  const Bytes call{84, 1, 0, 0,                                               // n
                   11, 163, 2, 0, 0, 0, 163, 1, 0, 0, 0, 90, 0, 0, 0, 0,       // Calcul(2)
                   0, 0, 0, 0, 74};                                           // then the member
  ASSERT_GE(code.size(), call.size() + 16 + 4);
  EXPECT_EQ(Bytes(code.begin(), code.begin() + std::ptrdiff_t(call.size())), call);
  const Bytes read{36, 158, 0, 0, 0};  // its value stored into n
  EXPECT_EQ(Bytes(code.end() - std::ptrdiff_t(read.size()), code.end()), read);
  ASSERT_EQ(module->nCallTargetCount(), 1u);
  EXPECT_EQ(LoadU32(module->pCallTargets()), 0x50000001u) << "found by name, its result read";
  module->Release();
}

// A variable holding a procedure is called through its value, after the
// arguments; the call keeps its result slot only when the result is read.
TEST_F(ProceduresTest, AProcedureValueIsCalledAfterItsArguments) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"p est une procédure\r\np(1)\r\nn est un entier = p()", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes expected{84, 1, 0, 0,                                                  // p
                       11, 163, 1, 0, 0, 0, 163, 1, 0, 0, 0, 157, 0, 0, 7, 66, 0, 0, 0, 0,  // p(1)
                       84, 1, 1, 0,                                                  // n
                       11, 163, 0, 0, 0, 0, 157, 0, 0, 7, 66, 2, 0, 0, 0, 158, 1, 0,  // n = p()
                       0};
  EXPECT_EQ(Code(*module), expected);
  module->Release();
}

// Calls nested in the arguments of calls are resolved one inside another:
// past 200 levels they are refused, so that resolving them cannot exhaust
// the stack.
TEST_F(ProceduresTest, CallsNestedTooDeeplyAreRefused) {
  const auto nested = [](int depth) {
    std::u16string text = u"1";
    for (int i = 0; i < depth; ++i) text = u"f(" + text + u", 2)";
    return u"soit y = " + text;
  };
  std::u16string message;
  CCodeModule* module = pCompileElement(nested(200), message);
  EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
  if (module) module->Release();
  for (const int depth : {201, 5000}) {
    SCOPED_TRACE(depth);
    module = pCompileElement(nested(depth), message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message, u"");
  }
}

}  // namespace
