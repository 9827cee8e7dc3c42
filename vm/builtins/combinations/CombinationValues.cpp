/*
 * Implements sets of members and the values that share them by reference count. A set keeps its
 * members sorted by address without duplicates and holds one reference to the owning type for each
 * member; lookups, inserts and containment rely on that order. Values copy a set only when they
 * must change one that others also hold. On top of this sit union, removal, comparison, moving a
 * value to another type, and conversion from and to typed values and text. Failures come back as
 * false or null, with details in the error object where one is given.
 */
#include "vm/builtins/combinations/CombinationValues.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/TextCompare.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/ValueExports.h"

namespace {

constexpr uint32_t kNameComparison = 3;     // case and accents ignored
constexpr uint16_t kNullMarker = 0x0100;
constexpr uint16_t kValueMarkers = 0x0100 | 0x0400;
constexpr int32_t kLastSuccessCode = 99;    // arithmetic results above fail
constexpr int32_t kCombinationUel = 0;

using MemberOrder = std::less<const CCombinationMember*>;

// The pointer is read from the raw data without counting a reference; the caller either shares it
// or takes over the one the typed value had.
CCombinationSet* pFromTyped(const CTypedValue& value) {
  CCombinationSet* pSet = nullptr;
  std::memcpy(&pSet, value.pData(), sizeof pSet);
  return pSet;
}

// The member already present is passed first, so error 1191 names it before the new one.
bool bCheckAgainst(const CCombinationSet& set, const CCombinationMember* pMember, const CCombinationType* pType,
                   CXError* pError) {
  for (const CCombinationMember* pPresent : set.Members())
    if (!bCompatible(*pType, *pPresent, *pMember, pError))
      return false;
  return true;
}

// The target type's member standing for the same description, or null.
const CCombinationMember* pCounterpart(const CCombinationType& type, const CCombinationMember* pMember) {
  // The first match in member order wins. Comparing roots finds members that reached both types
  // through links.
  for (const auto& pOwn : type.Members())
    if (pOwn->pRoot() == pMember->pRoot() || pOwn->pDescription() == pMember->pDescription())
      return pOwn.get();
  return nullptr;
}

}  // namespace

// ---- sets ----------------------------------------------------------------

int32_t CCombinationSet::Release() noexcept {
  // The count is worked out from the subtraction, as reading it again could see another thread's
  // change or a deleted set.
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0)
    delete this;
  return left;
}

// Gives back the one type reference that bInsert took for each member.
CCombinationSet::~CCombinationSet() {
  for (const CCombinationMember* pMember : m_members)
    pMember->pOwner()->Release();
}

bool CCombinationSet::bHas(const CCombinationMember* pMember) const noexcept {
  // MemberOrder is std::less, which orders pointers to unrelated objects consistently, where a
  // plain < need not.
  return std::binary_search(m_members.begin(), m_members.end(), pMember, MemberOrder());
}

bool CCombinationSet::bInsert(const CCombinationMember* pMember) noexcept {
  const auto at = std::lower_bound(m_members.begin(), m_members.end(), pMember, MemberOrder());
  // Already present counts as success, and no second type reference is taken.
  if (at != m_members.end() && *at == pMember)
    return true;
  try {
    m_members.insert(at, pMember);
  } catch (...) {
    return false;
  }
  // Taken only after the insert has worked, so that references and members stay equal in number.
  pMember->pOwner()->AddRef();
  return true;
}

void CCombinationSet::Remove(const CCombinationMember* pMember) noexcept {
  const auto at = std::lower_bound(m_members.begin(), m_members.end(), pMember, MemberOrder());
  if (at == m_members.end() || *at != pMember)
    return;
  // Taken out of the list before the release, as releasing the type may delete the type and this
  // member with it.
  m_members.erase(at);
  pMember->pOwner()->Release();
}

CCombinationSet* CCombinationSet::pCopy() const noexcept {
  auto* pCopy = new (std::nothrow) CCombinationSet();
  if (!pCopy)
    return nullptr;
  for (const CCombinationMember* pMember : m_members) {
    if (!pCopy->bInsert(pMember)) {
      // Releasing the partial copy also gives back the type references taken so far.
      pCopy->Release();
      return nullptr;
    }
  }
  return pCopy;
}

// A member already in the set is accepted without looking at the rules, and without a type no
// rules are checked at all.
bool bAddMember(CCombinationSet& set, const CCombinationMember* pMember, const CCombinationType* pType,
                CXError* pError) noexcept {
  if (set.bHas(pMember))
    return true;
  if (pType && !bCheckAgainst(set, pMember, pType, pError))
    return false;
  return set.bInsert(pMember);
}

