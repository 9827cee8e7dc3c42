#include "database/records/KeyComparison.h"

#include <cstring>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"

namespace {

int Sign(int value) noexcept { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// One key part: its collation when it is a collated text, else bytes;
// negated when descending.
int ComparePart(const CItemDescription& item, const uint8_t* a, const uint8_t* b, uint32_t length, bool descending) {
  int order = 0;
  if (item.bIsCollatedText()) {
    const KeyCollator collate = item.pGetCollation();
    if (!collate) throw _CXErrorModule7(u"##InternalError##", kErrNoCollation);
    order = Sign(collate(a, b, length));
  } else {
    order = length ? Sign(std::memcmp(a, b, length)) : 0;
  }
  return descending ? -order : order;
}

bool bSameName(const std::u16string& a, const std::u16string& b) { return FoldedName(a) == FoldedName(b); }

}  // namespace

int nCompareKeyValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b) {
  if (!item.bIsComposite()) {
    // A collated text key is ordered by its collation, and reversed when
    // descending; other keys compare their bytes as they stand.
    const bool descending = item.bIsCollatedText() && (item.nKeyWord() & kKeyDescending);
    return ComparePart(item, a, b, item.nGetKeySize(), descending);
  }
  uint32_t at = 0;
  for (const SKeyComponent& part : item.Components()) {
    if (!part.item) continue;
    const bool descending = part.item->bIsCollatedText() && (part.flags & kKeyDescending);
    const int order = ComparePart(*part.item, a + at, b + at, part.length, descending);
    if (order != 0) return order;
    at += part.length;
  }
  return 0;
}

bool bCompareKeyValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b, int* order) noexcept {
  try {
    *order = nCompareKeyValues(item, a, b);
    return true;
  } catch (const _CXErrorModule7&) {
    return false;
  }
}

const SItemLink* pFindLink(const CItemDescription& item, const std::u16string& fileName,
                           const std::u16string& itemName, uint32_t* where) {
  const auto& links = item.Links();
  const int32_t current = item.nCurrentLink();
  if (current >= 0 && size_t(current) < links.size() && bSameName(links[size_t(current)].firstFile, fileName) &&
      bSameName(links[size_t(current)].firstItem, itemName)) {
    *where = kLinkFoundCurrent;
    return &links[size_t(current)];
  }
  for (const SItemLink& link : links)
    if (bSameName(link.secondFile, fileName) && bSameName(link.secondItem, itemName)) {
      *where = kLinkFoundSecond;
      return &link;
    }
  *where = kLinkNotFound;
  return nullptr;
}
