#pragma once
// Pairing of the member variables of a class with the members of another
// side (another class, or an outside description given as an interface) by
// mapped names: a member's mapped name is the text of its mapped-name
// attribute, or its name as written. The result is two pair lists, one with
// this side first and one with the other side first.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/types/valuetypes/ValueType.h"

class CClassDescription;
class CVariableEntry;
class CXError;
struct CNameKey;

// A member of one side of a mapping. Counted; starts at 1.
class IMappedMember {
 public:
  IMappedMember() noexcept = default;
  IMappedMember(const IMappedMember&) = delete;
  IMappedMember& operator=(const IMappedMember&) = delete;
  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

 protected:
  virtual ~IMappedMember() = default;

 private:
  std::atomic<int32_t> m_nRefs{1};
};

// A member variable of a class: its offset in the instance data (or the
// address of a static member), its value type and its (mapped) name.
class CMemberValue final : public IMappedMember {
 public:
  CMemberValue(const CVariableEntry& entry, uint32_t nOffset, void* pStaticAddress, const char16_t* pszName) noexcept;

  uint32_t nOffset() const noexcept { return m_nOffset; }
  void* pStaticAddress() const noexcept { return m_pStaticAddress; }
  const CValueType& Type() const noexcept { return m_type; }
  const CRefString& Name() const noexcept { return m_name; }

 private:
  ~CMemberValue() override { m_type.Release(); }

  uint32_t m_nOffset;
  void* m_pStaticAddress;
  CValueType m_type;
  CRefString m_name;
};

// One side of a mapping, asked for its member of a mapped name.
class IMappingSide {
 public:
  // 0 found (*ppMember: a new counted member), 1 not found, other: failure.
  virtual int32_t nFindMappedMember(const CNameKey& key, IMappedMember** ppMember) noexcept = 0;

 protected:
  ~IMappingSide() = default;
};

// What the mapping needs of the declarations' attributes and of its caller.
class IMappingRequest {
 public:
  // The mapped-name attribute of a member: true with its text (may be empty).
  virtual bool bMappedName(const CVariableEntry& entry, std::u16string* pName) noexcept = 0;
  // Receives warning 2461 when warnings are accepted.
  virtual bool bAcceptsWarnings() noexcept = 0;
  virtual void Warn(CXError& warning) noexcept = 0;
  // Receives the errors that stop a mapping.
  virtual CXError* pError() noexcept = 0;

 protected:
  ~IMappingRequest() = default;
};

struct SMappedPair {
  IMappedMember* pFirst = nullptr;  // one count each
  IMappedMember* pSecond = nullptr;
};

class CPairList {
 public:
  CPairList(const void* pFirstSide, const void* pSecondSide) noexcept : m_pFirstSide(pFirstSide), m_pSecondSide(pSecondSide) {}
  CPairList(const CPairList&) = delete;
  CPairList& operator=(const CPairList&) = delete;
  ~CPairList();

  bool bAdd(IMappedMember* pFirst, IMappedMember* pSecond) noexcept;
  const std::vector<SMappedPair>& Pairs() const noexcept { return m_pairs; }
  const void* pFirstSide() const noexcept { return m_pFirstSide; }
  const void* pSecondSide() const noexcept { return m_pSecondSide; }

 private:
  const void* m_pFirstSide;
  const void* m_pSecondSide;
  std::vector<SMappedPair> m_pairs;
};

// A class description as the other side of a mapping: finds a member
// variable through its bases by lookup name.
class CClassMappingSide final : public IMappingSide {
 public:
  explicit CClassMappingSide(CClassDescription* pDescription) noexcept : m_pDescription(pDescription) {}
  int32_t nFindMappedMember(const CNameKey& key, IMappedMember** ppMember) noexcept override;

 private:
  CClassDescription* m_pDescription;
};

struct SMapping {
  std::unique_ptr<CPairList> pSourceFirst;
  std::unique_ptr<CPairList> pTargetFirst;
};

// Maps the source's members (its own first, then each base) onto the
// target. False with the error of the request on a conflict of mapped
// names (2456 twice in one class, 2457 in two unrelated classes) or when
// the target fails.
bool bBuildMapping(CClassDescription* pSource, IMappingSide& target, const void* pTargetKey,
                   IMappingRequest& request, SMapping* pOut) noexcept;

// Maps two classes: from the one that carries mapped names towards the
// other, from this one when neither does; error 2454 when both do.
bool bMapClasses(CClassDescription* pThis, CClassDescription* pOther, IMappingRequest& request,
                 SMapping* pOut) noexcept;
