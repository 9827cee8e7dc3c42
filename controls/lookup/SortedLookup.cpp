#include "controls/lookup/SortedLookup.h"

#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/objectmodel/component/ControlsModule.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/values/ValueArithmetic.h"

namespace {

// Equality and order through the machine. A comparison the machine cannot
// make (a null value, values of kinds it does not compare) never counts
// as equal: such values are ordered by their type, then by their text, so
// that the order stays a total one.
int32_t nOrderValues(const CTypedValue& a, const CTypedValue& b) noexcept {
  int32_t equal = 0, greater = 0;
  if (nValuesEqual(a, b, &equal, 0) < kResultFirstFailure) {
    if (equal) return 0;
    if (nValuesGreater(a, b, &greater, 0) < kResultFirstFailure) return greater ? 1 : -1;
  }
  if (a.nType() != b.nType()) return a.nType() < b.nType() ? -1 : 1;
  CRefString first, second;
  a.nGetRefString(&first);
  b.nGetRefString(&second);
  const int compared = CRefString::nCompare(first, second);
  return compared < 0 ? -1 : (compared > 0 ? 1 : 0);
}

}  // namespace

CSortedLookup::~CSortedLookup() {
  if (source_) source_->Release();
}

bool CSortedLookup::bOpen(CXError* error) noexcept {
  if (!source_) {
    void* given = field_ ? field_->pGetDefaultDataSource() : nullptr;
    IDatabaseContextFace* context = given ? static_cast<IDatabaseContextFace*>(given) : pApplicationDatabaseContext();
    if (context) source_ = CContextListSource::pNew(context);
    if (!source_) return ReportNotFound(nullptr, name_, error), false;
  }
  if (source_->bOpenFile(name_.c_str())) return true;
  ReportNotFound(source_->pContext(), name_, error);
  return false;
}

bool CSortedLookup::bItemsReadable(CXError* error) noexcept {
  for (const std::u16string* item : {&firstItem_, &secondItem_}) {
    if (item == &secondItem_ && item->empty()) continue;
    if (source_->bHasItem(name_.c_str(), item->c_str())) continue;
    ReportNotFound(source_->pContext(), *item, error);
    return false;
  }
  return true;
}

// The context's own error, if it has one, follows the library's message
// that names the data file or item.
void CSortedLookup::ReportNotFound(IDatabaseContextFace* context, const std::u16string& name,
                                   CXError* error) const noexcept {
  if (!error) return;
  CopyContextError(context, error);
  error->PrependResourceError(ControlsModuleInfo(), kMessageNotFound, name.c_str());
  error->nCode = int32_t(kMessageNotFound);
  if (!error->bIsError()) error->nLevel = kErrorLevelError;
}

bool CSortedLookup::bReadEntry(Entry* entry, CXError* error) noexcept {
  const bool read = source_->bReadItem(name_.c_str(), firstItem_.c_str(), &entry->First) &&
                    (secondItem_.empty() || source_->bReadItem(name_.c_str(), secondItem_.c_str(), &entry->Second));
  if (!read) CopyContextError(source_->pContext(), error);
  entry->llRecord = source_->llCurrentRecord(name_.c_str());
  return read;
}

bool CSortedLookup::bBuild(const std::u16string& source, const std::u16string& firstItem,
                           const std::u16string& secondItem, CXError* error) noexcept {
  name_ = source, firstItem_ = firstItem, secondItem_ = secondItem;
  entries_.clear();
  nFoundIndex = -1;
  if (!bOpen(error) || !bItemsReadable(error)) return false;
  for (bool more = source_->bReadFirst(name_.c_str(), u"", 0); more; more = source_->bReadNext(name_.c_str(), u"", 0)) {
    std::unique_ptr<Entry> entry(new (std::nothrow) Entry);
    if (!entry) return false;
    entry->nReading = int32_t(entries_.size());
    if (!bReadEntry(entry.get(), error)) return false;
    entries_.push_back(std::move(entry));
  }
  Sort();
  return true;
}

int32_t CSortedLookup::nCompareEntries(const Entry& p, const Entry& q) noexcept {
  if (const int32_t first = nOrderValues(p.First, q.First)) return first;
  if (p.nReading == kProbe || q.nReading == kProbe) return 0;
  if (const int32_t second = nOrderValues(p.Second, q.Second)) return second;
  return q.nReading < p.nReading ? 1 : (q.nReading > p.nReading ? -1 : 0);
}

// A stable merge sort: it stays within the array whatever the comparisons
// answer.
void CSortedLookup::Sort() noexcept {
  std::stable_sort(entries_.begin(), entries_.end(), [this](const auto& p, const auto& q) {
    return nCompareEntries(*p, *q) < 0;
  });
}

bool CSortedLookup::bEntryMatches(int32_t index) noexcept {
  if (index < 0 || size_t(index) >= entries_.size()) return false;
  if (SearchValue.bIsEmpty()) return true;
  int32_t equal = 0;
  return nValuesEqual(entries_[size_t(index)]->First, SearchValue, &equal, 0) < kResultFirstFailure && equal;
}

bool CSortedLookup::bFind() noexcept {
  nFoundIndex = -1;
  if (entries_.empty()) return false;
  if (SearchValue.bIsEmpty()) return nFoundIndex = 0, true;
  Entry probe;
  probe.nReading = kProbe;
  probe.First = SearchValue;
  CTypedValue converted(SearchValue);
  if (converted.nConvert(entries_.front()->First.nType(), 0, nullptr) < kResultFirstFailure) probe.First = converted;
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), probe, [this](const auto& entry, const Entry& p) {
    return nCompareEntries(*entry, p) < 0;
  });
  if (at == entries_.end() || nCompareEntries(**at, probe) != 0) return false;
  int32_t index = int32_t(at - entries_.begin());
  while (bEntryMatches(index - 1)) --index;
  nFoundIndex = index;
  return true;
}

bool CSortedLookup::bReadFound(CTypedValue* out, const std::u16string& item, CXError* error) noexcept {
  if (nFoundIndex < 0 || size_t(nFoundIndex) >= entries_.size() || !bOpen(error)) return false;
  const Entry& found = *entries_[size_t(nFoundIndex)];
  if (source_->bReadRecordNumber(name_.c_str(), found.llRecord) &&
      source_->bReadItem(name_.c_str(), item.c_str(), out))
    return true;
  CopyContextError(source_->pContext(), error);
  return false;
}
