/*
 * Writes the operands that tie compiled code to texts of the literal pool. The wide and the 8-bit
 * entry points deal with null, empty and oversized texts themselves, then hand the finished bytes
 * to EmitLiteralOperand.
 */
#include "compiler/codegen/TextOperands.h"

#include <string>

#include "common/text/CodePages.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/CodeWriters.h"
#include "compiler/codegen/LiteralPool.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

constexpr uint8_t kDefaultCharacter = '?';

}  // namespace

void EmitLiteralOperand(CCodeGenerator& generator, const void* bytes, uint32_t kindFlags, uint32_t size) noexcept {
  CGrowBuffer& code = generator.Buffers().code;
  // The code length is taken before the link is appended, so the pool is given the position of the
  // operand's first byte.
  const uint32_t link = nAddLiteral(generator.Buffers(), bytes, kindFlags, size, code.nLength());
  code.AppendInt32(link);
  code.AppendInt32(0);
}

void EmitStringOperand(CCodeGenerator& generator, const char16_t* text, bool emptyAsNull) noexcept {
  CGrowBuffer& code = generator.Buffers().code;
  if (!text || (!*text && emptyAsNull)) {
    EmitQword(code, 0, 0);
    return;
  }
  // The size is computed in 64 bits so that it cannot wrap before the check. 32,766 characters
  // give 65,534 bytes and pass; one more gives 65,536 and is refused.
  const uint64_t size = 2 * (uint64_t(std::char_traits<char16_t>::length(text)) + 1);
  if (size >= kLiteralSizeLimit) {
    generator.ReportError(kErrTextTooLongForLiteral, 0, nullptr, {});
    return;
  }
  EmitLiteralOperand(generator, text, kLiteralWideText, uint32_t(size));
}

void EmitAnsiStringOperand(CCodeGenerator& generator, const char16_t* text, const CLeaf* position) noexcept {
  CGrowBuffer& code = generator.Buffers().code;
  if (!text || !*text) {
    EmitQword(code, 0, 0);
    return;
  }
  std::string bytes;
  bool defaulted = false;
  try {
    for (const char16_t* at = text; *at; ++at) {
      uint8_t byte = kDefaultCharacter;
      if (!bWideCharTo1252(*at, &byte)) {
        // The question mark is set again because the failed conversion was handed the address of
        // byte.
        byte = kDefaultCharacter;
        defaulted = true;
      }
      bytes += char(byte);
    }
  } catch (...) {
    generator.ReportMessage(kErrTextNotInCodePage, position, {});
    return;
  }
  // The added one is the terminator, which c_str supplies when the bytes are stored.
  if (bytes.size() + 1 >= kLiteralSizeLimit) {
    generator.ReportError(kErrTextTooLongForLiteral, 0, nullptr, {});
    return;
  }
  EmitLiteralOperand(generator, bytes.c_str(), kLiteralAnsiText, uint32_t(bytes.size() + 1));
  if (defaulted) generator.ReportMessage(kErrTextNotInCodePage, position, {});
}
