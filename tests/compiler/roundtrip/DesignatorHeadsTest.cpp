// The heads a designator may begin with besides a name: full stops inside
// WITH (the subject), a text written as a name, the word "objet" (only
// watched code has such an object: see the watch modules) and what the
// source editor leaves in place of a designator.
#include <algorithm>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class DesignatorHeadsTest : public CompiledModuleFixture {
 protected:
  std::vector<uint8_t> Code(const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Heads", source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    std::vector<uint8_t> code(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    module->Release();
    return code;
  }
};

// A text before an argument list or a member stands for the name it holds.
TEST_F(DesignatorHeadsTest, ATextWrittenAsANameResolvesAsTheName) {
  EXPECT_EQ(Code(u"x est une chaîne = \"VersionMachine\"(2)"), Code(u"x est une chaîne = VersionMachine(2)"));
  EXPECT_EQ(Code(u"x est une chaîne = \"versionmachine\"()[[1]]"), Code(u"x est une chaîne = VersionMachine()[[1]]"));
}

// In WITH, a leading full stop applies what follows to the subject: a
// pushed subject (104) and its member by name. Its runs are in the
// language suite.
TEST_F(DesignatorHeadsTest, ALeadingFullStopNamesAMemberOfTheWithSubject) {
  const std::vector<uint8_t> code = Code(u"v est un variant\r\nAVEC v\r\nx est un variant = .Nom\r\nFIN");
  const std::vector<uint8_t> member = {103, 84, 1, 1, 0, 104, 74};
  EXPECT_NE(std::search(code.begin(), code.end(), member.begin(), member.end()), code.end());
}

TEST_F(DesignatorHeadsTest, WhatNoHeadResolvesIsRefusedAtTheHead) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      // Full stops without a WITH subject stand alone.
      {u"x est un variant = .Nom", u"Valeur littérale invalide : . (1,20)"},
      {u"x est un variant = ..Nom", u"Valeur littérale invalide : .. (1,20)"},
      {u"v est un variant\r\nAVEC v\r\nFIN\r\n.Nom = 1", u"Valeur littérale invalide : . (4,1)"},
      // The watched code's object has no meaning in an element.
      {u"x est un variant = objet", u"Le mot objet ne désigne rien ici (1,20)"},
      {u"x est un variant = objet.Nom", u"Le mot objet ne désigne rien ici (1,20)"},
      // Markers of the editor: a pair marker, then any other.
      {u"\bXa\b = 1", u"Ce marqueur ne peut pas tenir lieu d'élément (1,1)"},
      {u"\b$a\b = 1", u"Valeur littérale invalide :  (1,1)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Heads", row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

}  // namespace
