// The record variable written into a serialiser and read back from it.
#include <algorithm>
#include <string>

#include "common/component/ObjectSerializer.h"
#include "common/datetime/DateText.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordObjectErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

namespace {

constexpr uint32_t kWarnValueNotSerialized = 7818;

// The serialiser refused the item's value: the warning names the item.
void AddValueNotSerialized(CXError* error, const std::u16string& item) noexcept {
  if (!error) return;
  CXError warning;
  warning.nLevel = kErrorLevelWarning;
  warning.nCode = int32_t(kWarnValueNotSerialized);
  warning.AddText(item.c_str());
  error->AddInnerError(&warning, true, false);
}

uint32_t nElementsOf(const CItemDescription& item) noexcept { return std::max(item.nDimension(), 1u); }

// The characters of a text value (false for a value that is no text).
bool bTextOf(const CTypedValue& value, std::u16string* text) {
  CTypedValue own(value);
  const uint32_t type = own.nLowType();
  if (bIsAnsiText(type)) {
    const char* characters = nullptr;
    if (IsFailure(own.nGetTextA(&characters))) return false;
    for (const char* at = characters; at && *at; ++at) text->push_back(char16_t(uint8_t(*at)));
    return true;
  }
  if (type != kTypeString && type != kTypeOwnWideText) return false;
  const char16_t* characters = nullptr;
  if (IsFailure(own.nGetTextW(&characters))) return false;
  if (characters) text->assign(characters);
  return true;
}

// A date item holds the eight digits YYYYMMDD or nothing: a text of
// another form given to it is refused rather than cut to eight characters.
bool bFitsDateItem(const CItemDescription& item, const CTypedValue& value) {
  std::u16string text;
  if (item.nItemType() != kItemTypeDate || !bTextOf(value, &text) || text.empty()) return true;
  return text.size() == kDateTextLength &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

uint32_t CRecordObject::Serialize(IObjectSerializer& serializer) noexcept {
  if (serializer.nKind() != kObjectSerializerJson) return 0;
  try {
    // A record without a description has no items to write.
    if (!m_description || !m_buffer) return 1;
    CRecordView view;
    view.Bind(*m_description, *m_buffer);
    for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
      const CItemDescription& item = *m_description->pGetItem(i);
      if (item.bIsComposite()) continue;
      serializer.WriteMemberName(item.Name().c_str());
      const uint32_t elements = nElementsOf(item);
      if (elements > 1) serializer.OpenList();
      for (uint32_t e = 0; e < elements; ++e) {
        // A value the view cannot read goes as an empty one.
        CTypedValue value;
        if (!view.ReadItemValue(item, &value, e)) value = CTypedValue();
        if (!serializer.bWriteValue(value)) {
          AddValueNotSerialized(serializer.pError(), item.Name());
          return 0;
        }
      }
      if (elements > 1) serializer.CloseList();
    }
    return 1;
  } catch (...) {
    ReportRecordFailure(serializer.pError(), kModuleRecordObjects, 13);
    return 0;
  }
}

void CRecordObject::ReadItemValue(CRecordView& view, const CItemDescription& item, const CTypedValue& value,
                                  uint32_t element) {
  if (item.bIsComposite())
    ThrowInternalError(kModuleRecordLookup, 9, kErrCompositeKeyItem, m_fileName.c_str(), item.Name().c_str());
  // A JSON null reads as an empty value.
  if (value.bIsNull() || value.bIsEmpty()) {
    if (!m_description->bManagesNulls())
      ThrowInternalError(kModuleRecordLookup, 10, kErrRecordNullRefused, m_fileName.c_str());
    if (!item.bIsNullable()) ThrowInternalError(kModuleRecordLookup, 11, kErrRecordNullRefused, item.Name().c_str());
    m_buffer->SetItemNull(item, false, item.bIsMemo() ? int32_t(item.nRank()) : -1);
    return;
  }
  if (!bFitsDateItem(item, value) || !view.WriteItemValue(item, value, element))
    ThrowInternalError(kModuleRecordLookup, 12, kErrConverter, item.Name().c_str());
}

uint32_t CRecordObject::Deserialize(IObjectSerializer& serializer) noexcept {
  if (serializer.nKind() != kObjectSerializerJson) return 0;
  try {
    if (!m_description || !m_buffer) return 1;
    CRecordView view;
    view.Bind(*m_description, *m_buffer);
    // From the last member to the first, so that the first of two members
    // of one name is the one kept.
    for (uint32_t m = serializer.nMemberCount(); m-- > 0;) {
      const CItemDescription* item = m_description->pFindItem(serializer.pszMemberName(m));
      if (!item) continue;
      const uint32_t elements = nElementsOf(*item);
      const int32_t listed = serializer.nListCount(m);
      CTypedValue value;
      if (elements == 1 && listed < 0) {
        if (serializer.bReadValue(m, -1, &value)) ReadItemValue(view, *item, value, 0);
        continue;
      }
      for (uint32_t e = 0; listed > 0 && e < std::min(elements, uint32_t(listed)); ++e)
        if (serializer.bReadValue(m, int32_t(e), &value)) ReadItemValue(view, *item, value, e);
    }
    return 1;
  } catch (...) {
    ReportRecordFailure(serializer.pError(), kModuleRecordObjects, 12);
    return 0;
  }
}
