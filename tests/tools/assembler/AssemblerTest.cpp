#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/tools/assembler/OperandLayouts.h"
#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/AssemblerTables.h"
#include "tools/fixturekit/Disassembler.h"

namespace {

const uint32_t kVersions[] = {102, 299, 300, 509, 600};

TEST(AssemblerTest, DecodedLengthsMatchTheLayoutTable) {
  for (uint32_t nVersion : kVersions) {
    for (const SOperandLayout& row : OperandLayouts()) {
      if (!(row.nTables & nTableBit(nVersion))) continue;
      SCOPED_TRACE(testing::Message() << "version " << nVersion << " opcode " << int(row.nOpcode));
      const uint32_t nLength = 1 + row.nOperandBytes + (row.bFlagsFrom300 && nVersion >= 300 ? 4 : 0);
      std::vector<uint8_t> code(nLength, 0);
      code[0] = row.nOpcode;
      SInstruction instruction;
      std::string reason;
      ASSERT_TRUE(bDecodeInstruction(code.data(), uint32_t(code.size()), 0, nVersion, &instruction, &reason)) << reason;
      EXPECT_EQ(instruction.nLength, nLength);
      EXPECT_FALSE(bDecodeInstruction(code.data(), nLength - 1, 0, nVersion, &instruction, &reason) && nLength > 1)
          << "a truncated instruction is refused";
    }
  }
}

TEST(AssemblerTest, EveryOpcodeHasAMnemonicInEveryTable) {
  for (uint32_t nVersion : kVersions)
    for (int i = 0; i < 256; ++i) EXPECT_STRNE(OpcodeInfo(nVersion, uint8_t(i)).pszName, "");
  EXPECT_STREQ(OpcodeInfo(600, 115).pszName, "OP_UNKNOWN");
  EXPECT_STREQ(OpcodeInfo(509, 115).pszName, "OP_MEMBER_BY_NAME");
  EXPECT_STREQ(OpcodeInfo(102, 2).pszName, "OP_INVALID");
  EXPECT_STREQ(OpcodeInfo(510, 2).pszName, "OP_PUSH_LOCAL_STRING");
}

TEST(AssemblerTest, JumpsAreFixedUpRelativeToTheByteAfterTheOffset) {
  SAssembledCode code;
  std::string error;
  ASSERT_TRUE(bAssemble("back:\nOP_NOP\nOP_JUMP @forward\nOP_JUMP @back\nforward:\nOP_RETURN", 600, &code, &error))
      << error;
  const std::vector<uint8_t> expected = {8, 20, 5, 0, 0, 0, 20, 0xF5, 0xFF, 0xFF, 0xFF, 0};
  EXPECT_EQ(code.bytes, expected);
  EXPECT_FALSE(bAssemble("OP_JUMP @nowhere", 600, &code, &error));
  EXPECT_EQ(error, "line 1: no label nowhere");
  EXPECT_FALSE(bAssemble("OP_PUSH_RAW_CONST w:8 d:1", 600, &code, &error)) << "not in the version-8 table";
}

TEST(AssemblerTest, TextsGoToAPoolAndAreRelocated) {
  SAssembledCode code;
  std::string error;
  ASSERT_TRUE(bAssemble(".name Proc\n.code Init\n.line 3\nOP_PUSH_TEXT t:\"ab\" d:0\nOP_RETURN", 600, &code, &error));
  EXPECT_EQ(code.nCodeSize, 10u);
  EXPECT_EQ(code.bytes.size(), 16u);
  EXPECT_EQ(code.bytes[1], 10) << "the text's offset until relocation";
  EXPECT_EQ(code.elementName, u"Proc");
  EXPECT_EQ(code.codeName, u"Init");
  ASSERT_EQ(code.lines.size(), 1u);
  EXPECT_EQ(code.lines[0].nLine, 3);
  code.Relocate();
  uint32_t nAddress;
  std::memcpy(&nAddress, code.bytes.data() + 1, 4);
  EXPECT_EQ(uintptr_t(nAddress), reinterpret_cast<uintptr_t>(code.bytes.data() + 10));
}

TEST(AssemblerTest, DisassemblyAssemblesBackToTheSameBytes) {
  struct SCase {
    uint32_t nVersion;
    const char* pszText;
  };
  const SCase cases[] = {
      {600, R"(
        OP_PUSH_TYPED_CONST w:12 w:2 f64:2.5
        OP_PUSH_TYPED_CONST w:10 w:1 cy:-1.5
        OP_PUSH_TYPED_CONST w:13 w:0 dec:12.75
        OP_PUSH_TYPED_CONST w:28 w:0 d:3 r:010203
        OP_PUSH_TYPED_CONST w:51 w:0
        OP_FOR_START b:2 b:1 b:1 d:7 d:0 j:4
        OP_FOR_START b:3 b:1 b:1 w:2 j:-9
        OP_FOREACH_START b:5 w:1 d:2 w:3 w:4 d:5 d:0 d:6 d:0 d:7 d:0 j:0
        OP_LOOP_NEXT b:44 j:-3 b:1 r:00112233445566778899AABBCCDDEEFF
        OP_LOOP_NEXT b:10 j:-3 w:9
        OP_DEBUG b:1 j:5
        OP_DEBUG b:2
        OP_CALL_FUNCTION b:3 w:400 b:255 b:1 d:2
        OP_CALL_CLASS_PROC_UNRESOLVED_ALT d:1 d:2 d:3 t:40 d:0 b:2 d:8 d:9 d:0
        OP_INSTANCE_OF w:37 t:12 d:0
        OP_GET_MEMBER_ALT b:2 d:4 d:8 w:8 d:0 d:0
        OP_CHAINED_COMPARE b:50 b:51
        OP_GLOBAL_ACCESS b:1 w:2 w:0
        OP_RETURN)"},
      {509, R"(
        OP_PUSH_RAW_CONST w:0x108 d:5
        OP_PUSH_RAW_CONST w:24 r:320030003200360030003100300035000000
        OP_PUSH_RAW_CONST w:0
        OP_FOR_START_INT w:0xfffe d:3 d:0 j:2
        OP_MEMBER_PATH t:9 d:0 b:2 w:1 w:2
        OP_MEMBER_BY_KIND b:1 w:21 w:3 w:0
        OP_PUSH_TEXT b:1 d:1 d:2 d:3
        OP_RETURN)"},
      {102, R"(
        OP_FOR_START_INT w:0 j:0
        OP_NEW_STRUCTURE d:2 r:ABCD
        OP_CALL_FUNCTION_RESULT b:1 w:2 b:3 w:0
        OP_CALL_FUNCTION b:3 w:400 b:255 b:1
        OP_NEW_ARRAY b:1 d:2 r:0102
        OP_RETURN)"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nVersion);
    SAssembledCode first, second;
    std::string error, text;
    ASSERT_TRUE(bAssemble(c.pszText, c.nVersion, &first, &error)) << error;
    first.bytes.resize(first.nCodeSize);
    ASSERT_TRUE(bDisassemble(first.bytes, c.nVersion, &text, &error)) << error;
    ASSERT_TRUE(bAssemble(text, c.nVersion, &second, &error)) << error << "\n" << text;
    EXPECT_EQ(second.bytes, first.bytes) << text;
  }
}

TEST(AssemblerTest, OperandCountsOfFixedLayoutsAreChecked) {
  struct SCase {
    const char* pszText;
    const char* pszError;  // null: assembles
  } const cases[] = {
      {"OP_PUSH_INT32 5", nullptr},
      {"OP_PUSH_INT32", "line 1: OP_PUSH_INT32 takes 1 operands, not 0"},
      {"OP_PUSH_INT32 1 2", "line 1: OP_PUSH_INT32 takes 1 operands, not 2"},
      {"OP_STARTS_WITH_STR j:4", "line 1: OP_STARTS_WITH_STR takes 0 operands, not 1"},
      {"OP_BREAK d:1 j:0", "line 1: OP_BREAK takes 3 operands, not 2"},
      {"OP_CALL_FUNCTION_EX b:0 b:1 d:0 b:0 r:00", "line 1: OP_CALL_FUNCTION_EX takes 9 raw bytes"},
      // An opcode by number writes what it is given.
      {"0xA3 d:1 d:2", nullptr},
      // Layouts that depend on earlier operands are not counted.
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszText);
    SAssembledCode code;
    std::string error;
    EXPECT_EQ(bAssemble(c.pszText, 600, &code, &error), c.pszError == nullptr);
    if (c.pszError) {
      EXPECT_EQ(error, c.pszError);
    }
  }
}

