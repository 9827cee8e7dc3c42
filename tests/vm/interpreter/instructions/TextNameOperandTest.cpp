// Names given as text operands of damaged code: the member, class,
// property and class-view instructions read a name only when it lies, its
// zero included, inside the running code's texts. Any other address is
// refused with error 1001, raised once, before any lookup, and the stack
// is left as it was. The texts fill their allocation exactly, so that a
// read outside them stops the test under the address sanitizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"

namespace {

// One operand: a name's address (4 bytes, or 8 with 4 unread), or
// bytes of a given value.
struct SOperand {
  enum EKind { kName4, kName8, kByte, kWord, kZeros } kind;
  uint32_t nValue = 0;
};
constexpr SOperand kN4{SOperand::kName4};
constexpr SOperand kN8{SOperand::kName8};
constexpr SOperand Byte(uint32_t n) { return {SOperand::kByte, n}; }
constexpr SOperand Word(uint32_t n) { return {SOperand::kWord, n}; }
constexpr SOperand Zeros(uint32_t n) { return {SOperand::kZeros, n}; }

struct SForm {
  const char* pszName;
  uint32_t nVersion;
  uint8_t nOpcode;
  std::initializer_list<SOperand> operands;
  bool bZeroNamesNone;  // address 0 is a name not given, not a refusal
};

constexpr uint32_t kBase = 102, kV7 = 300, kV8 = 600;
constexpr uint8_t kService = 7, kAssign = '%';

const SForm kForms[] = {
    {"member by name, pushed", kBase, 228, {kN4}, false},
    {"member by name, assigned", kBase, 64, {kN4, Byte(kAssign)}, false},
    {"static member", kBase, 232, {kN4, kN4}, false},
    {"member of the top", kBase, 115, {kN4}, false},
    {"method by name", kBase, 229, {kN4, Zeros(8)}, false},
    {"member by name, pushed, 8 bytes", kV7, 17, {kN8}, false},
    {"member by name, assigned, 8 bytes", kV7, 14, {kN8, Byte(kAssign)}, false},
    {"static member, 8 bytes", kV7, 19, {kN8, kN8}, false},
    {"instance of a class", kV7, 111, {Word(37), kN8}, false},
    {"member of the top, 8 bytes", kV7, 15, {kN8}, false},
    {"method by name, 8 bytes", kV7, 18, {kN8, Zeros(8)}, false},
    {"method by name, 41 bytes", kV7, 105, {kN4, Zeros(36)}, false},
    {"member path", kV7, 107, {kN8, Byte(0)}, false},
    {"member by name, pushed, second form", kV8, 82, {Zeros(8), kN8}, false},
    {"member by name, assigned, second form", kV8, 99, {Zeros(8), kN8, Byte(kAssign)}, false},
    {"instance of a class, second form", kV8, 108, {Word(37), Zeros(8), kN8}, false},
    {"member of the top, second form", kV8, 74, {Zeros(8), kN8}, false},
    {"service 56: member reference", kV7, kService, {Byte(56), kN8}, false},
    {"service 73: qualified member reference", kV7, kService, {Byte(73), kN8, kN8}, false},
    {"service 54: property read", kV7, kService, {Byte(54), kN8, Zeros(28)}, false},
    {"service 71: qualified property read", kV7, kService, {Byte(71), kN8, kN8, Zeros(28)}, false},
    {"service 55: property write", kV7, kService, {Byte(55), kN8, Zeros(28)}, false},
    {"service 72: qualified property write", kV7, kService, {Byte(72), kN8, kN8, Zeros(28)}, false},
    {"service 59: static member reference", kV7, kService, {Byte(59), kN8, kN8}, false},
    {"service 74: qualified static member reference", kV7, kService, {Byte(74), kN8, kN8, kN8, kN8}, false},
    {"service 67: new object of a class", kV7, kService, {Byte(67), Byte(0), kN8}, false},
    {"service 68: new class variable", kV7, kService, {Byte(68), kN8}, false},
    {"service 69: class name", kV7, kService, {Byte(69), kN8}, false},
    {"service 75: qualified new class variable", kV7, kService, {Byte(75), kN8, kN8}, false},
    {"service 76: qualified class name", kV7, kService, {Byte(76), kN8, kN8}, false},
    {"new instance of a named class", kBase, 31, {Word(0x25), kN4}, false},
    {"new instance, 8 bytes", kBase, 225, {Word(0x25), kN8}, false},
    {"new instance with a constructor", kBase, 225, {Word(0x1025), kN8, Zeros(4)}, false},
    {"new instance, second form", kV8, 222, {Word(0x25), Zeros(8), kN8}, false},
    {"new instance with a constructor, second form", kV8, 222, {Word(0x1025), Zeros(8), kN8, Zeros(4)}, false},
    {"new class instance", kBase, 62, {kN4}, false},
    // Forms whose address 0 is a name not given.
    {"class view", kBase, 243, {Byte(0), kN4}, true},
    {"class view, 8 bytes", kV7, 69, {Byte(0), kN8}, true},
    {"element by text", kBase, 116, {kN4}, true},
    {"element by text and mode", kBase, 248, {Byte(2), kN4}, true},
    {"element by text and mode, 8 bytes", kV7, 77, {Byte(2), kN8}, true},
    {"window variable by name", kBase, 222, {kN4}, true},
    {"window variable by name, 8 bytes", kV7, 16, {kN8}, true},
    {"window variable by name, second form", kV8, 100, {Zeros(8), kN8}, true},
    {"resolve scope", kBase, 242, {kN4}, true},
    {"resolve scope, 8 bytes", kV7, 62, {kN8}, true},
    {"scoped element", kBase, 255, {kN4, kN4}, true},
    {"scoped element, 8 bytes", kV7, 68, {kN8, kN8}, true},
    {"procedure reference", kBase, 233, {kN4}, true},
    {"element event handler", kBase, 155, {Zeros(4), kN4, Zeros(4)}, true},
    {"managed member", kV7, 250, {Byte(28), kN8, Zeros(4)}, true},
    {"managed static member", kV7, 250, {Byte(30), kN8, kN8, kN8, kN8, Zeros(4)}, true},
    {"managed method", kV7, 250, {Byte(21), Byte(0), kN8, Word(0), kN4, Zeros(8)}, true},
    {"managed creation", kV7, 250, {Byte(37), kN8, kN8, kN8, Zeros(4), Word(0), kN8, Zeros(4)}, true},
    {"procedure by name", kBase, 69, {kN4}, true},
    {"procedure by name, no result", kBase, 68, {kN4}, true},
    {"class procedure not yet found", kBase, 226, {Zeros(12), kN4, Zeros(8)}, false},
    {"class procedure not yet found, 29 bytes", kBase, 251, {Zeros(12), kN4, Zeros(12)}, false},
    {"service 2: procedure callback", kV7, kService, {Byte(2), kN4}, true},
    {"service 16: procedure callback, 8 bytes", kV7, kService, {Byte(16), kN8}, true},
    {"service 90: named value stored", kV7, kService, {Byte(90), Zeros(4), kN8, Zeros(8)}, true},
    {"service 91: named value read", kV7, kService, {Byte(91), Zeros(4), kN8, Zeros(8)}, true},
    {"service 92: named value reference", kV7, kService, {Byte(92), Zeros(4), kN8, Zeros(8)}, true},
};

enum class EAddress { kText, kPastTheTexts, kZeroPastTheEnd, kZero };

struct SCase {
  const char* pszName;
  EAddress address;
  bool bRefused;
};

const SCase kCases[] = {
    {"a text inside the code", EAddress::kText, false},
    {"the byte past the texts", EAddress::kPastTheTexts, true},
    {"a text whose zero lies past the end", EAddress::kZeroPastTheEnd, true},
    {"address 0", EAddress::kZero, true},
};

// The texts: the name "ab" and its zero, in an allocation of their size;
// one byte of the zero is left out for the text cut short.
struct SHeldTexts {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t nSize;
};
SHeldTexts Hold(bool bCut) {
  static const char16_t kName[] = u"ab";
  SHeldTexts held{nullptr, uint32_t(sizeof kName - (bCut ? 1 : 0))};
  held.bytes = std::make_unique<uint8_t[]>(held.nSize);
  std::memcpy(held.bytes.get(), kName, held.nSize);
  return held;
}

uint32_t nAddressOf(EAddress address, const SHeldTexts& texts) {
  const uintptr_t nStart = uintptr_t(texts.bytes.get());
  switch (address) {
    case EAddress::kText:
    case EAddress::kZeroPastTheEnd: return uint32_t(nStart);
    case EAddress::kPastTheTexts: return uint32_t(nStart + texts.nSize);
    case EAddress::kZero: return 0;
  }
  return 0;
}

// The form's opcode and operand bytes, each name at nAddress.
std::vector<uint8_t> Instruction(const SForm& form, uint32_t nAddress) {
  std::vector<uint8_t> bytes{form.nOpcode};
  auto put = [&bytes](uint32_t n, uint32_t nBytes) {
    for (uint32_t i = 0; i < nBytes; ++i) bytes.push_back(uint8_t(n >> (8 * i)));
  };
  for (const SOperand& operand : form.operands) {
    switch (operand.kind) {
      case SOperand::kName4: put(nAddress, 4); break;
      case SOperand::kName8: put(nAddress, 4), put(0, 4); break;
      case SOperand::kByte: put(operand.nValue, 1); break;
      case SOperand::kWord: put(operand.nValue, 2); break;
      case SOperand::kZeros: bytes.insert(bytes.end(), operand.nValue, 0); break;
    }
  }
  return bytes;
}

class TextNameOperandTest : public CRaisedErrorsTest {};

TEST_F(TextNameOperandTest, ANameOperandIsReadOnlyInsideTheCodesTexts) {
  for (const SForm& form : kForms) {
    for (const SCase& c : kCases) {
      SCOPED_TRACE(std::string(form.pszName) + ": " + c.pszName);
      const SHeldTexts texts = Hold(c.address == EAddress::kZeroPastTheEnd);
      CInterpreterHarness h;
      h.Load("OP_RETURN", form.nVersion);
      const std::vector<uint8_t> instruction = Instruction(form, nAddressOf(c.address, texts));
      h.RunOperands(instruction.data(), uint32_t(instruction.size()));
      ++h.code->m_pIp;
      h.block.texts = {STextRange{texts.bytes.get(), texts.nSize}};
      h.context.m_pCodeInstance = h.code.get();
      h.code->m_pContext = &h.context;
      // Two zeros below: a value, or a call's frame slot and argument count.
      ASSERT_TRUE(h.context.bPushInt32(0, &h.context.m_clError));
      ASSERT_TRUE(h.context.bPushInt32(0, &h.context.m_clError));
      gRaised = SRaised{};
      const OpcodeFn pfnHandler = pOpcodeTableForVersion(form.nVersion)[form.nOpcode].pfnHandler;
      ASSERT_NE(pfnHandler, OpUnknown);

      pfnHandler(&h.context);

      const bool bRefused = c.bRefused && !(form.bZeroNamesNone && c.address == EAddress::kZero);
      if (bRefused) {
        EXPECT_EQ(gRaised.nCount, 1);
        EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
        EXPECT_EQ(h.context.nStackDepth(), 2u);
      } else {
        // The name goes on to its lookup, which finds nothing here: the
        // refusal of damaged code is not what is raised.
        EXPECT_LE(gRaised.nCount, 1);
        EXPECT_NE(gRaised.nCode, int32_t(kErrInvalidInstruction));
      }
      while (h.context.nStackDepth()) h.context.Pop();
      ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
      h.context.m_CurrentObject = SObjectHolder{};
    }
  }
}

}  // namespace
