// Internal procedures compiled into element modules: each one is a module
// of its own, carried in the routine's module in the order the code
// declares them, and called by its number (113) after its arguments; the
// machine's module reader loads it from there and the call runs it.
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/compiler/roundtrip/ElementRunFixture.h"

namespace {

class InternalProceduresTest : public ElementRunFixture {
 protected:
  // The code of the nested module of the number, as the machine loads it.
  Bytes NestedCode(CCodeModule& module, uint32_t number) {
    CXError error;
    CCodeModule* nested = module.pNestedModule(number, &error);
    EXPECT_NE(nested, nullptr) << error.nCode;
    return nested ? Code(*nested) : Bytes{};
  }
};

const std::u16string kTwoProcedures =
    u"n est un entier = Doubler(3)\r\nAjoute(n)\r\n"
    u"PROCEDURE INTERNE Doubler(x)\r\nRENVOYER x * 2\r\nFIN\r\n"
    u"INTERNAL PROCEDURE Ajoute(y)\r\nTrace(y)\r\nEND";

// A call reads its result (call word 2) or not (0); the numbers follow the
// declarations, also for calls written before them.
TEST_F(InternalProceduresTest, ACallIsTheProcedureNumberAfterTheArguments) {
  std::u16string message;
  CCodeModule* module = pCompileElement(kTwoProcedures, message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes expected{84, 1, 0, 0,                                                     // n
                       11, 163, 3, 0, 0, 0, 163, 1, 0, 0, 0, 113, 0, 2, 0, 0, 0,        // Doubler(3)
                       158, 0, 0,                                                       // into n
                       11, 64, 0, 0, 0, 0, 0, 0, 163, 1, 0, 0, 0, 113, 1, 0, 0, 0, 0,  // Ajoute(n)
                       0};
  EXPECT_EQ(Code(*module), expected);
  ASSERT_EQ(module->nNestedCount(), 2u);
  const Bytes doubler{157, 0, 0, 163, 2, 0, 0, 0, 47, 5, 20, 0, 0, 0, 0, 0};
  EXPECT_EQ(NestedCode(*module, 0), doubler) << "x * 2 returned from its own frame";
  EXPECT_FALSE(NestedCode(*module, 1).empty());
  module->Release();
}

// The block at header slot 12: its marker, the count, the offset of each
// module (behind the table, one after the other), the modules, the end
// marker; a routine without internal procedures has none.
TEST_F(InternalProceduresTest, TheModulesFollowTheirOffsetTable) {
  struct Row {
    const char16_t* source;
    uint32_t count;
  };
  const Row rows[] = {
      {u"n est un entier = 1", 0},
      {u"PROCEDURE INTERNE P()\r\nFIN", 1},
      {kTwoProcedures.c_str(), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    Bytes bytes;
    CCodeModule* module = pCompileElement(row.source, message, &bytes);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    module->Release();
    const uint32_t block = LoadU32(bytes.data() + 76);
    if (row.count == 0) {
      EXPECT_EQ(block, 0u);
      continue;
    }
    ASSERT_LT(block + 6 + 4 * row.count, bytes.size());
    EXPECT_EQ(LoadU16(bytes.data() + block), 0xD2FF);
    EXPECT_EQ(LoadU32(bytes.data() + block + 2), row.count);
    uint32_t at = block + 6 + 4 * row.count;
    for (uint32_t i = 0; i < row.count; ++i) {
      const uint32_t offset = LoadU32(bytes.data() + block + 6 + 4 * i);
      EXPECT_EQ(offset, at) << i;
      ASSERT_LT(offset + 24, bytes.size());
      at = offset + LoadU32(bytes.data() + offset + 24);  // the module's end slot
      at += 2;                                            // its end marker
    }
    EXPECT_EQ(LoadU16(bytes.data() + at), 0xFF2D);
  }
}

// The procedure runs with its arguments in its own frame: the division
// fails exactly when the procedure's result is 6, that is for p = 3.
TEST_F(InternalProceduresTest, TheCallRunsTheProcedureWithItsArguments) {
  const std::u16string source =
      u"PROCEDURE P(p est un entier)\r\ny est un entier = 1 / (Triple(p) - 9)\r\n"
      u"PROCEDURE INTERNE Triple(x est un entier)\r\nRENVOYER x * 3\r\nFIN";
  for (const int32_t argument : {3, 4}) {
    SCOPED_TRACE(argument);
    std::u16string message;
    Bytes bytes;
    CCodeModule* module = pCompileElement(source, message, &bytes);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    module->Release();
    uint32_t error = 0;
    EXPECT_EQ(bRunProcedure(bytes, &error, {argument}), argument != 3) << error;
  }
}

// A second declaration of a name compiles into the first one's number:
// one module, the second body.
TEST_F(InternalProceduresTest, ADeclarationAgainReplacesTheFirst) {
  std::u16string message;
  CCodeModule* module = pCompileElement(
      u"PROCEDURE INTERNE P()\r\nRENVOYER 1\r\nFIN\r\nprocedure interne p()\r\nRENVOYER 2\r\nFIN\r\nn est un entier = P()",
      message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  ASSERT_EQ(module->nNestedCount(), 1u);
  const Bytes second{163, 2, 0, 0, 0, 5, 20, 0, 0, 0, 0, 0};
  EXPECT_EQ(NestedCode(*module, 0), second);
  module->Release();
}

// The routine's local variables live in its own frame: the procedure does
// not see them, and may declare names of its own.
TEST_F(InternalProceduresTest, TheRoutineLocalsAreNotVisibleInside) {
  struct Row {
    const char16_t* body;
    const char* message;  // empty: compiles
  };
  const Row rows[] = {
      {u"Trace(n)", "n n'est pas visible à cette ligne"},
      {u"n = 2", "n n'est pas visible à cette ligne"},
      {u"m est un entier = 2\r\nTrace(m)", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    std::u16string message;
    CCodeModule* module = pCompileElement(
        u"n est un entier = 1\r\nP()\r\nPROCEDURE INTERNE P()\r\n" + std::u16string(row.body) + u"\r\nFIN", message);
    EXPECT_EQ(module != nullptr, !*row.message);
    if (module) module->Release();
    if (*row.message) EXPECT_NE(Utf16ToUtf8(message).find(row.message), std::string::npos) << Utf16ToUtf8(message);
  }
}

// An internal procedure calls itself and the other internal procedures of
// its routine, declared before or after it: the routine's module holds
// them all, and the procedure's own module numbers none of its own.
TEST_F(InternalProceduresTest, CallsBetweenInternalProceduresCompile) {
  const struct {
    const char16_t* source;
    uint32_t procedures;
  } rows[] = {
      {u"PROCEDURE INTERNE Fact(n)\r\nRENVOYER n * Fact(n - 1)\r\nFIN", 1},
      {u"PROCEDURE INTERNE Calcul()\r\nAffiche()\r\nFIN\r\nPROCEDURE INTERNE Affiche()\r\nFIN", 2},
      {u"PROCEDURE INTERNE Affiche()\r\nFIN\r\nPROCEDURE INTERNE Calcul()\r\nAffiche()\r\nFIN", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    EXPECT_EQ(module->nNestedCount(), row.procedures);
    module->Release();
  }
}

// The two words open an internal procedure only inside code: as the
// first words of a source they are a procedure header and its name.
TEST_F(InternalProceduresTest, AProcedureNamedInterneKeepsItsHeader) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"PROCEDURE INTERNE(x)\r\nTrace(x)", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  EXPECT_EQ(module->nDeclared(), 1u);
  EXPECT_EQ(module->nNestedCount(), 0u);
  module->Release();
}

}  // namespace
