// FOR EACH over the records of a data file compiled by the run-time
// compiler and read back by the machine's module reader: the file's name,
// the key's name (empty for the record order) or the condition pushed,
// the browse start that jumps to the exit when no record comes, the body,
// the next step back to the body, and the exits that drop the browse.
// The runs are in the language suite.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class RecordLoopTest : public CompiledModuleFixture {
 protected:
  // The code from the browse start (244) on, after the texts pushed
  // before it.
  std::vector<uint8_t> CodeFrom(const std::u16string& source) {
    std::vector<uint8_t> code = CodeAfterTexts(source, 0);
    return !code.empty() && code[0] == 244 ? code : std::vector<uint8_t>{};
  }
  // The code after the texts pushed first (the file's and the item's
  // names), past the values pushed after them when values is given: the
  // browse start when the values are small integer constants or none.
  std::vector<uint8_t> CodeAfterTexts(const std::u16string& source, int texts) {
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Records", source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    const uint8_t* code = module->pByteCode();
    std::vector<uint8_t> all(code, code + module->nCodeLength());
    module->Release();
    // A text constant is its opcode and two words; the first, the text's
    // address once the module is loaded, may hold any byte.
    constexpr uint8_t kOpText = 9;
    constexpr size_t kTextLength = 9;
    size_t i = 0;
    while (i + kTextLength <= all.size() && all[i] == kOpText) i += kTextLength;
    if (texts > 0) {
      // Past whatever the values wrote, up to the browse start.
      while (i < all.size() && all[i] != 244) ++i;
    }
    return std::vector<uint8_t>(all.begin() + long(std::min(i, all.size())), all.end());
  }
};

// The start kind says what was pushed: 0 a file and a key (empty for the
// record order), 1 a file and a condition, 2 a file, a key and a
// condition. Its offset leads past the loop's end; the next step (244 7)
// goes back to the body; the end jumps over the drop of the browse (118)
// that a BREAK takes.
TEST_F(RecordLoopTest, BrowseStartNextStepAndExits) {
  const std::vector<uint8_t> end = {244, 7, 250, 255, 255, 255, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 240, 0, 0};
  const auto withEnd = [&](std::vector<uint8_t> start) {
    start.insert(start.end(), end.begin(), end.end());
    return start;
  };
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      {u"POUR TOUT Contact\r\nFIN\r\nSTOP", withEnd({244, 0, 16, 0, 0, 0})},
      {u"POUR TOUT Contact SUR Age\r\nFIN\r\nSTOP", withEnd({244, 0, 16, 0, 0, 0})},
      {u"POUR TOUT Contact AVEC \"Age>3\"\r\nFIN\r\nSTOP", withEnd({244, 1, 16, 0, 0, 0})},
      // BREAK drops the browse and leaves (118, then on to STOP).
      {u"FOR EACH Contact ON Age WHERE \"Age>3\"\r\nBREAK\r\nEND\r\nSTOP",
       {244, 2, 21, 0, 0, 0, 20, 11, 0, 0, 0, 244, 7, 245, 255, 255, 255, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 240, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(CodeFrom(row.source), row.code);
  }
}

// A condition comparing an item with values walks along that item from,
// up to, between or at the values: the item's name is pushed after the
// file's, then the values (both bounds after the item, whichever way the
// range is written). A condition text keeps the filtered walk.
TEST_F(RecordLoopTest, AConditionOnAnItemsValuesChoosesTheBrowse) {
  struct Row {
    const char16_t* condition;
    uint8_t start;
  };
  const Row rows[] = {
      {u"Age = 3", 6},        {u"Name [= \"Mo\"", 37}, {u"Age <= 3", 4},         {u"Age >= 3", 3},
      {u"1 <= Age <= 5", 5},  {u"Age = 1 A 5", 5},      {u"\"Age>3\"", 1},       {u"sCondition", 1},
  };
  for (const Row& row : rows) {
    const std::u16string source = u"POUR TOUT Contact AVEC " + std::u16string(row.condition) + u"\r\nFIN\r\nSTOP";
    SCOPED_TRACE(Utf16ToUtf8(source));
    const std::vector<uint8_t> code = CodeAfterTexts(source, row.start == 1 ? 1 : 2);
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[0], 244);
    EXPECT_EQ(code[1], row.start);
  }
}

// The messages of conditions that no browse takes.
TEST_F(RecordLoopTest, ConditionsNoBrowseTakesAreRefused) {
  struct Row {
    const char16_t* walk;
    const char16_t* message;
  };
  const Row rows[] = {
      {u"Contact SUR Age AVEC Age = 3", u"La rubrique parcourue est déjà celle de la condition (1,"},
      {u"Contact AVEC 1 < Age <= 5", u"Les bornes du parcours s'écrivent avec <= (1,"},
      {u"Contact AVEC 1 <= Age < 5", u"Les bornes du parcours s'écrivent avec <= (1,"},
      {u"Contact AVEC Age < 1 A 5", u"Une comparaison d'intervalle attend l'opérateur = (1,"},
      {u"Contact AVEC Age > 3", u"La condition du parcours doit être un texte (1,"},
      {u"Contact AVEC 3", u"La condition du parcours doit être un texte (1,"},
      {u"Contact AVEC 1 + 2 <= Age <= 5", u""},
  };
  for (const Row& row : rows) {
    const std::u16string source = u"POUR TOUT " + std::u16string(row.walk) + u"\r\nFIN";
    SCOPED_TRACE(Utf16ToUtf8(source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Records", source, message);
    EXPECT_EQ(module == nullptr, *row.message != 0);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

// A file or an item is written by its name or as a value that names it
// (a text, or a number the machine refuses when the loop starts); a
// designator of no such type is refused.
TEST_F(RecordLoopTest, FilesAndKeysAreWrittenByTheirNamesOrAsTexts) {
  struct Row {
    const char16_t* source;
    bool compiles;
  };
  const Row rows[] = {
      {u"POUR TOUT \"Contact\" SUR \"Age\"\r\nFIN", true},
      {u"sFichier est une chaîne = \"Contact\"\r\nPOUR TOUT sFichier\r\nFIN", true},
      {u"POUR TOUT Contact SUR 1 + 2\r\nFIN", true},
      {u"POUR TOUT Contact.Age\r\nFIN", false},
      {u"POUR TOUT Contact SUR Contact.Age\r\nFIN", false},
      {u"POUR TOUT Contact AVEC Contact.Age = 3\r\nFIN", false},
      {u"d est une date\r\nPOUR TOUT d\r\nFIN", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Records", row.source, message);
    EXPECT_EQ(module != nullptr, row.compiles) << Utf16ToUtf8(message);
    if (module) module->Release();
    if (!row.compiles)
      EXPECT_NE(message.find(u"s'écrivent par leur nom ou un texte ("), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

}  // namespace
