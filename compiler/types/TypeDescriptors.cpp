#include "compiler/types/TypeDescriptors.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/types/valuetypes/StoredValueSizes.h"

namespace {

constexpr uint16_t kTypeCodeSeveralValues = 139;
constexpr uint32_t kReferenceSize = 4;

}  // namespace

bool CArrayTypeDesc::bAddDimension(int32_t size, const CNod* expression) noexcept {
  if (dimensionCount >= kMaxArrayDimensions) return false;
  sizes[dimensionCount] = size;
  sizeExpressions[dimensionCount] = expression;
  ++dimensionCount;
  return true;
}

void CArrayTypeDesc::SetElementType(const CCompiledType& type) noexcept {
  elementType = type;
  elementSize = nStorageSize(type);
}

uint64_t CArrayTypeDesc::nByteSize() const noexcept {
  uint64_t product = elementSize;
  for (uint32_t i = 0; i < dimensionCount; ++i) product *= uint64_t(sizes[i] > 0 ? sizes[i] : 0);
  return product;
}

uint32_t nValueCount(const CCompiledType& type) noexcept {
  return type.nMasked() == kTypeCodeSeveralValues ? type.parameter : 1;
}

uint32_t nStorageSize(const CCompiledType& type) noexcept {
  switch (type.nMasked()) {
    case kTypeCodeFixedArray: {
      const uint64_t bytes = type.array ? type.array->nByteSize() : 0;
      return bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
    }
    case kTypeCodeDynamicArray:
    case kTypeCodeAssociative:
      return kReferenceSize;
    default:
      return value_sizes::nStoredSizeOf(type.code & 0xFF);
  }
}

void WriteDescribedType(CBinaryStream& stream, const CCompiledType& type) noexcept {
  stream.WriteInt16(type.code);
  switch (type.nMasked()) {
    case 13: case 21: case 22: case 23:
      stream.WriteInt32(type.parameter);
      return;
    case kTypeCodeFixedArray:
    case kTypeCodeDynamicArray: {
      const CArrayTypeDesc* array = type.array.get();
      stream.WriteByte(uint8_t(array ? array->dimensionCount : 0));
      for (uint32_t i = 0; array && i < array->dimensionCount; ++i) stream.WriteInt32(uint32_t(array->sizes[i]));
      if (array)
        WriteDescribedType(stream, array->elementType);
      else
        stream.WriteInt16(0);
      return;
    }
    default:
      return;
  }
}
