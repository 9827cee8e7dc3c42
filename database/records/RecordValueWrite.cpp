// Typed values written into the item places of a record image: null
// values, numerics, converted kinds, and the text pairs that are
// converted to the item's own text type first.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordBuffer.h"
#include "database/records/TextConversion.h"

namespace {

bool bIsWideText(uint32_t type) noexcept { return type == kTypeOwnWideText || type == kTypeString; }

// 8-bit against wide text, either way.
bool bIsTextPair(uint32_t a, uint32_t b) noexcept {
  return (bIsAnsiText(a) && bIsWideText(b)) || (bIsWideText(a) && bIsAnsiText(b));
}

}  // namespace

bool CRecordBuffer::WriteTypedValue(const CItemDescription& item, const CTypedValue& value, uint32_t element,
                                    int32_t memoSlot) {
  if (value.bIsNull() || item.nElementSize() == 0) {
    SetItemNull(item, false, memoSlot);
    return true;
  }
  const uint32_t kind = item.nKind();
  if (kind == kKindConverted23 || kind == kKindConverted24)  // no converter object in this description
    throw _CXErrorModule7(kErrConverter, item.Name().c_str());
  CTypedValue own(value);
  const uint32_t valueType = own.nLowType();
  const uint32_t itemType = kind == kKindNumeric ? uint32_t(kTypeNumeric) : item.nValueType();
  if (valueType != itemType && (kind == kKindNumeric || bIsTextPair(valueType, itemType)) &&
      IsFailure(nConvertValue(own, itemType)))
    return false;
  if (kind == kKindText || kind == kKindUnicode || kind == kKindBinary) {
    const void* content = nullptr;
    uint32_t size = 0;
    if (IsFailure(own.nGetContentPtr(&content)) || IsFailure(own.nGetContentSize(&size))) return false;
    static const uint8_t kNothing[2] = {};
    // An empty text is written as its terminator alone.
    if (size == 0 || !content) content = kNothing;
    WriteRawValue(item, static_cast<const uint8_t*>(content), size, element);
    return true;
  }
  std::vector<uint8_t> bytes(std::max<uint32_t>(item.nElementSize(), kTypedValueDataSize), 0);
  std::memcpy(bytes.data(), own.pData(), kTypedValueDataSize);
  WriteRawValue(item, bytes.data(), item.nElementSize(), element);
  return true;
}
