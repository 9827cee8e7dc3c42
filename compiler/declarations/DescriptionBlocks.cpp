#include "compiler/declarations/DescriptionBlocks.h"

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/declarations/VariableRecord.h"

namespace {

// The attribute list of a variable declared without attributes: an empty
// sized block and no item.
constexpr uint32_t kEmptyAttributeBlock = 4;

}  // namespace

void WriteDescriptionBlock(CompilerWorkBuffers& buffers, const CVariableRecord& variable) noexcept {
  CBinaryStream& scratch = buffers.scratch;
  scratch.Clear();
  scratch.WriteInt32(0);  // the description's word
  scratch.WriteByte(variable.byReference ? 1 : 0);  // its flags: passed by reference
  WriteDescribedType(scratch, variable.type);
  scratch.WriteInt32(kEmptyAttributeBlock);
  scratch.WriteInt32(0);
  const uint32_t length = scratch.nPosition();
  buffers.code.AppendInt32(length);
  buffers.code.Append(scratch.pData(), length);
}
