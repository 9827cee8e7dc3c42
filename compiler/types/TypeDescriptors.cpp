/*
 * Measures compiled types, follows index counts through nested arrays, and writes types to a
 * binary stream in the form the machine reads. Both jobs recurse: WriteDescribedType puts out a
 * code and what that code calls for, coming back for array elements, composite members and
 * container elements, while nStorageSize of a fixed array relies on the element size that
 * SetElementType stored earlier. An array's element type must therefore be complete, with its own
 * dimensions, before it is handed to SetElementType.
 */
#include "compiler/types/TypeDescriptors.h"

#include "common/binarystream/BinaryStream.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/types/AssocArrayTypes.h"
#include "vm/types/valuetypes/StoredValueSizes.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr uint32_t kReferenceSize = 4;
// A member or variable of a class holds the machine's object slot.
constexpr uint32_t kObjectSlotSize = 12;
constexpr uint16_t kTypeCodeProcedure = 61;
constexpr uint32_t kEmptyProcedureBlock = 4;

constexpr uint16_t kSizedForm = 87;
// The version of the container's stored form that the machine reads.
constexpr uint32_t kContainerFormVersion = 1;

uint32_t nCompositeSize(const CCompiledClassDesc* desc) noexcept { return desc ? desc->nInstanceSize() : 0; }

// A composite in the form the machine's structure description reads: its
// name, the number of its members and each member's name and type.
void WriteCompositeDescription(CBinaryStream& stream, const CCompiledClassDesc* desc) noexcept {
  // Without a description the record keeps its shape: an empty name and 0 members.
  stream.WriteStringRecord(desc ? desc->Name().c_str() : u"");
  stream.WriteInt32(desc ? uint32_t(desc->Members().size()) : 0);
  for (uint32_t i = 0; desc && i < desc->Members().size(); ++i) {
    stream.WriteStringRecord(desc->Members()[i].name.c_str());
    WriteDescribedType(stream, desc->Members()[i].type);
  }
}

}  // namespace

// A container in the sized form: the marker, the block's length (counted
// from itself), the code, the kind, the form's version, the element type
// and a reserved word.
void WriteContainerType(CBinaryStream& stream, const CCompiledType& type) noexcept {
  stream.WriteInt16(kSizedForm);
  const uint32_t start = stream.nPosition();
  // Holds the place of the length, which is known only after the element type has been written.
  stream.WriteInt32(0);
  stream.WriteInt16(type.code);
  const CContainerTypeDesc* container = type.container.get();
  stream.WriteInt32(uint32_t(container ? container->kind : CContainerTypeDesc::kList));
  stream.WriteInt32(kContainerFormVersion);
  if (container)
    WriteDescribedType(stream, container->elementType);
  else
    stream.WriteInt16(0);
  stream.WriteInt32(0);
  const uint32_t end = stream.nPosition();
  if (stream.bSetPosition(start)) {
    // For an element of code 8 the length is 20: 4 for itself, 2 for the code, 4 for the kind, 4
    // for the version, 2 for the element and 4 reserved.
    stream.WriteInt32(end - start);
    // Back to the end, so that the next write appends; an enclosing container also measures its
    // length from there.
    stream.bSetPosition(end);
  }
}

bool CArrayTypeDesc::bAddDimension(int32_t size, const CNod* expression) noexcept {
  if (dimensionCount >= kMaxArrayDimensions) return false;
  // The size and its expression share one index; a refused dimension changes nothing.
  sizes[dimensionCount] = size;
  sizeExpressions[dimensionCount] = expression;
  ++dimensionCount;
  return true;
}

void CArrayTypeDesc::SetElementType(const CCompiledType& type) noexcept {
  elementType = type;
  // Stored once: changing elementType directly would leave this size out of date.
  elementSize = nStorageSize(type);
}

uint64_t CArrayTypeDesc::nByteSize() const noexcept {
  uint64_t product = elementSize;
  // Elements of 4 bytes with sizes 3 and 5 give 60; a size of 0 or -1 makes the whole product 0.
  for (uint32_t i = 0; i < dimensionCount; ++i) product *= uint64_t(sizes[i] > 0 ? sizes[i] : 0);
  return product;
}

