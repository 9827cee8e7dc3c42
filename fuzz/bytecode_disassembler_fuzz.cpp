// Decodes arbitrary bytes as byte code of each table: every instruction
// either decodes within the bytes or is refused, and what decodes
// assembles back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/Disassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::vector<uint8_t> code(pData, pData + nSize);
  for (uint32_t nVersion : {102u, 300u, 509u, 600u}) {
    uint32_t nOffset = 0;
    std::string text, reason;
    std::vector<uint8_t> decoded;
    while (nOffset < code.size()) {
      SInstruction instruction;
      if (!bDecodeInstruction(code.data(), uint32_t(code.size()), nOffset, nVersion, &instruction, &reason)) break;
      if (instruction.nLength == 0 || instruction.nLength > code.size() - nOffset) abort();
      text += InstructionText(instruction, nVersion) + "\n";
      decoded.insert(decoded.end(), code.begin() + nOffset, code.begin() + nOffset + instruction.nLength);
      nOffset += instruction.nLength;
    }
    SAssembledCode assembled;
    if (!bAssemble(text, nVersion, &assembled, &reason) || assembled.bytes != decoded) abort();
  }
  return 0;
}
