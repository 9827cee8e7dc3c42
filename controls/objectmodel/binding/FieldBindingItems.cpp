// The bound item as the database context describes it: the type of its
// values, and what a value becomes to fit it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/binding/FieldBinding.h"

namespace {

constexpr uint32_t kMostKeyComponents = 64;

// The text of one component's bytes: a wide text's 16-bit units, another
// text's bytes up to its end, a number as its text.
std::u16string ComponentText(uint32_t type, const std::vector<uint8_t>& bytes) {
  std::u16string text;
  if (type == kTypeOwnWideText || type == kTypeWideChar || type == kTypeString) {
    // Units are put together low byte first, 0x41 0x00 giving "A". The loop ends at a zero unit or
    // before a lone last byte.
    for (size_t i = 0; i + 1 < bytes.size() && (bytes[i] || bytes[i + 1]); i += 2)
      text += char16_t(bytes[i] | bytes[i + 1] << 8);
  } else if (bIsTextValueType(type)) {
    // Each byte becomes the character of the same number, with no code page applied.
    for (size_t i = 0; i < bytes.size() && bytes[i]; ++i) text += char16_t(bytes[i]);
  } else {
    CTypedValue value;
    // A refused set or a conversion result of 100 or more leaves the component's text empty.
    if (value.nSetFromBytes(bytes.data(), uint32_t(bytes.size()), uint16_t(type)) != 0 ||
        value.nConvert(kTypeString, 0, nullptr) >= 100)
      return text;
    CRefString converted;
    value.nGetRefString(&converted);
    if (converted.pszGet()) text = converted.pszGet();
  }
  return text;
}

// Runs `work` on the face of the bound item; false when it cannot be opened.
template <class Work>
bool bWithItem(const CFieldBinding& binding, IDatabaseContextFace* source, Work&& work) noexcept {
  // Whenever false is returned, work has not run and the caller's captured result keeps its
  // starting value, so callers start it at the value that means failure.
  if (!source || binding.pszFile.empty() || binding.pszItem.empty()) return false;
  IDatabaseItemFace* item = nullptr;
  const auto word = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
  if (nCallContext(source, kOpGetItem, word(binding.pszFile.c_str()), word(binding.pszItem.c_str()), word(&item)) !=
          0 ||
      !item)
    return false;
  // The face is released as soon as work returns, so work must not keep it. It must not throw
  // either: the function is noexcept and the program would end.
  work(item);
  item->pOperations->Release(item);
  return true;
}

// The element -1 of an unindexed binding counts as the first.
int32_t nNullElement(int32_t index) noexcept { return index == CFieldBinding::kNoIndex ? 1 : index; }

}  // namespace

// The range test comes before the narrowing cast; 0x10001 would otherwise be tested as type 1.
bool bIsTextValueType(uint32_t type) noexcept { return type <= 0xff && IsTextTypeCode(uint16_t(type)); }

uint32_t CFieldBinding::nItemValueType(IDatabaseContextFace* source) const noexcept {
  uint32_t type = 0;
  bWithItem(*this, source, [&type](IDatabaseItemFace* item) { type = item->pOperations->nValueType(item); });
  return type;
}

bool CFieldBinding::bKeyText(IDatabaseContextFace* source, CTypedValue& value, std::u16string* text) const noexcept {
  text->clear();
  SKeyComponentFace parts[kMostKeyComponents] = {};
  uint32_t count = 0;
  bWithItem(*this, source, [&](IDatabaseItemFace* item) {
    // An item may leave nKeyComponents null; count then stays 0 and the value is treated as no
    // composite key.
    if (item->pOperations->nKeyComponents) count = item->pOperations->nKeyComponents(item, parts, kMostKeyComponents);
  });
  const void* content = nullptr;
  uint32_t size = 0;
  if (count == 0 || value.nGetContentSize(&size) != 0 || value.nGetContentPtr(&content) != 0 || !content || !size)
    return false;
  const auto* bytes = static_cast<const uint8_t*>(content);
  uint32_t at = 0;
  // The method is noexcept, so a failed allocation is caught here and answered with false and an
  // empty text.
  try {
    // The position moves on by each component's length. With lengths 4 and 10 and a value of 9
    // bytes, the second piece gets bytes 4 to 8 and five zeros; the position reaches 9 and a third
    // component would be left out, comma included.
    for (uint32_t n = 0; n < std::min(count, kMostKeyComponents) && at < size; ++n) {
      // A component cut short is read as if the missing bytes were 0.
      std::vector<uint8_t> piece(parts[n].length, 0);
      std::copy_n(bytes + at, std::min(parts[n].length, size - at), piece.begin());
      if (n > 0) *text += u',';
      *text += ComponentText(parts[n].valueType, piece);
      at += std::min(parts[n].length, size - at);
    }
  } catch (...) {
    text->clear();
    return false;
  }
  return true;
}

void CFieldBinding::AdaptValueToItem(IDatabaseContextFace* source, CTypedValue* value) const noexcept {
  // The value's own type is tested first, so the item is opened only for booleans.
  if (value->nLowType() != kTypeBoolean || !bIsTextValueType(nItemValueType(source))) return;
  int32_t truth = 0;
  value->nGetInt32(&truth);
  value->SetString(truth ? u"O" : u"N");
}


bool CFieldBinding::bItemIsNull(IDatabaseContextFace* source) const noexcept {
  CTypedValue state;
  bool read = false;
  bWithItem(*this, source, [&](IDatabaseItemFace* item) {
    read = item->pOperations->nReadProperty(item, &state, nNullElement(nIndex), kItemPropertyNull) != 0;
  });
  const uint32_t type = state.nLowType();
  int32_t number = 0;
  // A property of another type, such as a text, counts as not null even if it could be converted
  // to a number.
  return read && (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) && state.nGetInt32(&number) == 0 &&
         number != 0;
}

bool CFieldBinding::bMarkItemNull(IDatabaseContextFace* source) const noexcept {
  CTypedValue null;
  null.SetBoolean(1);
  bool written = false;
  bWithItem(*this, source, [&](IDatabaseItemFace* item) {
    // An unindexed binding marks element 1, the same one that bItemIsNull reads.
    written = item->pOperations->nWriteProperty(item, &null, nNullElement(nIndex), kItemPropertyNull) != 0;
  });
  return written;
}