const CCompiledType* pWalkArrayIndexes(const CArrayTypeDesc& array, int32_t count, int32_t* outcome) noexcept {
  constexpr int32_t kOutcomeElement = 54;
  constexpr uint16_t kTypeFixedArray = 34;
  constexpr uint16_t kTypeAssociative = 62;
  // Take an array of 2 dimensions whose elements are arrays of 1: a count of 2 gives the inner
  // array's type, 3 goes on with 1 left and gives its element type, and 1 stops with the outcome.
  for (const CArrayTypeDesc* walked = &array; walked;) {
    const int32_t dimensions = int32_t(walked->dimensionCount);
    if (count == dimensions) return &walked->elementType;
    if (count < dimensions) break;
    count -= dimensions;
    const CCompiledType& element = walked->elementType;
    if ((element.code & 0xFF) == kTypeAssociative && element.associative)
      return pWalkAssociativeIndexes(*element.associative, count, outcome);
    // The low byte of 4130 is also 34, so a dynamic array passes this test like a fixed one.
    if ((element.code & 0xFF) != kTypeFixedArray) break;
    walked = element.array.get();
  }
  *outcome = kOutcomeElement;
  return nullptr;
}

uint32_t nArrayIndexRange(const CArrayTypeDesc& array) noexcept {
  uint32_t total = 0;
  for (const CArrayTypeDesc* walked = &array; walked;) {
    total += walked->dimensionCount;
    // Clears bit 8 only, which keeps 4130 distinct from 34; both are therefore named below.
    const uint16_t element = walked->elementType.code & 0xFEFF;
    if (element == kTypeCodeAssociative) {
      total = 0;
      break;
    }
    walked = element == kTypeCodeFixedArray || element == kTypeCodeDynamicArray ? walked->elementType.array.get()
                                                                                : nullptr;
  }
  // An array of 2 dimensions over arrays of 1 gives 3 in the high half and 2 in the low half,
  // 0x00030002.
  return (total & 0xFFFF) << 16 | (array.dimensionCount & 0xFFFF);
}

uint32_t nStorageSize(const CCompiledType& type) noexcept {
  switch (type.nMasked()) {
    case kTypeCodeFixedArray: {
      const uint64_t bytes = type.array ? type.array->nByteSize() : 0;
      // A product beyond 32 bits is held at the maximum instead of wrapping to a small size.
      return bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
    }
    case kTypeCodeComposed:
    case kTypeCodeStructure:
      return nCompositeSize(type.composite.get());
    case kTypeCodeDynamicArray:
    case kTypeCodeAssociative:
    case kTypeCodeContainer:
    // With 0x1000 added the structure takes a reference's 4 bytes, not its instance size.
    case kTypeCodeStructure | 0x1000:
      return kReferenceSize;
    case kTypeCodeObject:
    case kTypeCodeObject | 0x1000:
      return kObjectSlotSize;
    default:
      return value_sizes::nStoredSizeOf(type.code & 0xFF);
  }
}

uint32_t nMachineStorageSize(const CCompiledType& type) noexcept {
  switch (type.nMasked()) {
    // These sizes depend on the array or composite descriptor, which a value built from code and
    // parameter alone does not receive.
    case kTypeCodeFixedArray: case kTypeCodeComposed: case kTypeCodeStructure:
      return nStorageSize(type);
    default: {
      const CValueType machine(type.code, CValueType::bHoldsObject(type.code) ? 0 : type.parameter);
      return machine.nStorageSize();
    }
  }
}

void WriteDescribedType(CBinaryStream& stream, const CCompiledType& type) noexcept {
  // Tested before the code is written, because the sized form begins with its marker and puts the
  // code after the length.
  if (type.nMasked() == kTypeCodeContainer) {
    WriteContainerType(stream, type);
    return;
  }
  stream.WriteInt16(type.code);
  switch (type.nMasked()) {
    case 13: case 21: case 22: case 23:
      stream.WriteInt32(type.parameter);
      return;
    case kTypeCodeProcedure:
      // The procedure's description: an empty block of its own length.
      stream.WriteInt32(kEmptyProcedureBlock);
      return;
    case kTypeCodeComposed:
    case kTypeCodeStructure:
    case kTypeCodeStructure | 0x1000:
      WriteCompositeDescription(stream, type.composite.get());
      return;
    case kTypeCodeClassInstance:
    case kTypeCodeObject:
    case kTypeCodeObject | 0x1000:
      // Only the name is written, not the members as for a composite.
      stream.WriteStringRecord(type.typeName.c_str());
      return;
    case kTypeCodeFixedArray:
    case kTypeCodeDynamicArray: {
      const CArrayTypeDesc* array = type.array.get();
      // One byte is enough, as bAddDimension stops at 10 dimensions.
      stream.WriteByte(uint8_t(array ? array->dimensionCount : 0));
      for (uint32_t i = 0; array && i < array->dimensionCount; ++i) stream.WriteInt32(uint32_t(array->sizes[i]));
      if (array)
        WriteDescribedType(stream, array->elementType);
      else
        stream.WriteInt16(0);
      return;
    }
    case kTypeCodeAssociative:
      if (type.associative) WriteAssocArrayDescription(stream, *type.associative);
      return;
    default:
      return;
  }
}
