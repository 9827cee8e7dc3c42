/*
 * Holds the value bounds of an index scan and passes them to the table's index search.
 * AddComponent keeps one counted range per condition, and its calls must follow the order of the
 * key, because components and key columns are matched by position. BuildCompositeBounds folds the
 * components into the object's own low and high, the bounds that ApplyToIndex sets on the search.
 * bIndexGivesOrder reads the components themselves.
 */
#include "sql/plan/SqlKeyRange.h"

#include <algorithm>
#include <utility>

#include "common/values/TypeCodes.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlOperators.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

std::unique_ptr<CTypedValue> CopyOf(const CTypedValue* value) {
  return value ? std::make_unique<CTypedValue>(*value) : nullptr;
}

// The value of an index condition's bound: the one it keeps, or the one it has now.
const CTypedValue* BoundValue(CSqlQueryNode* node, bool bCached) {
  if (!node) return nullptr;
  return bCached ? node->GetValue() : node->GetValue(0, 0);
}

// A missing value equals nothing, not even another missing one, and a failed comparison counts as
// unequal, so an open range is not taken for a single value.
bool bSameValue(const CTypedValue* a, const CTypedValue* b) noexcept {
  bool equal = false;
  return a && b && nSqlEqual(*a, *b, &equal) < kResultFirstFailure && equal;
}

// A part of a composite key: a null value is an empty text in the type of
// the bound it stands beside.
CTypedValue KeyPart(const CTypedValue& value, uint16_t type) {
  CTypedValue part(value);
  if (!part.bIsNull()) return part;
  part.SetString(u"");
  part.nConvert(type, 0, nullptr);
  return part;
}

}  // namespace

