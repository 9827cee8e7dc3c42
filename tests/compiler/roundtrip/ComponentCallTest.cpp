// Calls of a component's functions compiled by the run-time compiler: its
// set-up enters every component the machine's manager can load (here the
// database engine, kp200nd.so) in the element dictionary, so a source name
// of the engine becomes a call of the engine's element with the syntax the
// arguments choose.
#include <algorithm>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ComponentCallTest : public CompiledModuleFixture {
 protected:
  // The code of the text compiled as a procedure (empty when refused,
  // with the compiler's message).
  std::vector<uint8_t> Code(const std::u16string& source, std::u16string* message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Data", source, nullptr, *message, &block, false, &m_error);
    if (!block) return {};
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    if (!module) return {};
    std::vector<uint8_t> code(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    module->Release();
    return code;
  }
};

constexpr uint8_t kCallElement = 32;
constexpr uint8_t kDatabase = 7;

TEST_F(ComponentCallTest, AnEngineFunctionIsCalledThroughItsComponentWithTheSyntaxItsArgumentsChoose) {
  struct Row {
    const char16_t* source;
    uint16_t element;
    uint8_t overload;
    bool read;  // the result is read
  };
  const Row rows[] = {
      {u"dbRecordCount()", 58, 0, false},
      {u"dbRecordCount(\"Contact\")", 58, 1, false},
      {u"n est un entier = dbRecordCount(\"Contact\")", 58, 1, true},
      {u"dbOpenAnalysis(\"\\Data\\book.kvd\")", 66, 0, false},
      {u"dbOpenAnalysis(\"a\", \"b\")", 66, 1, false},
      {u"dbReadFirst(\"Contact\")", 10, 3, false},
      // Names compare ignoring case, as the machine's own do.
      {u"DBADD(\"Contact\")", 0, 1, false},
      {u"SI dbFound(\"Contact\") ALORS dbClose(\"Contact\")", 4, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::vector<uint8_t> code = Code(row.source, &message);
    ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
    // The call: the element's component, number and syntax, whether its
    // result is read, and its flags word.
    const std::vector<uint8_t> call = {kCallElement, kDatabase, uint8_t(row.element), uint8_t(row.element >> 8),
                                       row.overload};
    auto found = std::search(code.begin(), code.end(), call.begin(), call.end());
    ASSERT_NE(found, code.end()) << "no call of element " << row.element;
    ASSERT_LT(found + 5, code.end());
    EXPECT_EQ(found[5] != 0, row.read);
  }
}

// A call compared with False in a condition is a call whose failure the
// code tests itself: its call word carries bit 2, so the machine offers no
// retry. The mark is open only to the statement that made the call.
TEST_F(ComponentCallTest, ACallTestedAgainstFalseMarksItsCallWord) {
  const struct {
    const char16_t* source;
    bool marked;
  } rows[] = {
      {u"SI dbFound(\"Contact\") = Faux ALORS dbClose(\"Contact\")", true},
      {u"SI dbFound(\"Contact\") = Vrai ALORS dbClose(\"Contact\")", false},
      {u"SI dbFound(\"Contact\") ALORS dbClose(\"Contact\")", false},
      {u"SI dbFound(\"Contact\") = 0 ALORS dbClose(\"Contact\")", false},
      {u"b est un booléen = dbFound(\"Contact\") = Faux", false},
      {u"dbFound(\"Contact\")\r\nb est un booléen\r\nSI b = Faux ALORS b = Vrai", false},
  };
  const std::vector<uint8_t> call = {kCallElement, kDatabase, 50, 0, 1};  // dbFound("Contact")
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::vector<uint8_t> code = Code(row.source, &message);
    ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
    auto found = std::search(code.begin(), code.end(), call.begin(), call.end());
    ASSERT_NE(found, code.end());
    ASSERT_LT(found + 9, code.end());
    const uint32_t word = uint32_t(found[6]) | uint32_t(found[7]) << 8 | uint32_t(found[8]) << 16 |
                          uint32_t(found[9]) << 24;
    EXPECT_EQ((word & 4) != 0, row.marked) << "call word " << word;
  }
}

TEST_F(ComponentCallTest, ArgumentsNoSyntaxOfTheEngineTakesAreRefusedWithItsName) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"dbRecordCount(\"a\", 2, 3)", u"Aucune syntaxe de dbRecordCount ne convient à ces paramètres (1,14)"},
      {u"dbOpenAnalysis()", u"Aucune syntaxe de dbOpenAnalysis ne convient à ces paramètres (1,15)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_TRUE(Code(row.source, &message).empty());
    EXPECT_EQ(message, row.message);
  }
}

}  // namespace
