#pragma once
// Byte-code assembler: turns assembly text into a code block of the given
// code version (base table up to 102, version 7 for 103-509, version 8
// from 510), with jump fix-ups to labels, a pool of texts placed after the
// code whose addresses are relocated when the block is bound in memory,
// and the block's metadata (kind, names, line table).
//
// Text: one item per line; ';' starts a comment.
//   .version N | .kind N | .name TEXT | .code TEXT | .line N (a line starts here)
//   .bytes HEX                       raw bytes
//   label:                           a jump target
//   MNEMONIC operand...              or 0xNN for an opcode given by number
// Operands: b:N w:N d:N j:N j:@label t:"text" n:"text" t:N n:N r:HEX
// f64:REAL (8 bytes) i64:N (8 bytes) cy:REAL (10-byte currency) dec:DECIMAL
// (18-byte decimal image). Without a prefix an operand takes the kind of
// the next token of the opcode's fixed layout ("@label" for jumps). A
// mnemonic of a fixed layout takes exactly its operands (raw ones with their
// byte count); an opcode given by number takes any operands.
#include <cstdint>
#include <string>
#include <vector>

struct SAssembledLine {
  uint32_t nOffset;
  uint16_t nLine;
};

// A text operand: the offset of its address field and the text.
struct SAssembledText {
  uint32_t nField;
  std::u16string text;
  bool bWide;
};

struct SAssembledCode {
  std::vector<uint8_t> bytes;   // the code, then the text pool
  uint32_t nCodeSize = 0;       // bytes of code before the pool
  uint32_t nCodeVersion = 600;
  uint16_t nKind = 0;
  std::u16string elementName;
  std::u16string codeName;
  std::vector<SAssembledLine> lines;
  // Offsets of the text-address operands; each holds its text's offset in
  // bytes until Relocate makes it an address.
  std::vector<uint32_t> relocations;
  // The text operands, for writers that store them as text records.
  std::vector<SAssembledText> texts;

  // Makes every text operand the address of its text in this->bytes (32-bit
  // addresses: the process model of the byte code). The bytes must not move
  // afterwards.
  void Relocate();
};

// False with "line N: reason" in *pError when the text cannot be assembled.
bool bAssemble(const std::string& text, uint32_t nCodeVersion, SAssembledCode* pOut, std::string* pError);