int32_t CSqlKeyRange::Release() noexcept {
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// Keeps its own copy. A null pointer leaves the side open, which differs from a value that is
// itself null: that one is a bound, and KeyPart turns it into an empty text.
void CSqlKeyRange::SetLow(const CTypedValue* value, bool bInclusive) {
  m_low = CopyOf(value);
  m_lowInclusive = bInclusive;
}

void CSqlKeyRange::SetHigh(const CTypedValue* value, bool bInclusive) {
  m_high = CopyOf(value);
  m_highInclusive = bInclusive;
}

void CSqlKeyRange::Reset() noexcept {
  m_low.reset();
  m_high.reset();
  m_lowInclusive = m_highInclusive = m_set = false;
}

void CSqlKeyRange::CopyFrom(const CSqlKeyRange& source, CSqlCopyMap& map) {
  map.Register(&source, this);
  m_low = CopyOf(source.m_low.get());
  m_high = CopyOf(source.m_high.get());
  m_lowInclusive = source.m_lowInclusive;
  m_highInclusive = source.m_highInclusive;
  m_set = source.m_set;
}

CSqlKeyRange* CSqlKeyRange::pDuplicate(CSqlCopyMap& map) const {
  auto* copy = static_cast<CSqlKeyRange*>(map.pFind(this));
  if (!copy) {
    // Until release the new copy belongs to the unique_ptr, which frees it when CopyInto throws. A
    // copy found in the map only gets one more reference, so ranges shared in the source stay
    // shared.
    std::unique_ptr<CSqlKeyRange> made(pNewEmpty());
    CopyInto(*made, map);
    copy = made.release();
  }
  copy->AddRef();
  return copy;
}

void CSqlIndexRange::AddComponent(const SqlIndexCondition& condition) {
  auto* range = new CSqlKeyRange();
  range->AddRef();
  // The range enters the list before its bounds are read, so that ClearComponents can still
  // release it if reading them throws.
  m_components.push_back({condition.ColumnName, range, condition.pHigh && condition.pHigh->HasMaxValueSuffix()});
  // Only kOpGreater makes the low bound exclusive: x > 5 leaves 5 out, x >= 5 keeps it in. The
  // high side does the same with kOpLess.
  range->SetLow(BoundValue(condition.pLow, condition.nCacheFlags & SqlIndexCondition::kLowCached),
                condition.nLowOperator != kOpGreater);
  range->SetHigh(BoundValue(condition.pHigh, condition.nCacheFlags & SqlIndexCondition::kHighCached),
                 condition.nHighOperator != kOpLess);
  range->MarkSet();
}

void CSqlIndexRange::ClearComponents() noexcept {
  for (Component& component : m_components) component.pRange->Release();
  m_components.clear();
}

bool CSqlIndexRange::bIndexGivesOrder(const ISqlTableDescription& table, const std::vector<OrderEntry>& order) const {
  const SqlKeyDescription* key = table.pGetKeyById(nKeyId);
  if (!key || order.empty()) return false;
  size_t wanted = 0;
  // Stays -1 until the first match, then is 1 when the key runs in the wanted direction and 0 when
  // it runs against it. Matched columns must agree: key (a, b descending) serves the order a
  // descending, b with 0 both times, but the order a, b gives 1 and then 0.
  int32_t sense = -1;
  for (size_t i = 0; i < key->Components.size(); ++i) {
    const OrderEntry& entry = order[wanted];
    if (entry.nKind == 1 || entry.nKind == 2) return false;
    const SqlKeyDescription::Component& column = key->Components[i];
    const int32_t columnSense = ((column.nFlags & kItemDescending) != 0) == entry.bDescending ? 1 : 0;
    if (bSameSqlName(column.Name, entry.Column) && (sense < 0 || sense == columnSense)) {
      sense = columnSense;
      if (++wanted == order.size()) return true;
      continue;
    }
    // A column the order does not name must be fixed to one value by the range.
    if (i >= m_components.size()) return false;
    const Component& fixed = m_components[i];
    // With key (a, b), a range of a from 5 to 5 and an order by b, a passes here and b then
    // matches. A prefix bound can cover many values, so it does not fix the column.
    if (fixed.bPrefixHigh || !bSameValue(fixed.pRange->pGetLow(), fixed.pRange->pGetHigh())) return false;
  }
  return false;
}

void CSqlIndexRange::BuildCompositeBounds(ISqlTableDescription& table) {
  const SqlKeyDescription* key = table.pGetKeyById(nKeyId);
  struct End {
    const CTypedValue* pValue;
    bool bInclusive;
  };
  std::vector<End> lows, highs;
  std::vector<uint16_t> types;
  for (size_t i = 0; i < m_components.size(); ++i) {
    const CSqlKeyRange& range = *m_components[i].pRange;
    const bool bDescending = key && i < key->Components.size() && (key->Components[i].nFlags & kItemDescending);
    End low{range.pGetLow(), range.bIsLowInclusive()};
    End high{range.pGetHigh(), range.bIsHighInclusive()};
    if (bDescending) std::swap(low, high);
    lows.push_back(low);
    highs.push_back(high);
    types.push_back(range.pGetLow() ? LowType(range.pGetLow()->nType()) : kTypeEmpty);
  }
  const auto leading = [](const std::vector<End>& ends) {
    return static_cast<int32_t>(std::find_if(ends.begin(), ends.end(), [](const End& e) { return !e.pValue; }) -
                                ends.begin());
  };
  // The composite key uses components up to the first open one: lows of 5, none, 3 give k = 1, and
  // the 3 is not used. The high side is counted on its own, so k and j can differ.
  const int32_t k = leading(lows);
  const int32_t j = leading(highs);
  // Each key takes its own end of every leading component.
  const auto build = [&](const std::vector<End>& ends, int32_t count, CTypedValue& out) {
    std::vector<CTypedValue> parts;
    for (int32_t i = 0; i < count; ++i) {
      const uint16_t type = types[i] != kTypeEmpty ? types[i] : LowType(ends[i].pValue->nType());
      parts.push_back(KeyPart(*ends[i].pValue, type));
    }
    table.BuildCompositeKey(nKeyId, parts.data(), count, out);
  };
  CTypedValue low, high;
  if (k > 0) build(lows, k, low);
  if (j > 0) build(highs, j, high);
  Reset();
  // The last part used decides whether the key is inclusive: a >= 5 with b > 1, both ascending,
  // gives the exclusive low (5, 1). With no part the side is open and marked inclusive.
  SetLow(k > 0 ? &low : nullptr, k == 0 || lows[k - 1].bInclusive);
  SetHigh(j > 0 ? &high : nullptr, j == 0 || highs[j - 1].bInclusive);
  MarkSet();
}

void CSqlIndexRange::ApplyToIndex(ISqlTableDescription& table) {
  ISqlIndexSearch* search = table.pGetSearch(nKeyId);
  if (!search) return;
  const SqlKeyDescription* key = table.pGetKeyById(nKeyId);
  const bool bDescending = key && !key->Components.empty() && (key->Components[0].nFlags & kItemDescending);
  const CTypedValue* low = bDescending ? pGetHigh() : pGetLow();
  const CTypedValue* high = bDescending ? pGetLow() : pGetHigh();
  if (low) search->SetBound(ISqlIndexSearch::kLowBound, *low);
  if (!high) return;
  if (m_components.empty() || !m_components.back().bPrefixHigh) {
    search->SetBound(ISqlIndexSearch::kHighBound, *high);
    return;
  }
  // Every key that starts with the bytes of the bound.
  CTypedValue bound(*high);
  bound.ClearMarkerBits();
  const void* bytes = nullptr;
  uint32_t size = 0;
  CTypedValue prefix;
  if (bound.nGetContentSize(&size) < kResultFirstFailure && bound.nGetContentPtr(&bytes) < kResultFirstFailure)
    prefix.nSetFromBytes(bytes, size, kTypeBuffer);
  search->SetBound(ISqlIndexSearch::kPrefixBound, prefix);
}

void CSqlIndexRange::CopyIndexRange(const CSqlIndexRange& source, CSqlCopyMap& map) {
  CopyFrom(source, map);
  pszIndex = source.pszIndex;
  nKeyId = source.nKeyId;
  nPlanA = source.nPlanA;
  nPlanB = source.nPlanB;
  nPlanC = source.nPlanC;
  // Ranges held from before are released first. pDuplicate already returns a counted reference, so
  // none is added for the new ones.
  ClearComponents();
  for (const Component& component : source.m_components)
    m_components.push_back({component.ColumnName, component.pRange->pDuplicate(map), component.bPrefixHigh});
}

}  // namespace sql
