// A name after ":" that follows a designator: a member of the class
// instance a local holds (the language suite's class-colon-members program
// runs it); after anything else the name is reported as unknown at the
// ":".
#include <string>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

using ColonMembersTest = CompiledModuleFixture;

TEST_F(ColonMembersTest, AColonNameAfterWhatHasNoMembersIsReported) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"n est un entier = 1\nTrace(n:X)", u"L'élément qui suit ':' n'est pas connu ici (2,8)"},
      {u"s est une chaîne\ns:Taille = 2", u"L'élément qui suit ':' n'est pas connu ici (2,2)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Colon", row.source, nullptr, message, &block, false, &m_error);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(Utf16ToUtf8(message), Utf16ToUtf8(row.message));
    if (block) m_link->ReleaseBlock(block);
  }
}

}  // namespace