// Not all or nothing: members added before a refusal stay in the set. Passing the same set twice
// is harmless to the loop, since each member is already there and nothing is inserted.
bool bAddAll(CCombinationSet& set, const CCombinationSet& other, const CCombinationType* pType,
             CXError* pError) noexcept {
  for (const CCombinationMember* pMember : other.Members())
    if (!bAddMember(set, pMember, pType, pError))
      return false;
  return true;
}

// ---- values --------------------------------------------------------------

CCombinationValue::CCombinationValue(const CCombinationValue& other) noexcept { Share(other.m_pSet); }

CCombinationValue& CCombinationValue::operator=(const CCombinationValue& other) noexcept {
  if (this != &other)
    Share(other.m_pSet);
  return *this;
}

void CCombinationValue::Reset() noexcept {
  CCombinationSet* pOld = m_pSet;
  m_pSet = nullptr;
  if (pOld)
    pOld->Release();
}

void CCombinationValue::Share(CCombinationSet* pSet) noexcept {
  // Counted before Attach releases the old set; sharing the set already held could otherwise drop
  // its count to zero and delete it.
  if (pSet)
    pSet->AddRef();
  Attach(pSet);
}

// Takes over the caller's reference without counting a new one; pDetach is the reverse.
void CCombinationValue::Attach(CCombinationSet* pSet) noexcept {
  CCombinationSet* pOld = m_pSet;
  m_pSet = pSet;
  if (pOld)
    pOld->Release();
}

CCombinationSet* CCombinationValue::pDetach() noexcept {
  CCombinationSet* pSet = m_pSet;
  m_pSet = nullptr;
  return pSet;
}

// Call before changing a value's set: a set with other holders is replaced by a copy with count 1,
// so their values do not change. Null when there is no memory.
CCombinationSet* CCombinationValue::pWritable() noexcept {
  if (!m_pSet)
    m_pSet = new (std::nothrow) CCombinationSet();
  else if (m_pSet->nRefs() > 1)
    Attach(m_pSet->pCopy());
  return m_pSet;
}

CCombinationType* pCombinationTypeOf(const CCombinationValue& value) noexcept {
  // A set may mix members of several types; the answer is then the owner of the member with the
  // lowest address, not of the first one declared.
  return value.bEmpty() ? nullptr : value.pSet()->Members().front()->pOwner();
}

// Reuses a set that has a single holder and makes a new one only when both are shared. With value
// {a} held twice and other {b} held once, b's set grows to {a, b} and moves to value, leaving
// other empty. So the caller must not count on other keeping its members.
bool bCombinationUnion(CCombinationValue& value, CCombinationValue& other, const CCombinationType* pType,
                       CXError* pError) noexcept {
  if (other.bEmpty())
    return true;
  if (value.bEmpty()) {
    value.Share(other.pSet());
    return true;
  }
  if (value.pSet()->nRefs() == 1)
    return bAddAll(*value.pSet(), *other.pSet(), pType, pError);
  if (other.pSet()->nRefs() == 1) {
    if (!bAddAll(*other.pSet(), *value.pSet(), pType, pError))
      return false;
    value.Attach(other.pDetach());
    return true;
  }
  CCombinationValue merged(new (std::nothrow) CCombinationSet());
  // The value's members are already together and go in unchecked; only those coming from other are
  // tested against the rules.
  if (!merged.pSet() || !bAddAll(*merged.pSet(), *value.pSet(), nullptr, pError) ||
      !bAddAll(*merged.pSet(), *other.pSet(), pType, pError))
    return false;
  value.Attach(merged.pDetach());
  return true;
}

void CombinationRemove(CCombinationValue& value, const CCombinationValue& other) noexcept {
  if (value.bEmpty() || other.bEmpty())
    return;
  // The extra reference also makes pWritable copy a shared set, so the list being walked is not
  // the one being erased from.
  const CCombinationValue keep(other);  // the other may share the value's set
  CCombinationSet* pSet = value.pWritable();
  if (!pSet)
    return;
  for (const CCombinationMember* pMember : keep.pSet()->Members())
    pSet->Remove(pMember);
}

// An empty value neither contains nor is contained, so an empty other answers false. Members are
// matched by address, so a linked member and its origin differ here, unlike in bCombinationEqual.
bool bCombinationContains(const CCombinationValue& value, const CCombinationValue& other) noexcept {
  if (value.bEmpty() || other.bEmpty())
    return false;
  const auto& mine = value.pSet()->Members();
  const auto& theirs = other.pSet()->Members();
  return std::includes(mine.begin(), mine.end(), theirs.begin(), theirs.end(), MemberOrder());
}

