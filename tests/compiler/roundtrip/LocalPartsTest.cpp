// A part of a text or buffer local that ends a designator is read or
// replaced in place, by the local's slot, with the operation of its form
// and of the local's kind; the local gets no code of its own. Other parts
// go through the local's reference (the language suite's local-text-parts
// program runs both).
#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

using LocalPartsTest = CompiledModuleFixture;

bool bHasSequence(const uint8_t* code, uint32_t length, const std::vector<uint8_t>& wanted) {
  return std::search(code, code + length, wanted.begin(), wanted.end()) != code + length;
}

TEST_F(LocalPartsTest, APartEndingTheDesignatorIsReadOrReplacedInPlace) {
  enum : uint8_t { kLocalPart = 233, kRangeValue = 96, kRangeStore = 97 };
  const struct {
    const char16_t* source;
    std::vector<uint8_t> wanted;  // empty: no part of a local in place
    uint8_t plain;                // the range operation written otherwise (0: none)
  } rows[] = {
      // wide text: reads 14 + 2 + 4 x (form - 1), replacements 34 + ...
      {u"s est une chaîne = \"abc\"\nx est une chaîne = s[[2]]", {kLocalPart, 16, 0, 0}, 0},
      {u"s est une chaîne = \"abc\"\nx est une chaîne = s[[2 à 3]]", {kLocalPart, 32, 0, 0}, 0},
      {u"s est une chaîne = \"abc\"\ns[[2]] = \"Z\"", {kLocalPart, 36, 0, 0}, 0},
      {u"s est une chaîne = \"abc\"\ns[[2 sur 1]] = \"Z\"", {kLocalPart, 48, 0, 0}, 0},
      // a buffer (kind 4), at slot 1
      {u"n est un entier\nb est un buffer\nx est un buffer = b[[à 2]]", {kLocalPart, 26, 1, 0}, 0},
      {u"n est un entier\nb est un buffer\nb[[2 à]] = \"Z\"", {kLocalPart, 42, 1, 0}, 0},
      // an 8-bit text keeps its part through its reference
      {u"sa est une chaîne ANSI\nsa[[2 à]] = \"Z\"", {}, kRangeStore},
      // a part of a part: the local is read through its reference
      {u"s est une chaîne = \"abc\"\nx est une chaîne = s[[1 à 2]][[1]]", {}, kRangeValue},
      // an integer's type has no part in place
      {u"n est un entier = 5\nn[[1]] = 2", {}, kRangeStore},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Parts", row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    const uint8_t* code = module->pByteCode();
    const uint32_t length = module->nCodeLength();
    if (row.wanted.empty()) {
      EXPECT_EQ(std::find(code, code + length, kLocalPart), code + length);
      EXPECT_NE(std::find(code, code + length, row.plain), code + length);
    } else {
      EXPECT_TRUE(bHasSequence(code, length, row.wanted));
    }
    module->Release();
  }
}

}  // namespace
