/*
 * Compiles an array allocation: the operand's type and dimensions first, then the instruction with
 * the dimension count and the described element type.
 */
#include "compiler/declarations/ArrayAllocations.h"

#include "common/binarystream/BinaryStream.h"
#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/declarations/VariableDeclarations.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/types/TypeRequest.h"

namespace {

enum : uint8_t { kOpAllocate = 222 };
constexpr uint16_t kAllocateArray = 34;

}  // namespace

void CompileArrayAllocation(CCodeGenerator& generator, const CNod* operand) noexcept {
  CCompiledType type;
  // Without a compiled array type there is no element type to describe, so nothing of the
  // instruction is written.
  if (CompileTypeExpression(generator, operand, &type, nullptr, 0) != kTypeDone || !type.array) return;
  const CNod* shape = operand->child[1];
  // An operand without a shape passes a null dimension list.
  const int32_t count = nCompileDimensionList(generator, shape ? shape->child[0] : nullptr);
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpAllocate);
  code.AppendInt16(kAllocateArray);
  code.AppendByte(uint8_t(count));
  CBinaryStream& scratch = generator.Buffers().scratch;
  // The type goes through the scratch stream because its length must precede it; after clearing,
  // the position is that length.
  scratch.Clear();
  WriteDescribedType(scratch, type.array->elementType);
  const uint32_t length = scratch.nPosition();
  code.AppendInt32(length);
  code.Append(scratch.pData(), length);
}
