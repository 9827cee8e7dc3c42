/*
 * Resolves which type a number of keys reaches in an associative array, and writes the array's
 * description to a stream. The walk uses up the keys of one level, then hands the rest to the
 * inner array, associative or not, through the same outcome pointer.
 */
#include "compiler/types/AssocArrayTypes.h"

#include "common/binarystream/BinaryStream.h"
#include "compiler/types/TypeDescriptors.h"

namespace {

constexpr int32_t kOutcomeAssociativeElement = 181;
constexpr uint16_t kLowFixedArray = 34;
constexpr uint16_t kLowAssociative = 62;

// The description's form: its version and the oldest that reads it.
constexpr uint32_t kDescriptionVersion = 3;
constexpr uint32_t kOldestDescription = 1;

}  // namespace

const CCompiledType* pWalkAssociativeIndexes(const CAssocArrayTypeDesc& array, int32_t count,
                                             int32_t* outcome) noexcept {
  // The low byte alone is compared, so both array forms match: the dynamic code 4130 is 0x1022,
  // and 0x22 is 34.
  const uint16_t element = array.elementType.code & 0xFF;
  if (element != kLowFixedArray && element != kLowAssociative) {
    *outcome = kOutcomeAssociativeElement;
    return &array.elementType;
  }
  // The number of keys per access is one of the options, so it is unknown while they depend on an
  // expression.
  if (array.optionsExpression) return nullptr;
  const int32_t keys = (array.options & kAssocTwoKeys) ? 2 : 1;
  if (count <= keys) {
    *outcome = kOutcomeAssociativeElement;
    return &array.elementType;
  }
  // With two keys per access and a count of 3, one index is left for the inner array.
  count -= keys;
  if (element == kLowFixedArray)
    return array.elementType.array ? pWalkArrayIndexes(*array.elementType.array, count, outcome) : nullptr;
  return array.elementType.associative ? pWalkAssociativeIndexes(*array.elementType.associative, count, outcome)
                                       : nullptr;
}

void WriteAssocArrayDescription(CBinaryStream& stream, const CAssocArrayTypeDesc& array) noexcept {
  stream.WriteChunkHeader(kDescriptionVersion, kOldestDescription);
  WriteDescribedType(stream, array.elementType);
  stream.WriteInt32(uint32_t(array.keyType));
  array.defaultValue.WriteToStream(stream);
  stream.WriteInt32(array.options);
  stream.WriteInt32(0);
}
