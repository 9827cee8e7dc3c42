#include "vm/native/elementpaths/IndexList.h"

namespace {

constexpr char16_t kListOpen = u'[';
constexpr char16_t kListClose = u']';
constexpr char16_t kIndexSeparator = u',';
constexpr int64_t kLargestIndex = INT32_MAX;

bool bIsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

}  // namespace

int32_t ParseIndexList(SElementIndexList* pRecord, const char16_t* pszText) noexcept {
  pRecord->nCount = 0;
  if (!pszText || *pszText != kListOpen) return kNotAnIndexList;
  const char16_t* p = pszText + 1;
  for (;;) {
    if (pRecord->nCount == kMaxListIndexes) return kNotAnIndexList;
    int64_t nIndex = 0;
    for (; bIsDigit(*p); ++p) {
      nIndex = nIndex * 10 + (*p - u'0');
      if (nIndex > kLargestIndex) return kNotAnIndexList;
    }
    pRecord->anIndexes[pRecord->nCount++] = int32_t(nIndex);
    if (*p == kListClose) return int32_t(p + 1 - pszText);
    if (*p != kIndexSeparator) return kNotAnIndexList;
    ++p;
  }
}