bool bCombinationEqual(const CCombinationValue& value, const CCombinationValue& other) noexcept {
  if (value.bEmpty() || other.bEmpty())
    return value.bEmpty() && other.bEmpty();
  const auto& mine = value.pSet()->Members();
  // Address order says nothing about matching descriptions, so each match is searched for in a
  // copy and struck out; one member cannot then match two.
  std::vector<const CCombinationMember*> theirs = other.pSet()->Members();
  if (mine.size() != theirs.size())
    return false;
  for (const CCombinationMember* pMember : mine) {
    const auto match = std::find_if(theirs.begin(), theirs.end(), [&](const CCombinationMember* pOther) {
      return pOther->pRoot()->pDescription() == pMember->pRoot()->pDescription();
    });
    if (match == theirs.end())
      return false;
    theirs.erase(match);
  }
  return true;
}

// Members the target type has no counterpart for are dropped without an error, while a pair its
// rules forbid fails and leaves the value as it was. Moving {x, z} to a type that links x but not
// z gives that type's own {x}.
bool bRetypeCombination(const CCombinationType& targetType, CCombinationValue& value, CXError* pError) noexcept {
  if (value.bEmpty())
    return true;
  CCombinationValue kept(new (std::nothrow) CCombinationSet());
  if (!kept.pSet())
    return false;
  bool changed = false;
  for (const CCombinationMember* pMember : value.pSet()->Members()) {
    const CCombinationMember* pKept = pMember->pOwner() == &targetType ? pMember : pCounterpart(targetType, pMember);
    // A dropped member has a null pKept, which differs from pMember and so counts as a change too.
    changed = changed || pKept != pMember;
    if (!pKept)
      continue;
    if (!bAddMember(*kept.pSet(), pKept, &targetType, pError))
      return false;
  }
  // Nothing replaced or dropped: the value keeps its set, still shared with its other holders.
  if (!changed)
    return true;
  if (kept.bEmpty())
    value.Reset();
  else
    value.Attach(kept.pDetach());
  return true;
}

bool bAssignCombination(CCombinationValue& target, const CCombinationType* pTargetType, const CTypedValue& source,
                        CXError* pError) noexcept {
  const uint8_t kind = source.nLowType();
  if (kind == kTypeInt32) {
    int32_t n = 0;
    source.nGetInt32(&n);
    // Zero stands for the empty combination; any other integer goes on to the conversion failure
    // below.
    if (n == 0) {
      target.Reset();
      return true;
    }
  } else if (kind == kTypeCombination) {
    // Retyping works on this local value, so neither the source nor, on failure, the target is
    // altered.
    CCombinationValue incoming;
    incoming.Share(pFromTyped(source));
    if (incoming.bEmpty()) {
      target.Reset();
      return true;
    }
    if (pTargetType && !bRetypeCombination(*pTargetType, incoming, pError))
      return false;
    target = incoming;
    return true;
  }
  ReportConversionFailure(pError, kind, kTypeCombination, kCombinationUel);
  return false;
}

bool bTakeCombination(CCombinationValue& target, CTypedValue& source, CXError* pError) noexcept {
  if (source.nLowType() != kTypeCombination) {
    ReportConversionFailure(pError, source.nLowType(), kTypeCombination, kCombinationUel);
    return false;
  }
  // The source's reference moves to the target uncounted, so the source pointer is zeroed next;
  // otherwise both would release the same reference.
  target.Attach(pFromTyped(source));
  std::memset(source.pData(), 0, sizeof(void*));
  return true;
}

// Answers the length in UTF-16 units: names A and B with the separator " + " give 5.
int32_t nCombinationToText(const CCombinationValue& value, std::u16string* pOut, std::u16string_view separator,
                           std::u16string_view emptyText) noexcept {
  pOut->clear();
  if (value.bEmpty()) {
    pOut->assign(emptyText);
    return int32_t(pOut->size());
  }
  const std::vector<std::u16string> names = CombinationMemberNames(value);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i)
      pOut->append(separator);
    pOut->append(names[i]);
  }
  return int32_t(pOut->size());
}

std::vector<std::u16string> CombinationMemberNames(const CCombinationValue& value) {
  std::vector<std::u16string> names;
  if (value.bEmpty())
    return names;
  for (const CCombinationMember* pMember : value.pSet()->Members())
    names.push_back(pMember->Name());
  // Members lie in address order, which can differ from run to run; sorting by name gives a steady
  // text.
  std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return nCompareText(a.c_str(), b.c_str(), kNameComparison) < 0;
  });
  return names;
}

