/*
 * Assembles a variable's description in the shared scratch stream, because its byte length has to
 * come before it in the code.
 */
#include "compiler/declarations/DescriptionBlocks.h"

#include "compiler/attributes/AttributeListForm.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/declarations/VariableRecord.h"

void WriteDescriptionBlock(CompilerWorkBuffers& buffers, const CVariableRecord& variable) noexcept {
  CBinaryStream& scratch = buffers.scratch;
  // Clearing returns the position to zero, which lets it serve as the length below.
  scratch.Clear();
  scratch.WriteInt32(0);  // the description's word
  scratch.WriteByte(variable.byReference ? 1 : 0);  // its flags: passed by reference
  WriteDescribedType(scratch, variable.type);
  WriteAttributeList(scratch, variable.attributes);
  const uint32_t length = scratch.nPosition();
  buffers.code.AppendInt32(length);
  buffers.code.Append(scratch.pData(), length);
}
