#pragma once
// CVMPropertyAccessor: reads and writes one of the machine's own properties
// on an element object by the property's member index; an accessor without
// a member reads and writes the object's own value.
#include <atomic>
#include <cstdint>

class CExecContext;
class CLanguageDictionary;
class CXError;
class IVariable;
struct CMemberDesc;
struct CStackEntry;

class CVMPropertyAccessor {
 public:
  CVMPropertyAccessor(const CVMPropertyAccessor&) = delete;
  CVMPropertyAccessor& operator=(const CVMPropertyAccessor&) = delete;

  // The accessor of the machine's property of a name (count 1) in
  // *ppAccessor; false with error 1180 naming it when the machine has none.
  static bool bCreate(CLanguageDictionary& dictionary, const char16_t* pszName, CVMPropertyAccessor** ppAccessor,
                      CXError* pError) noexcept;
  // The accessor of an object's own value (count 1), or null.
  static CVMPropertyAccessor* pForValue() noexcept;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;
  const CMemberDesc* pMember() const noexcept { return m_pMember; }
  // The property's member index, -1 without a member.
  int32_t nMemberIndex() const noexcept;

  bool bRead(IVariable* pObject, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bWrite(IVariable* pObject, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;

 private:
  explicit CVMPropertyAccessor(const CMemberDesc* pMember) noexcept : m_pMember(pMember) {}
  ~CVMPropertyAccessor() = default;
  // The object itself without a member, else the property object on it
  // (one count each).
  IVariable* pTarget(IVariable* pObject, CXError* pError) noexcept;

  std::atomic<int32_t> m_nRefs{1};
  const CMemberDesc* m_pMember;  // lives as long as the dictionary
};
