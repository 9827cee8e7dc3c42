#pragma once
// CArrayView: shows an array whose elements lie inside another value (a
// structure member of type 34 stored in the structure's block), from the
// member's array description and the address of its elements. The view
// reads and assigns elements in place; it never changes the size.
#include <atomic>
#include <cstdint>

class CArrayDescription;
class CExecContext;
class CXError;
class IElement;
struct CStackEntry;

class CArrayView {
 public:
  // A view with one reference, holding one on the description; null
  // without memory or description.
  static CArrayView* pNew(CArrayDescription* pDescription, uint8_t* pElements) noexcept;
  CArrayView(const CArrayView&) = delete;
  CArrayView& operator=(const CArrayView&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  // Elements in all dimensions; -1 without dimensions.
  int32_t nCount() const noexcept;
  // The element object (one reference) of a 0-based linear index; null with
  // error 2304 outside the elements.
  IElement* pElementObject(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept;
  // Stores a list literal into the elements, converted to the element type;
  // a list larger than the view in any dimension is error 2326.
  bool bAssignList(const CStackEntry& list, bool bStrict, CExecContext* pContext, CXError* pError) noexcept;
  // Every operation that would change the size: error 2326.
  static bool bRefuseResize(CXError* pError) noexcept;

 private:
  CArrayView(CArrayDescription* pDescription, uint8_t* pElements) noexcept;
  ~CArrayView();

  std::atomic<int32_t> m_nRefs{1};
  CArrayDescription* m_pDescription;
  uint8_t* m_pElements;
};
