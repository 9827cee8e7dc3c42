#include "compiler/declarations/DescriptionBlocks.h"

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/declarations/VariableRecord.h"

namespace {

// The attribute list: its size, the count of attributes, then each one's
// identifier, the length of its value and the value (an integer in 32
// bits, a text in 16-bit units, nothing for a flag).
void WriteAttributes(CBinaryStream& stream, const CVariableRecord& variable) noexcept {
  CBinaryStream items;
  for (const auto& value : variable.attributes) {
    items.WriteInt32(value->nGetId());
    switch (value->nGetKind()) {
      case kAttributeKindFlag:
        items.WriteInt32(0);
        break;
      case kAttributeKindInteger:
        items.WriteInt32(4);
        items.WriteInt32(uint32_t(value->nGetInt()));
        break;
      default: {
        const std::u16string text = value->Text();
        items.WriteInt32(uint32_t(2 * text.size()));
        for (const char16_t unit : text) items.WriteInt16(uint16_t(unit));
        break;
      }
    }
  }
  stream.WriteInt32(4 + items.nPosition());
  stream.WriteInt32(uint32_t(variable.attributes.size()));
  if (items.nPosition()) stream.WriteBytes(items.pData(), items.nPosition());
}

}  // namespace

void WriteDescriptionBlock(CompilerWorkBuffers& buffers, const CVariableRecord& variable) noexcept {
  CBinaryStream& scratch = buffers.scratch;
  scratch.Clear();
  scratch.WriteInt32(0);  // the description's word
  scratch.WriteByte(variable.byReference ? 1 : 0);  // its flags: passed by reference
  WriteDescribedType(scratch, variable.type);
  WriteAttributes(scratch, variable);
  const uint32_t length = scratch.nPosition();
  buffers.code.AppendInt32(length);
  buffers.code.Append(scratch.pData(), length);
}
