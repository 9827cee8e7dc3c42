// Subscripts of an integer compiled by the run-time compiler: what is
// refused, and where (the bits themselves are run by the language suite's
// integer-bits program).
#include <string>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

using IntegerBitsTest = CompiledModuleFixture;

TEST_F(IntegerBitsTest, ASecondIndexNamesAUnitAndBitsAreNotSteppedInPlace) {
  const struct {
    const char16_t* source;
    const char16_t* message;  // empty: compiled
  } rows[] = {
      {u"Trace(n[1, 5])", u"Le second indice d'un entier est 6, 7 ou 8 (2,12)"},
      {u"Trace(n[1, 6])", u""},
      {u"Trace(n[1, 8])", u""},
      {u"Trace(n[1, 9])", u"Le second indice d'un entier est 6, 7 ou 8 (2,12)"},
      {u"Trace(n[1, n])", u"Le second indice d'un entier est 6, 7 ou 8 (2,12)"},
      {u"Trace(n[0 à 2])", u"Une position commence à 1 (2,9)"},
      {u"Trace(n[1 à 32])", u""},
      {u"Trace(n[1.5 à 32])", u"Une borne doit être un entier (2,9)"},
      {u"v est un variant = 2\nTrace(n[v à 32])", u""},
      {u"n[3 sur 2] = 1", u""},
      {u"n[1, 5] = 1", u"Le second indice d'un entier est 6, 7 ou 8 (2,6)"},
      {u"n[0 à 2] = 1", u"Une position commence à 1 (2,3)"},
      {u"n[0 à 2] += 1", u"Une position commence à 1 (2,3)"},
      {u"n[1]++", u"Cet élément ne peut pas être modifié (2,2)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Bits", u"n est un entier = 5\n" + std::u16string(row.source), message);
    EXPECT_EQ(module != nullptr, *row.message == u'\0') << Utf16ToUtf8(message);
    EXPECT_EQ(message, row.message);
    if (module) module->Release();
  }
}

}  // namespace
