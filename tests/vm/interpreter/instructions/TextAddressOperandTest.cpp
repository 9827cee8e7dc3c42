// A text at an address operand: UTF-16 texts at even and odd addresses, of
// any length, and 8-bit texts give back exactly their units up to the
// terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"

namespace {

// The text pushed from its address, the nSize bytes from pHeld being the
// code's texts.
std::u16string PushedTextAt(const void* pText, const void* pHeld, size_t nSize) {
  CInterpreterHarness h;
  h.Load("10 d:" + std::to_string(uintptr_t(pText)) + "\nOP_RETURN_VALUE", 102);
  h.block.texts = {STextRange{static_cast<const uint8_t*>(pHeld), uint32_t(nSize)}};
  EXPECT_TRUE(h.bRun());
  CRefString out;
  EXPECT_EQ(h.result.nToRefString(&out, 0), 0);
  std::u16string result(out.pszGet() ? out.pszGet() : u"", out.nWideLength());
  h.result.Clear(&h.context);
  return result;
}

// The text is laid at the offset of a 16-byte aligned buffer: zeros before
// it, other units after its zero.
std::u16string PushedWideText(const std::u16string& text, size_t nOffset) {
  alignas(16) uint8_t buffer[2304] = {};
  std::memset(buffer + nOffset, 'A', sizeof buffer - nOffset);
  std::memcpy(buffer + nOffset, text.c_str(), (text.size() + 1) * 2);
  return PushedTextAt(buffer + nOffset, buffer, sizeof buffer);
}

TEST(TextAddressOperandTest, AWideTextIsReadWholeAtAnyAddress) {
  // A unit whose low byte is 0 (U+0100) must not end the text; the lengths
  // end it on either side of a block's edge wherever it starts.
  std::vector<std::u16string> texts = {std::u16string(), std::u16string(u"a"), std::u16string(u"\u0100b\u0200"),
                                       std::u16string(u"seventeen units!!")};
  for (size_t nLength : {7u, 8u, 9u, 15u, 16u, 1100u}) texts.emplace_back(nLength, u'\u0100');
  for (const std::u16string& text : texts) {
    for (size_t nOffset = 0; nOffset < 18; ++nOffset) {
      SCOPED_TRACE(std::to_string(text.size()) + " units at offset " + std::to_string(nOffset));
      EXPECT_EQ(PushedWideText(text, nOffset), text);
    }
  }
}

TEST(TextAddressOperandTest, ATextThatFillsItsAllocationIsReadWhole) {
  // The text fills its allocation, which is the code's texts: the blocks
  // read around its zero reach past it, and a sanitizer build must let
  // them pass.
  for (size_t nLength : {0u, 1u, 3u, 7u, 8u, 9u, 40u}) {
    SCOPED_TRACE(std::to_string(nLength) + " units");
    const std::u16string text(nLength, u'\u0100');
    auto pHeld = std::make_unique<char16_t[]>(nLength + 1);
    std::memcpy(pHeld.get(), text.c_str(), (nLength + 1) * 2);
    EXPECT_EQ(PushedTextAt(pHeld.get(), pHeld.get(), (nLength + 1) * 2), text);
  }
}

}  // namespace

namespace {

// The null address is the empty text, as the compiler writes an empty text
// constant; an address outside the code's texts is still refused.
TEST(TextAddressOperandTest, TheNullAddressIsTheEmptyTextAndAStrayOneIsRefused) {
  const char16_t held[] = u"held";
  EXPECT_EQ(PushedTextAt(nullptr, held, sizeof held), u"");
  CInterpreterHarness h;
  h.Load("10 d:" + std::to_string(uintptr_t(held) + sizeof held) + "\nOP_RETURN_VALUE", 102);
  h.block.texts = {STextRange{reinterpret_cast<const uint8_t*>(held), uint32_t(sizeof held)}};
  EXPECT_FALSE(h.bRun());
}

}  // namespace
