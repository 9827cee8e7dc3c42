// Small questions the language asks about a file: whether an item is a
// composite key, the filter's text, whether a filter was set, the filter's
// key item and the current file's name; and the settings put back to
// their defaults.
#include "database/context/DatabaseContext.h"

#include "common/heapstrings/HeapString.h"
#include "database/context/ContextTextRoutines.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FilterBounds.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/SourceItem.h"

namespace {

// Runs the question under the call lock: any failure answers false.
template <class Question>
bool bQuietly(std::recursive_mutex& lock, Question&& question) noexcept {
  std::lock_guard<std::recursive_mutex> held(lock);
  try {
    return question();
  } catch (...) {
    return false;
  }
}

char16_t* pHeapCopy(const std::u16string& text) {
  char16_t* copy = nullptr;
  if (!text.empty()) HStrAssign(&copy, text.c_str());
  return copy;
}

}  // namespace

bool CDatabaseContext::bIsCompositeKeyItem(const std::u16string& file, const std::u16string& item, bool* out) {
  if (out) *out = false;
  return bQuietly(m_csCall, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(file, kNeedNoCheck, false, u""));
    const CItemDescription* description = source.pGetItemByNameOrNumber(item).pGetDescription();
    if (out) *out = description->bIsComposite();
    return true;
  });
}

bool CDatabaseContext::pszGetFilterText(const std::u16string& file, char16_t** out) {
  if (out) *out = nullptr;
  return bQuietly(m_csCall, [&] {
    const CDataSource* source = pGetOperationSource(file, kNeedNoCheck, false, u"");
    const std::shared_ptr<const CFilterBounds> filter = source->pGetFilterBounds();
    if (out && filter) *out = pHeapCopy(filter->condition);
    return true;
  });
}

bool CDatabaseContext::bTestFilterSet(const std::u16string& file, bool* out, bool clear) {
  if (out) *out = false;
  return bQuietly(m_csCall, [&] {
    const CDataSource* source = pGetOperationSource(file, kNeedNoCheck, false, u"");
    const bool set = m_filterSetMarks.count(source) != 0;
    if (clear) m_filterSetMarks.erase(source);
    if (out) *out = set;
    return true;
  });
}

char16_t* CDatabaseContext::pszGetFilterKeyItem(const std::u16string& file) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return reinterpret_cast<char16_t*>(nRunFramed(call, [&] {
    const CDataSource* source = pGetOperationSource(file, kNeedNoCheck, false, u"");
    const std::shared_ptr<const CFilterBounds> filter = source->pGetFilterBoundsInForce();
    return reinterpret_cast<uintptr_t>(filter ? pHeapCopy(filter->keyName) : nullptr);
  }));
}

char16_t* CDatabaseContext::pszGetCurrentSourceName() {
  return reinterpret_cast<char16_t*>(nRunFramed({}, [&] {
    const std::u16string name = pszGetCoreCurrentName(m_core);
    return reinterpret_cast<uintptr_t>(name.empty() ? nullptr : pHeapCopy(name));
  }));
}

void CDatabaseContext::ResetSettings() noexcept {
  std::lock_guard<std::recursive_mutex> held(m_csCall);
  m_variables.Reset();
  m_lastState = {};
  m_lastErrorNumber = 0;
  ClearKindStates();
  m_autoReindexLimit = 100000;
}
