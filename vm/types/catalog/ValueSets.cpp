/*
 * Keeps the values of a set, the flattened list built from them and the combination objects handed
 * out for chosen options. Values are added first; the first lookup has each one sort itself into
 * own or other values and joins the two groups. Positions in that list are the bit numbers of a
 * combination, which is how option bits become names. The set is reference counted and deletes its
 * values with the last reference.
 */
#include "vm/types/catalog/ValueSets.h"

#include <cstring>

namespace {

class CTwoLists final : public IValueSetSorter {
 public:
  void Add(IValueSetValue* value, bool own) noexcept override {
    try {
      (own ? m_own : m_other).push_back(value);
    } catch (...) {
      // Add cannot report a failure itself, so bFlatten tests this flag after each value.
      m_bFailed = true;
    }
  }
  std::vector<IValueSetValue*> m_own;
  std::vector<IValueSetValue*> m_other;
  bool m_bFailed = false;
};

}  // namespace

int32_t CValueSet::Release() noexcept {
  // fetch_sub returns the count before the subtraction, hence the extra minus one.
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

bool CValueSet::bAddValue(IValueSetValue* value) noexcept {
  try {
    m_values.push_back(value);
    value->m_pOwner = this;
    // The list no longer covers all values, so the next lookup builds it again.
    m_bFlattened = false;
    m_flattened.clear();
    return true;
  } catch (...) {
    delete value;
    return false;
  }
}

bool CValueSet::bFlatten() noexcept {
  if (m_bFlattened.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(m_flattenLock);
  // Another thread may have built the list while this one waited for the lock.
  if (m_bFlattened.load(std::memory_order_relaxed)) return true;
  CTwoLists lists;
  for (IValueSetValue* value : m_values) {
    const int32_t answer = value->nSort(lists);
    if ((answer != 1 && answer != 2) || lists.m_bFailed) return false;
  }
  try {
    m_flattened = std::move(lists.m_own);
    m_nOwnCount = uint32_t(m_flattened.size());
    m_flattened.insert(m_flattened.end(), lists.m_other.begin(), lists.m_other.end());
  } catch (...) {
    m_flattened.clear();
    return false;
  }
  // The flag is stored last: a thread that sees it set also sees the complete list and own count.
  m_bFlattened.store(true, std::memory_order_release);
  return true;
}

bool CValueSet::bPositionOf(const IValueSetValue* value, uint32_t* position) noexcept {
  if (!bFlatten()) return false;
  for (uint32_t i = 0; i < m_flattened.size(); ++i)
    if (m_flattened[i] == value) return *position = i, true;
  return false;
}

const CValueSetCombination* CValueSet::pCombination(const SCombinationRecord& options) noexcept {
  for (const auto& held : m_combinations)
    if (std::memcmp(&held->Options(), &options, sizeof options) == 0) return held.get();
  try {
    // The vector may move its unique_ptrs when it grows, but the objects stay put, so pointers
    // handed out earlier remain valid.
    m_combinations.push_back(std::make_unique<CValueSetCombination>(this, options));
  } catch (...) {
    return nullptr;
  }
  return m_combinations.back().get();
}

bool CValueSet::bOwnsCombination(const CValueSetCombination* combination) const noexcept {
  for (const auto& held : m_combinations)
    if (held.get() == combination) return true;
  return false;
}

void CValueSet::Clear() noexcept {
  // The flattened list only borrows its pointers, some from other sets; just the values in
  // m_values are deleted.
  m_flattened.clear();
  m_nOwnCount = 0;
  m_bFlattened = false;
  for (IValueSetValue* value : m_values) delete value;
  m_values.clear();
  m_records.clear();
  m_combinations.clear();
}

bool CValueSetCombination::bEmpty() const noexcept {
  for (uint32_t word : m_options.words)
    if (word) return false;
  return true;
}

std::u16string CValueSet::ValueName(const IValueSetValue* pValue) {
  return pValue ? std::u16string(pValue->Name()) : std::u16string();
}

std::u16string CValueSet::CombinationNames(const CValueSetCombination* pCombination) {
  std::u16string names;
  CValueSet* pSet = pCombination ? pCombination->pSet() : nullptr;
  if (!pSet || !pSet->bFlatten()) return names;
  const std::vector<IValueSetValue*>& values = pSet->Flattened();
  // The bound of 128 bits keeps bHas inside the four words: position 35 is bit 3 of words[1].
  for (uint32_t i = 0; i < values.size() && i < sizeof(SCombinationRecord) * 8; ++i) {
    if (!pCombination->bHas(i)) continue;
    if (!names.empty()) names += u'+';
    names += values[i]->Name();
  }
  return names;
}
