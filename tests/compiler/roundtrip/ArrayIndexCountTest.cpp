// The count of indexes of an array element against the array's
// dimensions: fewer than the dimensions, or more than the dimensions of the
// array and of the arrays in its elements, is reported at the element, the
// indexes of its further subscripts counted with its own; an associative
// array takes its keys as they come.
#include <string>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

using ArrayIndexCountTest = CompiledModuleFixture;

TEST_F(ArrayIndexCountTest, AnIndexCountOutsideTheDimensionsIsReported) {
  const struct {
    const char16_t* source;
    const char16_t* message;  // empty: compiled
  } rows[] = {
      {u"t est un tableau de 3 par 2 entiers\nTrace(t[1, 2])", u""},
      {u"t est un tableau de 3 par 2 entiers\nt[3, 2] = 1", u""},
      {u"t est un tableau de 3 par 2 entiers\nTrace(t[1])", u"Ce tableau attend 2 indice(s), et non 1 (2,7)"},
      {u"t est un tableau fixe de 2 par 3 réels\nsoit y = t[1]", u"Ce tableau attend 2 indice(s), et non 1 (2,10)"},
      {u"t est un tableau de 3 par 2 entiers\nTrace(t[1, 2, 3])", u"Ce tableau attend 2 indice(s), et non 3 (2,7)"},
      {u"t est un tableau de 3 entiers\nt[1, 1] = 4", u"Ce tableau attend 1 indice(s), et non 2 (2,1)"},
      {u"d est un tableau dynamique de 0 entiers\nTrace(d[2])", u""},
      {u"d est un tableau dynamique de 0 entiers\nTrace(d[1, 2])", u"Ce tableau attend 1 indice(s), et non 2 (2,7)"},
      {u"ta est un tableau associatif de entiers\nTrace(ta[\"x\"])", u""},
      // A further subscript adds its indexes to the element's.
      {u"t est un tableau de 3 par 2 entiers\nTrace(t[1][2])", u""},
      {u"t est un tableau de 3 par 2 entiers\nt[3][2] += 1", u""},
      {u"t est un tableau fixe de 2 par 3 réels\nsoit y = t[1][3]", u""},
      {u"t est un tableau de 3 par 2 entiers\nTrace(t[1][2][1])", u"Ce tableau attend 2 indice(s), et non 3 (2,7)"},
      {u"t est un tableau de 3 entiers\nt[1][1] = 4", u"Ce tableau attend 1 indice(s), et non 2 (2,1)"},
      {u"d est un tableau dynamique de 0 entiers\nTrace(d[1][2])", u"Ce tableau attend 1 indice(s), et non 2 (2,7)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Indexes", row.source, nullptr, message, &block, false, &m_error);
    EXPECT_EQ(block != nullptr, *row.message == u'\0');
    EXPECT_EQ(Utf16ToUtf8(message), Utf16ToUtf8(row.message));
    if (block) m_link->ReleaseBlock(block);
  }
}

}  // namespace
