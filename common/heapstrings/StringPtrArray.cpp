#include "common/heapstrings/StringPtrArray.h"

#include <cstdlib>

#include "common/heapstrings/HeapString.h"
#include "common/text/WideText.h"

namespace {

const char16_t* pszTextOf(char16_t* const* holder) { return holder && *holder ? *holder : u""; }

int nAscending(const void* a, const void* b) {
  return nWideCompare(pszTextOf(*static_cast<char16_t** const*>(a)), pszTextOf(*static_cast<char16_t** const*>(b)));
}
int nAscendingNoCase(const void* a, const void* b) {
  return nWideCompareNoCase(pszTextOf(*static_cast<char16_t** const*>(a)),
                            pszTextOf(*static_cast<char16_t** const*>(b)));
}
int nDescending(const void* a, const void* b) { return nAscending(b, a); }

}  // namespace

CStringPtrArray::~CStringPtrArray() { RemoveAll(); }

char16_t** CStringPtrArray::pNewHolder(const char16_t* text, int32_t n) {
  auto** holder = static_cast<char16_t**>(malloc(sizeof(char16_t*)));
  if (!holder) return nullptr;
  *holder = nullptr;
  HStrAssignN(holder, text ? text : u"", n < 0 ? nWideLength(text) : n);
  return holder;
}

void CStringPtrArray::FreeHolder(char16_t** holder) {
  if (!holder) return;
  HStrFree(holder);
  free(holder);
}

void CStringPtrArray::AppendAll(const CStringPtrArray& other) {
  if (&other == this) return;
  for (uint32_t i = 0; i < other.nCount(); ++i) bAddHolder(other.GetAt(i));
}

bool CStringPtrArray::bAdd(const char16_t* text, uint32_t) {
  char16_t** holder = pNewHolder(text, -1);
  if (holder && CDynArray::bAdd(&holder)) return true;
  FreeHolder(holder);
  return false;
}

bool CStringPtrArray::bAddHolder(char16_t* const* holder, uint32_t extra) { return bAdd(pszTextOf(holder), extra); }

bool CStringPtrArray::bInsertAt(const char16_t* text, uint32_t index) {
  char16_t** holder = pNewHolder(text, -1);
  if (holder && CDynArray::bInsertAt(&holder, index)) return true;
  FreeHolder(holder);
  return false;
}

bool CStringPtrArray::bInsertHolderAt(char16_t* const* holder, uint32_t index) {
  return bInsertAt(pszTextOf(holder), index);
}

bool CStringPtrArray::bSetAt(const char16_t* text, uint32_t index) {
  if (index >= nCount()) return false;
  char16_t** holder = pNewHolder(text, -1);
  if (!holder) return false;
  *static_cast<char16_t***>(pAt(index)) = holder;
  return true;
}

bool CStringPtrArray::bSetHolderAt(char16_t* const* holder, uint32_t index) { return bSetAt(pszTextOf(holder), index); }

void CStringPtrArray::RemoveAt(uint32_t index) {
  if (index >= nCount()) return;
  FreeHolder(GetAt(index));
  CDynArray::RemoveAt(index, 1);
}

void CStringPtrArray::RemoveAll() {
  for (uint32_t i = 0; i < nCount(); ++i) FreeHolder(GetAt(i));
  m_count = 0;
}

char16_t** CStringPtrArray::GetAt(uint32_t index) const {
  return index < nCount() ? *static_cast<char16_t***>(pAt(index)) : nullptr;
}

const char16_t* CStringPtrArray::pszAt(uint32_t index) const { return pszTextOf(GetAt(index)); }

int32_t CStringPtrArray::nFind(const char16_t* text, bool exact, int32_t start) const {
  if (start < 0 || uint32_t(start) >= nCount()) return -1;
  if (!text) text = u"";
  for (uint32_t i = uint32_t(start); i < nCount(); ++i)
    if (exact ? nWideCompare(pszAt(i), text) == 0 : bHStrEqualNoCase(GetAt(i), text)) return int32_t(i);
  return -1;
}

void CStringPtrArray::Sort() { qsort(pData(), nCount(), sizeof(char16_t**), nAscending); }
void CStringPtrArray::SortNoCase() { qsort(pData(), nCount(), sizeof(char16_t**), nAscendingNoCase); }
void CStringPtrArray::SortDescending() { qsort(pData(), nCount(), sizeof(char16_t**), nDescending); }

bool CStringPtrArray::bJoin(char16_t** destination, const char16_t* separator) const {
  if (!nCount()) return true;
  int32_t separatorLength = nWideLength(separator);
  int64_t total = int64_t(separatorLength) * (nCount() - 1);
  for (uint32_t i = 0; i < nCount(); ++i) total += nWideLength(pszAt(i));
  if (total > INT32_MAX / 2 || !HStrReserve(destination, int32_t(total))) return false;
  char16_t* out = *destination;
  for (uint32_t i = 0; i < nCount(); ++i) {
    if (i)
      for (int32_t k = 0; k < separatorLength; ++k) *out++ = separator[k];
    for (const char16_t* text = pszAt(i); *text;) *out++ = *text++;
  }
  *out = 0;
  return true;
}

void CStringPtrArray::Split(const char16_t* text, const char16_t* separator) {
  char16_t* copy = nullptr;
  HStrAssign(&copy, text);
  SplitHolder(&copy, separator);
  HStrFree(&copy);
}

void CStringPtrArray::SplitHolder(char16_t* const* holder, const char16_t* separator) {
  RemoveAll();
  char16_t* token = nullptr;
  for (int32_t i = 0; bHStrExtractToken(holder, i, separator, &token); ++i) bAdd(pszTextOf(&token));
  HStrFree(&token);
}

void CStringPtrArray::AddRepeated(const char16_t* text, int32_t n) {
  for (int32_t i = 0; i < n; ++i) bAdd(text);
}

bool CStringPtrArray::bAddN(const char16_t* text, int32_t n) {
  char16_t** holder = pNewHolder(text, n < 0 ? 0 : n);
  if (holder && CDynArray::bAdd(&holder)) return true;
  FreeHolder(holder);
  return false;
}
