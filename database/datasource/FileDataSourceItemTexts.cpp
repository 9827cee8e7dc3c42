// The items of a data file's data source as text: one element of an item,
// with the padding option of 8-bit texts applied, and the whole current
// record.
#include <string>

#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/context/RecordObject.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"

namespace {

void SetAnsi(CTypedValue* out, const std::string& text) {
  out->SetType(kTypeAnsiString);
  out->nSetContent(text.data(), uint32_t(text.size()));
}

// The 8-bit text of a value (empty when it has none).
std::string AnsiOf(CTypedValue& value) {
  if (value.nLowType() != kTypeOwnAnsiText && value.nLowType() != kTypeAnsiString &&
      IsFailure(value.nConvert(kTypeAnsiString, 0, nullptr)))
    return {};
  const char* characters = nullptr;
  return !IsFailure(value.nGetTextA(&characters)) && characters ? std::string(characters) : std::string();
}

}  // namespace

void CFileDataSource::wGetItemText(CTypedValue* out, int32_t number, int32_t element) {
  CSourceItem& item = CheckedItem(number);
  const CItemDescription& description = *item.pGetDescription();
  if (!m_pRecordBuffer || !m_pRecordBuffer->bHasValue(description)) return SetAnsi(out, {});
  CTypedValue value;
  ReadItemElement(item, element, &value);
  const uint8_t type = value.nLowType();
  if (type == kTypeString || type == kTypeOwnWideText || type == kTypeBuffer) {
    *out = value;
    return;
  }
  if (type == kTypeMemoryRef) {
    // Bytes the record owns: copied into a byte value of their own.
    const void* bytes = nullptr;
    uint32_t size = 0;
    if (IsFailure(value.nGetContentPtr(&bytes)) || IsFailure(value.nGetContentSize(&size))) size = 0;
    out->SetType(kTypeBuffer);
    out->nSetContent(bytes, size);
    return;
  }
  // The item's read pads an 8-bit text as option 15 asks.
  SetAnsi(out, AnsiOf(value));
}

void CFileDataSource::GetRecordAsText(CTypedValue* out, const std::u16string& itemSeparator,
                                      const std::u16string& elementSeparator, uint32_t options) {
  const CFileDescription* description = pGetFileDescription();
  std::u16string text;
  if (description && m_pRecordBuffer)
    text = RecordText(*description, *m_pRecordBuffer, itemSeparator.empty() ? u"\t" : itemSeparator,
                      elementSeparator.empty() ? u"\t" : elementSeparator, true);
  if (options & 1) return out->SetString(text.c_str());
  // The machine's 8-bit code page, 1252: a character it lacks becomes '?'.
  std::string narrow;
  for (const char16_t c : text) {
    uint8_t byte = '?';
    bWideCharTo1252(c, &byte);
    narrow.push_back(char(byte));
  }
  SetAnsi(out, narrow);
}
