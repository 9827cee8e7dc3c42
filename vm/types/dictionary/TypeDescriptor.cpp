// Descriptor strings of component types, their description names, and the
// lookups of a type's special operations.
#include <algorithm>
#include <charconv>
#include <string>

#include "vm/types/dictionary/ComponentType.h"

namespace {

int32_t nReadNumber(std::u16string_view digits) {
  std::string narrow;
  for (char16_t unit : digits.substr(0, 8)) narrow.push_back(unit < 0x80 ? char(unit) : '?');
  int32_t value = 0;
  std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  return value;
}

bool bStartsWithVowel(std::u16string_view name) {
  return !name.empty() && std::u16string_view(u"AEIOUYaeiouy").find(name[0]) != std::u16string_view::npos;
}

}  // namespace

STypeDescriptor ParseTypeDescriptor(std::u16string_view text) {
  STypeDescriptor parsed;
  size_t first = text.find(u':');
  size_t second = first == text.npos ? text.npos : text.find(u':', first + 1);
  size_t third = second == text.npos ? text.npos : text.find(u':', second + 1);
  if (third == text.npos) {
    parsed.key = text;
    return parsed;
  }
  parsed.component = nReadNumber(text.substr(first + 1, second - first - 1));
  parsed.typeIndex = nReadNumber(text.substr(second + 1, third - second - 1));
  parsed.key = text.substr(0, third);
  return parsed;
}

std::u16string TypeKey(int32_t component, int32_t typeIndex) {
  char text[32];
  std::string key = "+:";
  auto put = [&](int32_t value, int width) {
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    key.append(size_t(std::max<ptrdiff_t>(0, width - (end - text))), '0').append(text, end);
  };
  put(component, 3);
  key += ':';
  put(typeIndex, 0);
  return std::u16string(key.begin(), key.end());
}

std::u16string TypeDescriptionName(int32_t column, std::u16string_view name, int32_t kind) {
  std::u16string text(name);
  switch (column) {
    case 0: {
      std::u16string head = kind == 2 ? u"Descriptions " : u"Description ";
      if (kind != 0) head += bStartsWithVowel(name) ? u"d'" : u"de ";
      return head + text;
    }
    case 1:
      return text + (kind == 2 ? u" Descriptions" : u" Description");
    case 2:
      return text + u"\u63CF\u8FF0";
    default:
      return text;
  }
}

CComponentOperationEntry* pFindOperationOfKind(const CComponentType& type, uint8_t kind) {
  for (const auto& entry : type.namedItems)
    if (entry->operationKind == kind) return entry.get();
  return nullptr;
}

CComponentOperationEntry* pFindOneIndexOperation(const CComponentType& type, bool preferFlagged) {
  CComponentOperationEntry* first = nullptr;
  for (const auto& entry : type.namedItems) {
    uint8_t kind = entry->operationKind;
    if (kind != 4 && kind != 8 && kind != 13 && kind != 14) continue;
    if (!preferFlagged) return entry.get();
    if (!first) first = entry.get();
    const auto* records = type.record ? reinterpret_cast<const SOperationMemberRecord*>(type.record->operations) : nullptr;
    if (records && uint32_t(entry->position) < type.record->operationCount &&
        (records[entry->position].bits2 & kOperationPreferred))
      return entry.get();
  }
  return first;
}

CComponentOperationEntry* pFindTwoIndexOperation(const CComponentType& type) {
  for (const auto& entry : type.namedItems)
    if (entry->operationKind == 5 || entry->operationKind == 9) return entry.get();
  return nullptr;
}
