#pragma once
// Byte-code disassembler: turns a code block into one text line per
// instruction, "MNEMONIC operand...", every operand written with its width
// (b: u8, w: u16, d: u32, j: jump offset, t:/n: text address, r: raw bytes
// in hexadecimal), so that the assembler gives back the same bytes.
#include <cstdint>
#include <string>
#include <vector>

// One decoded operand.
struct SOperand {
  char cKind;       // 'b', 'w', 'd', 'j', 't', 'n', 'r'
  uint32_t nValue;  // the number (jumps: the signed offset)
  std::vector<uint8_t> bytes;  // 'r' only
};

struct SInstruction {
  uint32_t nOffset = 0;
  uint8_t nOpcode = 0;
  uint32_t nLength = 0;  // opcode and operands
  std::vector<SOperand> operands;
};

// Decodes the instruction at nOffset; false (with the reason) when the
// bytes end inside it or its operands are not known to this kit.
bool bDecodeInstruction(const uint8_t* pCode, uint32_t nSize, uint32_t nOffset, uint32_t nCodeVersion,
                        SInstruction* pOut, std::string* pReason);

// The text of a whole block; false with the reason at the first
// instruction that cannot be decoded.
bool bDisassemble(const std::vector<uint8_t>& code, uint32_t nCodeVersion, std::string* pText, std::string* pReason);
// One instruction as text.
std::string InstructionText(const SInstruction& instruction, uint32_t nCodeVersion);
