/*
 * Calls opcode handlers directly, without the dispatch loop, and compares the position each leaves
 * with the length computed from the assembler's operand layouts. A handler that reads too few or
 * too many operand bytes, or a wrong layout row, shows up here. Each opcode gets a fresh harness,
 * so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/tools/assembler/OperandLayouts.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/OpcodeTables.h"

namespace {

// Every implemented instruction, run once on a stack of plain integers
// with zero operands (text addresses pointing at an empty text), leaves
// the instruction pointer exactly behind its operands when it goes on.
TEST(InstructionLengthTest, EveryInstructionMovesThePointerByItsLength) {
  static const char16_t kEmptyWide[] = u"";
  static const char kEmptyAnsi[] = "";
  uint32_t nChecked = 0;
  for (uint32_t nVersion : {102u, 300u, 509u, 600u}) {
    const OpcodeHandler* pTable = pOpcodeTableForVersion(nVersion);
    for (const SOperandLayout& row : OperandLayouts()) {
      if (!(row.nTables & nTableBit(nVersion)) || pTable[row.nOpcode].pfnHandler == OpUnknown) continue;
      SCOPED_TRACE(testing::Message() << "version " << nVersion << " opcode " << int(row.nOpcode));
      // One byte for the opcode, then the operands, then four more bytes from version 300 on for
      // rows marked so. Two operand bytes give 3 in version 102 and 7 in version 300 for such a
      // row.
      const uint32_t nLength = 1 + row.nOperandBytes + (row.bFlagsFrom300 && nVersion >= 300 ? 4 : 0);
      CInterpreterHarness h;
      for (int i = 0; i < 3; ++i) h.AddLocal(kTypeInt32);
      h.Load("OP_RETURN", nVersion);
      // One zero byte follows the instruction, so the expected end position still lies inside the
      // code.
      std::vector<uint8_t> code(nLength + 1, 0);
      code[0] = row.nOpcode;
      const bool bText = (row.nOpcode == 10 && nVersion <= 509) || ((row.nOpcode == 9 || row.nOpcode == 31) && nVersion > 509) ||
                         row.nOpcode == 224;
      if (bText) {
        const void* pText = row.nOpcode == 224 && nVersion > 509 ? static_cast<const void*>(kEmptyAnsi) : kEmptyWide;
        const auto nAddress = uint32_t(reinterpret_cast<uintptr_t>(pText));
        std::memcpy(code.data() + 1, &nAddress, 4);
        // The empty texts are the code's texts, so the push goes on.
        h.block.texts = {STextRange{reinterpret_cast<const uint8_t*>(kEmptyWide), sizeof kEmptyWide},
                         STextRange{reinterpret_cast<const uint8_t*>(kEmptyAnsi), sizeof kEmptyAnsi}};
      }
      h.block.pCode = code.data();
      h.block.nSize = uint32_t(code.size());
      // The handler expects the opcode byte to be consumed already, so the position starts at the
      // first operand.
      h.code->SetPosition(1);
      h.code->m_pContext = &h.context;
      h.context.m_pCodeInstance = h.code.get();
      h.context.m_pOpcodeTable = pTable;
      for (int i = 0; i < 4; ++i) h.context.bPushInt32(1, nullptr);
      pTable[row.nOpcode].pfnHandler(&h.context);
      // The four integers pushed before, plus the text.
      if (bText) EXPECT_EQ(h.context.nStackDepth(), 5u);
      // Instructions that end in another state, for example by refusing these operands, are left
      // out of the check and the count.
      if (h.context.m_nState == kStateRunning || h.context.m_nState == kStateReturn) {
        EXPECT_EQ(h.code->nPosition(), nLength);
        ++nChecked;
      }
      h.context.m_pCodeInstance = nullptr;
      h.context.PopN(h.context.nStackDepth());
    }
  }
  // Guards against a pass in which nearly everything was skipped.
  EXPECT_GT(nChecked, 300u);
}

}  // namespace
