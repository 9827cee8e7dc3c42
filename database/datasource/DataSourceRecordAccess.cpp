// What every kind of source answers alike to the record level, to link
// processing, and for the data-source entries whose answer does not depend
// on the kind's items or file.
#include <algorithm>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/CloneMap.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/settings/FileSettings.h"

namespace {

// Equals kBrowseAscending of FileDataSource.h and has to stay equal to it: bIsOrderServedByKey
// hands this number out here, and CFileDataSource overrides that method for the same callers.
constexpr int32_t kBrowseAscendingOrder = 1010;
constexpr uint32_t kItemMissing = 2;

}  // namespace

// The remaining count is worked out before ReleaseUse, so nothing of the object is read after the
// call that may end it. With three uses the answer is 2.
uint32_t CDataSource::Release() {
  const uint32_t left = nUses() - 1;
  ReleaseUse();
  return left;
}

const char16_t* CDataSource::pszGetSettingsName() const noexcept { return Settings().LogicalName().c_str(); }

const char16_t* CDataSource::pszGetPassword() const noexcept { return Settings().Password().c_str(); }

// Compares from cheap to costly: first whether each record has a value at all, then element by
// element the length and the bytes. The lengths are tested before memcmp, which therefore reads no
// further than both contents reach.
bool CDataSource::bItemValueDiffers(const CItemDescription& item, const CRecordBuffer& first,
                                    const CRecordBuffer& second) const {
  if (first.bHasValue(item) != second.bHasValue(item)) return true;
  // Each element over its significant bytes; memos are not compared.
  for (uint32_t element = 0; element < item.nDimension(); ++element) {
    uint32_t firstLength = 0, secondLength = 0;
    const uint8_t* a = pGetItemContent(item, first, element, &firstLength);
    const uint8_t* b = pGetItemContent(item, second, element, &secondLength);
    if (!a || !b) {
      // At least one pointer is null here, so unequal pointers mean that just one record has
      // content for the element. Two nulls count as equal and the next element is tried.
      if (a != b) return true;
      continue;
    }
    if (firstLength != secondLength || std::memcmp(a, b, firstLength) != 0) return true;
  }
  return false;
}

bool CDataSource::nLinkState(uint32_t kind) const { return m_core.IntegritySwitches().bIsKindOffEverywhere(kind); }

bool CDataSource::bIsLinkActive(const std::u16string& link, uint32_t kind, bool source) const {
  return m_core.IntegritySwitches().bIsCheckOn(link, kind, source);
}

CSourceItem* CDataSource::pGetItemValue(const std::u16string&) { return nullptr; }

CSourceItem* CDataSource::pGetItemValueQualified(const std::u16string&, const std::u16string&) { return nullptr; }

CSourceItem* CDataSource::pGetDefaultKeyItemValue() { return nullptr; }

// The answer is null either way; state tells the cases apart. It becomes 2 when the name is no
// item and keeps the caller's value when the item exists, so the caller has to set it beforehand.
CSourceItem* CDataSource::pGetSubItemValue(uint32_t* state, const std::u16string& name, const std::u16string&) {
  if (!pGetItemValue(name) && state) *state = kItemMissing;
  return nullptr;
}

// The map holds untyped pointers, so the cast back is right only for entries added as CDataSource
// pointers, as CopyBaseFrom and KeepSharedInCopy add them. A null copy asks only whether an entry
// exists.
bool CDataSource::bFindCopyInMap(CDataSource** copy, const CCloneMap& map) const {
  void* known = nullptr;
  if (!map.bFind(this, &known)) return false;
  if (copy) *copy = static_cast<CDataSource*>(known);
  return true;
}

void CDataSource::CopyBaseFrom(const CDataSource& other, CCloneMap& map) {
  // A derived copy may have entered the pair already; it is added only once, so that later
  // look-ups of the other source find this copy.
  if (!other.bFindCopyInMap(nullptr, map)) map.Add(&other, this);
  m_alias = other.m_alias;
  m_aliasFolded = other.m_aliasFolded;
  std::copy(std::begin(other.m_secondName), std::end(other.m_secondName), m_secondName);
  m_setting = other.m_setting;
  m_keepKey = other.m_keepKey;
  m_escapeCheck = other.m_escapeCheck;
  m_showsNullRow = other.m_showsNullRow;
  // Both sources share one bounds object. RecordFilterBoundValues puts a new object in place
  // instead of changing the old one, so a later filter on either source leaves the other's bounds
  // alone.
  m_pFilterBounds = other.m_pFilterBounds;
}

// Maps the source to itself, so that the copy goes on using this object. Null is no failure: the
// first call for a map answers null, and later ones answer the source entered then.
CDataSource* CDataSource::KeepSharedInCopy(CCloneMap& map) {
  CDataSource* known = nullptr;
  if (bFindCopyInMap(&known, map)) return known;
  map.Add(this, this);
  return nullptr;
}

CSourceItem* CDataSource::pGetItemValueAt(uint32_t) { return nullptr; }

int32_t CDataSource::nGetAvailableRowCount(bool* filling) {
  if (filling) *filling = false;
  return 0;
}

void CDataSource::ReservedClearOutputs(int32_t* first, int32_t* second) noexcept {
  if (first) *first = 0;
  if (second) *second = 0;
}

bool CDataSource::bIsItemBinary() const noexcept {
  const uint32_t kind = nGetPhysicalKind();
  return kind == 1 || kind == 18;
}

bool CDataSource::bGetItemValueOfRecordEx(const std::u16string&, int64_t, CTypedValue& out) {
  out.nSetFromBytes(nullptr, 0, kTypeBuffer);
  return false;
}

// The order is filled in even though the answer is false, so a caller that reads it regardless
// finds ascending.
bool CDataSource::bIsOrderServedByKey(const std::vector<std::u16string>&, int32_t* order) const {
  if (order) *order = kBrowseAscendingOrder;
  return false;
}
