// Text operands of damaged code: the instructions that push the text at an
// address operand read it only when it lies, its zero included, inside the
// running code's texts; any other address is refused with error 1001 and
// nothing is pushed. The texts of each row fill their allocation exactly,
// so that a read outside them stops the test under the address sanitizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/StoredHarnessCode.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeTables.h"

namespace {

struct SInstruction {
  const char* pszName;
  uint32_t nVersion;
  uint8_t nOpcode;
  bool bWide;
};

const SInstruction kInstructions[] = {
    {"text address, base table", 102, 10, true},  {"text, version-7 table", 300, 224, true},
    {"text (9), version-8 table", 600, 9, true},  {"text (31), version-8 table", 600, 31, true},
    {"8-bit text, version-8 table", 600, 224, false},
};

enum class EAddress { kText, kBeforeStart, kAtEnd, kOnePast, kZero, kOtherCode };

struct SCase {
  const char* pszName;
  const char* pszText;
  uint32_t nPad;  // bytes before the text
  uint32_t nCut;  // bytes of the text's zero left out of the texts
  EAddress address;
  bool bPushed;
};

const SCase kCases[] = {
    {"a text whose zero ends the texts", "ab", 0, 0, EAddress::kText, true},
    {"a text at an odd address", "ab", 1, 0, EAddress::kText, true},
    {"the empty text", "", 0, 0, EAddress::kText, true},
    {"a text whose zero is one byte short", "ab", 0, 1, EAddress::kText, false},
    {"at an odd address, one byte short", "ab", 1, 1, EAddress::kText, false},
    {"one byte before the texts", "ab", 0, 0, EAddress::kBeforeStart, false},
    {"at the end of the texts", "ab", 0, 0, EAddress::kAtEnd, false},
    {"one byte past the end", "ab", 0, 0, EAddress::kOnePast, false},
    {"address 0, the empty text as compiled code writes it", "", 0, 0, EAddress::kZero, true},
    {"a text of another code", "ab", 0, 0, EAddress::kOtherCode, false},
};

// The bytes of the text and its zero as the instruction reads them.
std::vector<uint8_t> TextBytes(const char* pszText, bool bWide) {
  std::vector<uint8_t> bytes;
  for (const char* p = pszText;; ++p) {
    bytes.push_back(uint8_t(*p));
    if (bWide) bytes.push_back(0);
    if (!*p) return bytes;
  }
}

// Texts held in an allocation of their own size.
struct SHeldTexts {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t nSize;
};
SHeldTexts Hold(const std::vector<uint8_t>& text, uint32_t nPad, uint32_t nCut) {
  SHeldTexts held{nullptr, uint32_t(nPad + text.size() - nCut)};
  held.bytes = std::make_unique<uint8_t[]>(held.nSize);
  std::memcpy(held.bytes.get() + nPad, text.data(), text.size() - nCut);
  return held;
}

uintptr_t nAddressOf(const SCase& c, const SHeldTexts& texts, const SHeldTexts& other) {
  const uintptr_t nStart = uintptr_t(texts.bytes.get());
  switch (c.address) {
    case EAddress::kText: return nStart + c.nPad;
    case EAddress::kBeforeStart: return nStart - 1;
    case EAddress::kAtEnd: return nStart + texts.nSize;
    case EAddress::kOnePast: return nStart + texts.nSize + 1;
    case EAddress::kZero: return 0;
    case EAddress::kOtherCode: return uintptr_t(other.bytes.get());
  }
  return 0;
}

class TextOperandRangeTest : public CRaisedErrorsTest {};

TEST_F(TextOperandRangeTest, ATextOperandIsReadOnlyInsideTheCodesTexts) {
  for (const SInstruction& instruction : kInstructions) {
    for (const SCase& c : kCases) {
      SCOPED_TRACE(std::string(instruction.pszName) + ": " + c.pszName);
      const std::vector<uint8_t> text = TextBytes(c.pszText, instruction.bWide);
      const SHeldTexts texts = Hold(text, c.nPad, c.nCut);
      const SHeldTexts other = Hold(text, 0, 0);
      CInterpreterHarness h;
      h.Load("OP_RETURN", instruction.nVersion);
      h.block.texts = {STextRange{texts.bytes.get(), texts.nSize}};
      h.context.m_pCodeInstance = h.code.get();
      const uint32_t nAddress = uint32_t(nAddressOf(c, texts, other));
      uint8_t operands[8] = {};
      std::memcpy(operands, &nAddress, 4);
      h.code->m_pIp = operands;
      gRaised = SRaised{};

      pOpcodeTableForVersion(instruction.nVersion)[instruction.nOpcode].pfnHandler(&h.context);

      if (!c.bPushed) {
        EXPECT_EQ(gRaised.nCount, 1);
        EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
        EXPECT_EQ(h.context.nStackDepth(), 0u);
        continue;
      }
      EXPECT_EQ(gRaised.nCount, 0);
      ASSERT_EQ(h.context.nStackDepth(), 1u);
      CStackEntry& slot = h.context.m_pStackTop[-1];
      EXPECT_EQ(slot.nKind(), instruction.bWide ? kTypeString : kTypeAnsiString);
      CRefString pushed;
      ASSERT_EQ(slot.nToRefString(&pushed, 0), 0);
      EXPECT_EQ(std::u16string(pushed.pszGet() ? pushed.pszGet() : u""),
                std::u16string(c.pszText, c.pszText + std::strlen(c.pszText)));
      h.context.Pop();
    }
  }
}

// Code loaded from a module reads the texts its loading patched in, the
// 8-bit ones converted to UTF-16 included; the same code given an address
// outside them is refused.
TEST_F(TextOperandRangeTest, ModuleCodeReadsItsOwnTextsOnly) {
  const struct {
    const char* pszName;
    std::string operand;
    bool bPushed;
  } kRows[] = {
      {"a text of the module", "t:\"hello\"", true},
      {"an 8-bit text of the module, converted at load", "n:\"hello\"", true},
      {"an address the loading never wrote", "d:4096", false},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.pszName);
    CInterpreterHarness h;
    sourcetest::CProcedureProject project;
    ASSERT_NE(sourcetest::pRunFromStore(h, project, "OP_PUSH_TEXT " + row.operand + " d:0\nOP_RETURN_VALUE", 7),
              nullptr);
    gRaised = SRaised{};
    h.bRun();
    if (!row.bPushed) {
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
      continue;
    }
    EXPECT_EQ(gRaised.nCount, 0);
    CRefString pushed;
    ASSERT_EQ(h.result.nToRefString(&pushed, 0), 0);
    EXPECT_EQ(std::u16string(pushed.pszGet() ? pushed.pszGet() : u""), u"hello");
    h.result.Clear(&h.context);
  }
}

}  // namespace
