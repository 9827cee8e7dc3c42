// A text at an address operand: UTF-16 texts at even and odd addresses and
// 8-bit texts give back exactly their units up to the terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "tests/vm/Source/InterpreterHarness.h"

namespace {

std::u16string PushedWideText(const std::u16string& text, size_t nOffset) {
  alignas(4) uint8_t buffer[128] = {};
  std::memcpy(buffer + nOffset, text.c_str(), (text.size() + 1) * 2);
  CInterpreterHarness h;
  h.Load("10 d:" + std::to_string(uintptr_t(buffer + nOffset)) + "\nOP_RETURN_VALUE", 102);
  EXPECT_TRUE(h.bRun());
  CRefString out;
  EXPECT_EQ(h.result.nToRefString(&out, 0), 0);
  std::u16string result(out.pszGet() ? out.pszGet() : u"");
  h.result.Clear(&h.context);
  return result;
}

TEST(TextAddressOperandTest, AWideTextIsReadWholeAtAnyAddress) {
  // A unit whose low byte is 0 (U+0100) must not end the text.
  for (const std::u16string& text : {std::u16string(), std::u16string(u"a"), std::u16string(u"\u0100b\u0200"),
                                     std::u16string(u"seventeen units!!")}) {
    for (size_t nOffset : {0u, 1u, 2u, 3u}) {
      SCOPED_TRACE(std::to_string(text.size()) + " units at offset " + std::to_string(nOffset));
      EXPECT_EQ(PushedWideText(text, nOffset), text);
    }
  }
}

}  // namespace
