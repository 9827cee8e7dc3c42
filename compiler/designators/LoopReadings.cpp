/*
 * Tells which kinds are read from a loop's state, and writes such a reading as one operation byte
 * followed by a 32-bit level count.
 */
#include "compiler/designators/LoopReadings.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/designators/InstrList.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/statements/StatementBlocks.h"

bool bLoopReading(int32_t kind) noexcept { return kind == IK_LOOP_COUNTER || (kind >= IK_LOOP_ELEMENT && kind <= IK_LOOP_PART); }

void EmitLoopStateOperation(CCodeGenerator& generator, const CInstrRecord& record, uint8_t op) noexcept {
  const auto* declared = static_cast<const CDeclaredName*>(record.pElement);
  // The loop variable held as the header's own is reported at the record's span, and no byte is
  // written.
  if (declared && declared == generator.m_headerLoopVariable) {
    const CLeaf at{record.Span, nullptr, 0, nullptr};
    generator.ReportMessage(kErrLoopVariableInHeader, &at, {record.pszName.c_str()});
    return;
  }
  const int32_t level = declared ? declared->loopLevel : -1;
  const int32_t depth = generator.Statements().scopeDepth - level;
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(op);
  // With scopeDepth 3 and loopLevel 1 the operand is 2; a null declaration or a negative
  // difference gives 0.
  code.AppendInt32(uint32_t(depth > 0 && level >= 0 ? depth : 0));
}
