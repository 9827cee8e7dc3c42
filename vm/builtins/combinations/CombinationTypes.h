#pragma once
// Combination types of the language: a declared set of named members (flags)
// of which a combination value holds any subset. A type is read from the
// compiled library as components (member descriptions and links to other
// combination types of the same library) and incompatibility rules; its
// member list is built on first use.
#include <atomic>
#include <mutex>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"

class CXError;
class CCombinationType;
class CCombinationSet;
class CCombinationTypeRef;

// Errors of the combinations.
enum : uint32_t {
  kErrCombinationIndex = 1004,        // member count, or the negative index
  kErrCombinationTypeNotFound = 1188, // type name
  kErrCombinationMemberName = 1189,   // member name, type name
  kErrIncompatibleMembers = 1191,     // member 1, type 1, member 2, type 2
};
// Identities absent from a description.
constexpr int32_t kNoCombinationId = -1;

// One {type number, member index} entry of a composite member.
struct SCombinationPart {
  int32_t nTypeNumber = 0;
  int32_t nMemberIndex = 0;
};

// One declared member as the library stores it.
struct CCombinationItemDesc {
  std::u16string name;
  int32_t nOwnerId = kNoCombinationId;
  int32_t nMemberId = kNoCombinationId;
  CTypedValue associated;                    // empty type: none
  std::vector<SCombinationPart> composition; // empty: a simple member

  bool bNameEquals(std::u16string_view text) const noexcept;
};

// A component of a type: a member description, or a link that makes the
// type include every member of another type of the library.
enum : int32_t {
  kCombinationComponentItem = 1,
  kCombinationComponentLink = 2,
};
struct SCombinationComponent {
  int32_t nKind = kCombinationComponentItem;
  std::unique_ptr<CCombinationItemDesc> pItem;  // kind 1
  int32_t nLinkedType = -1;                     // kind 2
};

// Two members that may not be in one value.
struct SIncompatibility {
  int32_t nOwner1 = kNoCombinationId;
  int32_t nMember1 = kNoCombinationId;
  int32_t nOwner2 = kNoCombinationId;
  int32_t nMember2 = kNoCombinationId;
};

class CCombinationMember {
 public:
  CCombinationMember(CCombinationType* pOwner, int32_t nIndex, const CCombinationItemDesc* pDescription,
                     const CCombinationMember* pOrigin) noexcept
      : m_pOwner(pOwner), m_nIndex(nIndex), m_pDescription(pDescription), m_pOrigin(pOrigin) {}
  virtual ~CCombinationMember();
  // The member itself; a placeholder reports error 1189 and answers null.
  virtual const CCombinationMember* pValidate(CXError* pError) const noexcept { return this; }

  CCombinationType* pOwner() const noexcept { return m_pOwner; }
  int32_t nIndex() const noexcept { return m_nIndex; }
  const CCombinationItemDesc* pDescription() const noexcept { return m_pDescription; }
  const CCombinationMember* pOrigin() const noexcept { return m_pOrigin; }
  // The member this one comes from through linked types (itself if none).
  const CCombinationMember* pRoot() const noexcept { return m_pOrigin ? m_pOrigin->pRoot() : this; }
  const std::u16string& Name() const noexcept;

  mutable CCombinationSet* m_pCachedSet = nullptr;

 private:
  CCombinationType* m_pOwner;
  int32_t m_nIndex;
  const CCombinationItemDesc* m_pDescription;
  const CCombinationMember* m_pOrigin;
};

// A member name compiled code uses that the type no longer declares.
class CPlaceholderMember final : public CCombinationMember {
 public:
  CPlaceholderMember(CCombinationType* pOwner, std::u16string name) noexcept
      : CCombinationMember(pOwner, -1, nullptr, nullptr), m_name(std::move(name)) {}
  const CCombinationMember* pValidate(CXError* pError) const noexcept override;
  const std::u16string& PlaceholderName() const noexcept { return m_name; }

 private:
  std::u16string m_name;
};

// The declaring library: it finds its types and type references by number.
class ICombinationLibrary {
 public:
  virtual CCombinationType* pTypeByNumber(int32_t nNumber) noexcept = 0;
  virtual CCombinationTypeRef* pTypeRefByNumber(int32_t nNumber) noexcept = 0;

 protected:
  ~ICombinationLibrary() = default;
};

class CCombinationType {
 public:
  // Count 1.
  CCombinationType(std::u16string name, ICombinationLibrary* pLibrary) noexcept
      : m_name(std::move(name)), m_pLibrary(pLibrary) {}
  CCombinationType(const CCombinationType&) = delete;
  CCombinationType& operator=(const CCombinationType&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;

  const std::u16string& Name() const noexcept { return m_name; }
  ICombinationLibrary* pLibrary() const noexcept { return m_pLibrary; }
  // The declaring library is gone: links and type numbers find nothing now.
  void DetachLibrary() noexcept { m_pLibrary = nullptr; }
  std::vector<SCombinationComponent>& Components() noexcept { return m_components; }
  std::vector<SIncompatibility>& Rules() noexcept { return m_rules; }
  const std::vector<SIncompatibility>& Rules() const noexcept { return m_rules; }
  const std::vector<std::unique_ptr<CCombinationMember>>& Members() const noexcept { return m_members; }
  int32_t nSimpleCount() const noexcept { return m_nSimpleCount; }
  bool bResolved() const noexcept { return m_bResolved; }

  // Releases the cached set of every member and the kept sets (they hold
  // the type).
  void ClearCachedSets() noexcept;
  // A set the type keeps for storage that holds its values without a
  // reference: an equal set kept before, or this one (one more reference).
  // Null without memory. Threads may ask at once.
  CCombinationSet* pKeptSet(CCombinationSet& set) noexcept;

 private:
  friend bool bResolveMembers(CCombinationType& type) noexcept;
  friend bool bBuildMembers(CCombinationType& type) noexcept;
  ~CCombinationType();

  std::atomic<int32_t> m_nRefs{1};
  std::u16string m_name;
  ICombinationLibrary* m_pLibrary;
  std::vector<SCombinationComponent> m_components;
  std::vector<SIncompatibility> m_rules;
  std::vector<std::unique_ptr<CCombinationMember>> m_members;
  std::mutex m_keptLock;                     // guards m_keptSets
  std::vector<CCombinationSet*> m_keptSets;  // one reference each
  int32_t m_nSimpleCount = 0;
  std::atomic<bool> m_bResolved{false};
  bool m_bResolving = false;  // guards against types that link in a cycle
};

// Builds the member list once: simple members and the members of linked
// types in component order, then the composite members. False when a
// linked type is not found (nothing is kept then).
bool bResolveMembers(CCombinationType& type) noexcept;
// The first member of that name (case and accents ignored), members taken
// from linked types passed over when asked.
const CCombinationMember* pFindMemberByName(const CCombinationType& type, std::u16string_view name,
                                            bool bSkipLinked) noexcept;
// Error 1191 when the type's rules forbid the two members together.
bool bCompatible(const CCombinationType& type, const CCombinationMember& a, const CCombinationMember& b,
                 CXError* pError) noexcept;
// The set a member stands for, made on first use (a composite member's set
// is the union of its parts, found through the owner library's type
// references, or its own types by number where it has no reference of
// that number); one more reference. Null on failure, with error 1004 for
// a part that names no member.
CCombinationSet* pMemberSet(const CCombinationMember& member, ICombinationLibrary* pOwnerTable,
                            CXError* pError) noexcept;
