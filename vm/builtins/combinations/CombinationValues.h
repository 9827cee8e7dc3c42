#pragma once
// Combination sets and values. A set holds member references in one fixed
// order of member identity, each holding a reference on the member's type;
// values share sets (copy on write). None and a set without members are
// both the empty combination.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"
#include "vm/builtins/combinations/CombinationTypes.h"

struct CStackEntry;

class CCombinationSet final : public IValueInterface {
 public:
  // Count 1.
  CCombinationSet() noexcept = default;
  CCombinationSet(const CCombinationSet&) = delete;
  CCombinationSet& operator=(const CCombinationSet&) = delete;
  int32_t AddRef() noexcept override { return m_nRefs.fetch_add(1, std::memory_order_acq_rel) + 1; }
  int32_t Release() noexcept override;
  int32_t nRefs() const noexcept { return m_nRefs.load(std::memory_order_acquire); }

  const std::vector<const CCombinationMember*>& Members() const noexcept { return m_members; }
  bool bHas(const CCombinationMember* pMember) const noexcept;
  // Inserts at its place (nothing when present) / removes; the set must not
  // be shared.
  bool bInsert(const CCombinationMember* pMember) noexcept;
  void Remove(const CCombinationMember* pMember) noexcept;
  // A new unshared set holding the same members (null without memory).
  CCombinationSet* pCopy() const noexcept;

 private:
  ~CCombinationSet();
  std::atomic<int32_t> m_nRefs{1};
  std::vector<const CCombinationMember*> m_members;
};

// Adds a member; with a type, it is first checked against the members
// present (error 1191).
bool bAddMember(CCombinationSet& set, const CCombinationMember* pMember, const CCombinationType* pType,
                CXError* pError) noexcept;
// Adds every member of the other set in its order; stops at a failure.
bool bAddAll(CCombinationSet& set, const CCombinationSet& other, const CCombinationType* pType,
             CXError* pError) noexcept;

class CCombinationValue {
 public:
  CCombinationValue() noexcept = default;
  // Takes over one reference on the set.
  explicit CCombinationValue(CCombinationSet* pSet) noexcept : m_pSet(pSet) {}
  CCombinationValue(const CCombinationValue& other) noexcept;
  CCombinationValue& operator=(const CCombinationValue& other) noexcept;
  ~CCombinationValue() { Reset(); }

  CCombinationSet* pSet() const noexcept { return m_pSet; }
  bool bEmpty() const noexcept { return !m_pSet || m_pSet->Members().empty(); }
  size_t nCount() const noexcept { return m_pSet ? m_pSet->Members().size() : 0; }
  void Reset() noexcept;
  // Shares the set (one more reference).
  void Share(CCombinationSet* pSet) noexcept;
  // Takes over one reference on the set.
  void Attach(CCombinationSet* pSet) noexcept;
  // Leaves the value without set and answers it (the reference goes along).
  CCombinationSet* pDetach() noexcept;
  // The set, made private first when shared (null without memory).
  CCombinationSet* pWritable() noexcept;

 private:
  CCombinationSet* m_pSet = nullptr;
};

// The type whose rules a union into the value checks: its first member's
// owner; null for the empty value.
CCombinationType* pCombinationTypeOf(const CCombinationValue& value) noexcept;
bool bCombinationUnion(CCombinationValue& value, CCombinationValue& other, const CCombinationType* pType,
                       CXError* pError) noexcept;
void CombinationRemove(CCombinationValue& value, const CCombinationValue& other) noexcept;
bool bCombinationContains(const CCombinationValue& value, const CCombinationValue& other) noexcept;
bool bCombinationEqual(const CCombinationValue& value, const CCombinationValue& other) noexcept;
// Assignment from any typed value: the integer 0 empties, a combination is
// retyped to the target type (when given) and shared; anything else is a
// conversion failure.
bool bAssignCombination(CCombinationValue& target, const CCombinationType* pTargetType, const CTypedValue& source,
                        CXError* pError) noexcept;
// Moves the set out of a combination source (left empty).
bool bTakeCombination(CCombinationValue& target, CTypedValue& source, CXError* pError) noexcept;
// Makes the value hold members of the target type only.
bool bRetypeCombination(const CCombinationType& targetType, CCombinationValue& value, CXError* pError) noexcept;
// The member names sorted (case and accents ignored) and joined; the empty
// combination gives the text for it. Answers the length.
int32_t nCombinationToText(const CCombinationValue& value, std::u16string* pOut, std::u16string_view separator,
                           std::u16string_view emptyText) noexcept;
// Options of the reading from text.
constexpr uint32_t kFromTextSkipUnknown = 0x1;
// The member names sorted (case and accents ignored).
std::vector<std::u16string> CombinationMemberNames(const CCombinationValue& value);
// A new set from a text cut at each separator (pieces are not trimmed);
// null on failure.
CCombinationSet* pCombinationFromText(CCombinationType& type, const char16_t* pText, std::u16string_view separator,
                                      uint32_t nOptions, CXError* pError) noexcept;
// pCombinationFromText with unknown names passed over, added to the value.
bool bCombinationFromText(CCombinationType& type, CCombinationValue& target, const char16_t* pText,
                          std::u16string_view separator, uint32_t nIgnored, CXError* pError) noexcept;
// The sum of the members' associated values (an empty Unicode string when
// none has one).
void GetCombinationValue(const CCombinationValue& value, CTypedValue* pOut) noexcept;
// The display text of a value: " + " between names, "0" when empty.
std::u16string CombinationDisplayText(const CCombinationValue& value);
// Makes the entry the boolean true or false.
void SetBooleanValue(CStackEntry* pEntry, bool bFlag) noexcept;
// A typed value of type 136 sharing the value's set.
void CombinationToTypedValue(const CCombinationValue& value, CTypedValue* pOut) noexcept;
