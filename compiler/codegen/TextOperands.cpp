#include "compiler/codegen/TextOperands.h"

#include <string>

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/LiteralPool.h"
#include "compiler/messages/CompileMessageTexts.h"

void EmitStringOperand(CCodeGenerator& generator, const char16_t* text, bool emptyAsNull) noexcept {
  CGrowBuffer& code = generator.Buffers().code;
  if (!text || (!*text && emptyAsNull)) {
    code.AppendInt32(0);
    code.AppendInt32(0);
    return;
  }
  const uint64_t size = 2 * (uint64_t(std::char_traits<char16_t>::length(text)) + 1);
  if (size >= kLiteralSizeLimit) {
    generator.ReportError(kErrTextTooLongForLiteral, 0, nullptr, {});
    return;
  }
  const uint32_t link = nAddLiteral(generator.Buffers(), text, kLiteralWideText, uint32_t(size), code.nLength());
  code.AppendInt32(link);
  code.AppendInt32(0);
}