TEST(AssemblerTest, CodeAsTheHandlersReadItDisassemblesAndAssemblesBack) {
  // Each string match reads no operand: the next opcode follows at once.
  const std::vector<uint8_t> code = {202, 174, 175, 203, 4, 0, 0, 0, 0};
  for (uint32_t nVersion : kVersions) {
    SCOPED_TRACE(nVersion);
    std::string text, error;
    ASSERT_TRUE(bDisassemble(code, nVersion, &text, &error)) << error;
    SAssembledCode again;
    ASSERT_TRUE(bAssemble(text, nVersion, &again, &error)) << error << "\n" << text;
    EXPECT_EQ(again.bytes, code) << text;
  }
}

TEST(AssemblerTest, UnknownOperandsAndTruncatedCodeAreReported) {
  std::string text, error;
  EXPECT_FALSE(bDisassemble({7, 0}, 600, &text, &error));
  EXPECT_EQ(error, "operands of OP_SERVICE are not known");
  EXPECT_FALSE(bDisassemble({163, 1, 2}, 600, &text, &error));
  EXPECT_EQ(error, "the code ends inside OP_PUSH_INT32");
  EXPECT_FALSE(bDisassemble({75, 28, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, 600, &text, &error)) << "a length beyond the code";
}

}  // namespace
