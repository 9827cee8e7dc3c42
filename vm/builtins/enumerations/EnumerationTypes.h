#pragma once
// Enumeration types of the language: a closed list of named members, each
// with an optional associated value. An enumeration may extend others (it
// then holds copies of their members) and may admit the empty value (no
// member, written as the integer 0). A value of such a type (135, 391 with
// the null flag) points to a member.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"

class CXError;
struct CStackEntry;
class CEnumeration;

// Errors of the enumerations.
enum : uint32_t {
  kErrEnumerationNotFound = 1186,  // enumeration name
  kErrEnumMemberNotFound = 1187,   // member name, enumeration name
  kErrNoAssociatedValue = 1190,    // member name, enumeration name
};
// Reasons given with the conversion failures of enumeration values.
enum : int32_t {
  kEnumReasonOtherEnumeration = 108,
  kEnumReasonNotEnumeration = 109,
};
// The base member index of an own member's definition.
constexpr int32_t kOwnMemberDefinition = -1;
// The position of an unresolved member.
constexpr int32_t kUnresolvedPosition = -1;

// A member definition as compiled code carries it. Its address is its
// identity: members made from one definition are the same member.
struct SEnumMemberDef {
  std::u16string name;
  int32_t nValueA = 0;
  int32_t nValueB = 0;
  CTypedValue associated;  // empty type: no associated value
  int32_t nBaseEnumeration = 0;
  int32_t nBaseMember = kOwnMemberDefinition;

  bool bHasAssociatedValue() const noexcept { return associated.nType() != 0; }
};

// One member of an enumeration.
class CEnumMember {
 public:
  CEnumMember(CEnumeration* pOwner, int32_t nPosition, std::u16string name, const SEnumMemberDef* pDefinition,
              const CEnumMember* pCopied) noexcept
      : m_pOwner(pOwner), m_nPosition(nPosition), m_name(std::move(name)), m_pDefinition(pDefinition),
        m_pCopied(pCopied) {}
  virtual ~CEnumMember() = default;

  // The member itself, or null (error 1187) for a member whose name an
  // imported enumeration no longer declares.
  virtual const CEnumMember* pValidate(CXError* pError) const noexcept;

  CEnumeration* pOwner() const noexcept { return m_pOwner; }
  int32_t nPosition() const noexcept { return m_nPosition; }
  const std::u16string& Name() const noexcept { return m_name; }
  const SEnumMemberDef* pDefinition() const noexcept { return m_pDefinition; }
  const CEnumMember* pCopied() const noexcept { return m_pCopied; }
  // The definition this member stands for, through the members it copies.
  const SEnumMemberDef* pIdentity() const noexcept;

 private:
  CEnumeration* m_pOwner;
  int32_t m_nPosition;
  std::u16string m_name;
  const SEnumMemberDef* m_pDefinition;
  const CEnumMember* m_pCopied;
};

// Finds the enumerations of a module by their index (base enumerations of
// member definitions).
class IEnumerationSource {
 public:
  virtual CEnumeration* pEnumerationAt(int32_t nIndex) noexcept = 0;

 protected:
  ~IEnumerationSource() = default;
};

class CEnumeration {
 public:
  CEnumeration(std::u16string name, int32_t nModuleIndex, bool bAdmitsEmpty) noexcept
      : m_name(std::move(name)), m_nModuleIndex(nModuleIndex), m_bAdmitsEmpty(bAdmitsEmpty) {}
  CEnumeration(const CEnumeration&) = delete;
  CEnumeration& operator=(const CEnumeration&) = delete;

  const std::u16string& Name() const noexcept { return m_name; }
  int32_t nModuleIndex() const noexcept { return m_nModuleIndex; }
  bool bAdmitsEmpty() const noexcept { return m_bAdmitsEmpty; }
  // The member table: own members in declaration order, then inherited ones.
  int32_t nCount() const noexcept { return int32_t(m_own.size() + m_inherited.size()); }
  const CEnumMember* pMemberAt(int32_t nIndex) const noexcept;
  const std::vector<std::unique_ptr<CEnumMember>>& OwnMembers() const noexcept { return m_own; }
  const std::vector<std::unique_ptr<CEnumMember>>& InheritedMembers() const noexcept { return m_inherited; }
  // The member made from the definition (itself or a copy), or null.
  const CEnumMember* pMemberByIdentity(const SEnumMemberDef* pIdentity) const noexcept;

  std::vector<std::unique_ptr<CEnumMember>>& Own() noexcept { return m_own; }
  std::vector<std::unique_ptr<CEnumMember>>& Inherited() noexcept { return m_inherited; }

 private:
  std::u16string m_name;
  int32_t m_nModuleIndex;
  bool m_bAdmitsEmpty;
  std::vector<std::unique_ptr<CEnumMember>> m_own;
  std::vector<std::unique_ptr<CEnumMember>> m_inherited;
};

// Makes a member from a definition: an own member, or an inherited copy of
// the base enumeration's member. False when that base member is missing.
bool AddOwnMember(CEnumeration& enumeration, const SEnumMemberDef& definition, IEnumerationSource& source) noexcept;
// Takes over the base enumeration's table: its own members become own
// members here, its inherited ones match own members made before by
// definition identity. False when one has no match.
bool bAddBaseMembers(CEnumeration& enumeration, const CEnumeration& base) noexcept;

// The first member of that name (case and accents ignored); with
// bSkipUnbound, members bound to no definition are passed over.
const CEnumMember* pFindMember(const CEnumeration& enumeration, std::u16string_view name, bool bSkipUnbound) noexcept;
// The same; none or an empty name: error 1187.
const CEnumMember* pFindMemberOrError(const CEnumeration& enumeration, std::u16string_view name,
                                      CXError* pError) noexcept;
// The member of this enumeration that a value stands for (none gives none).
// False (a conversion failure when pError is given) when it belongs to an
// unrelated enumeration.
bool bBelongsTo(const CEnumeration& enumeration, const CEnumMember* pMember, const CEnumMember** ppOut,
                CXError* pError) noexcept;
// Stores a value into a variable of the enumeration: 0 as no member (only
// when admitted), an enumeration value as the matching member.
bool bStoreEnumValue(const CEnumeration& enumeration, const CEnumMember** ppOut, const CStackEntry& entry,
                     CXError* pError) noexcept;
// The associated value of a member (no member: the null integer).
bool bGetAssociatedValue(const CEnumMember* pMember, CStackEntry* pOut, CXError* pError) noexcept;
// Order of two values by position in the enumeration that holds both.
bool bCompareEnumValues(const CEnumMember* pA, const CEnumMember* pB, int32_t* pOut) noexcept;
// The member named (when given and found), else the first one.
void SetDefaultMember(const CEnumeration& enumeration, const CEnumMember** ppOut, std::u16string_view name) noexcept;

// A value as the debugger shows it.
struct SEnumValueDescription {
  std::u16string text;
  uint16_t nType = 0;
  uint32_t nFlags = 0;
};
constexpr uint32_t kDescriptionHasText = 1;
void DescribeEnumValue(const CEnumMember* pMember, SEnumValueDescription* pDescription) noexcept;