// Null text or empty text gives an empty set, whereas a null result means failure. Pieces are not
// trimmed before the lookup.
CCombinationSet* pCombinationFromText(CCombinationType& type, const char16_t* pText, std::u16string_view separator,
                                      uint32_t nOptions, CXError* pError) noexcept {
  CCombinationValue built(new (std::nothrow) CCombinationSet());
  if (!built.pSet() || !pText || !*pText)
    return built.pDetach();
  const std::u16string_view text(pText);
  size_t start = 0;
  while (start <= text.size()) {
    // An empty separator would be found at every start without moving on, so the whole text is
    // then taken as one name.
    size_t end = separator.empty() ? std::u16string_view::npos : text.find(separator, start);
    if (end == std::u16string_view::npos)
      end = text.size();
    const std::u16string_view piece = text.substr(start, end - start);
    if (const CCombinationMember* pMember = pFindMemberByName(type, piece, false)) {
      if (!bAddMember(*built.pSet(), pMember, &type, pError))
        return nullptr;
    } else if (!(nOptions & kFromTextSkipUnknown)) {
      if (pError) {
        const std::u16string name(piece);
        pError->SetError(VmModuleInfo(), kErrCombinationMemberName, name.c_str(), type.Name().c_str());
      }
      return nullptr;
    }
    // For "A," with separator ",", start becomes 2, which equals the size, so the loop runs once
    // more with an empty piece. That piece is looked up like any name.
    start = end + separator.size();
    if (end == text.size())
      break;
  }
  return built.pDetach();
}

bool bCombinationFromText(CCombinationType& type, CCombinationValue& target, const char16_t* pText,
                          std::u16string_view separator, uint32_t nIgnored, CXError* pError) noexcept {
  // Unknown names are skipped, and what was read is added to the members the target already has.
  CCombinationValue read(pCombinationFromText(type, pText, separator, kFromTextSkipUnknown, pError));
  bCombinationUnion(target, read, &type, pError);
  return true;
}

// Adds up the associated values of the members, passing over those without one: members with 1, 2
// and 4 give 7. The first value is assigned and the rest are added to it in the set's address
// order.
void GetCombinationValue(const CCombinationValue& value, CTypedValue* pOut) noexcept {
  pOut->SetType(kTypeEmpty);
  bool bStarted = false;
  bool bNull = false;
  if (!value.bEmpty()) {
    for (const CCombinationMember* pMember : value.pSet()->Members()) {
      const CTypedValue& associated = pMember->pDescription()->associated;
      if (associated.nType() == kTypeEmpty)
        continue;
      bNull = bNull || (associated.nType() & kNullMarker);
      if (!bStarted) {
        pOut->Assign(associated);
        bStarted = true;
        continue;
      }
      alignas(8) uint8_t sum[kTypedValueDataSize] = {};
      uint16_t sumType = 0;
      const int32_t result = nAdditionEx(pOut->pData(), pOut->nLowType(), associated.pData(),
                                         associated.nLowType(), sum, &sumType, 0, nullptr);
      // An addition that fails leaves the running sum as it was, without that member's value.
      if (result <= kLastSuccessCode)
        pOut->AttachRaw(sumType, sum);
    }
  }
  // No member had a value, so the result is the wide text type without value markers.
  if (!bStarted) {
    pOut->SetType(kTypeOwnWideText);
    pOut->m_nType = uint16_t(pOut->m_nType & ~kValueMarkers);
    return;
  }
  // The markers copied with the first value must go; the null marker is then set if any of the
  // values had it, not just the first.
  pOut->ClearMarkerBits();
  if (bNull)
    pOut->SetMarkerBits(kNullMarker);
}

// Members A and B read "A + B", and an empty value reads "0", matching the zero that
// bAssignCombination accepts.
std::u16string CombinationDisplayText(const CCombinationValue& value) {
  std::u16string text;
  nCombinationToText(value, &text, u" + ", u"0");
  return text;
}

void SetBooleanValue(CStackEntry* pEntry, bool bFlag) noexcept { pEntry->SetBoolean(bFlag ? 1 : 0); }

void CombinationToTypedValue(const CCombinationValue& value, CTypedValue* pOut) noexcept {
  CCombinationSet* pSet = value.pSet();
  pOut->SetType(kTypeCombination);
  pOut->nSetRaw(&pSet);
}
