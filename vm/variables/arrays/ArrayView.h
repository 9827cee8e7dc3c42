#pragma once
// CArrayView: shows an array whose elements lie inside another value (a
// structure member of type 34 stored in the structure's block), from the
// member's array description and the address of its elements. The view
// reads and assigns elements in place; it never changes the size. Its
// element interface (kind 10, as an array's) acts on the view's count and
// gives the view back (slots 51 and 53).
#include <atomic>
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

class CArrayDescription;
class CExecContext;
class CXError;
class IElement;
struct CStackEntry;

class CArrayView final : public CElementDefaults {
 public:
  // A view with one reference, holding one on the description; null
  // without memory or description.
  static CArrayView* pNew(CArrayDescription* pDescription, uint8_t* pElements) noexcept;
  CArrayView(const CArrayView&) = delete;
  CArrayView& operator=(const CArrayView&) = delete;

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept override;
  // The element interface, with a reference.
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override;
  void* pQuery51() noexcept override { return pWithReference(); }
  void* pQuery53() noexcept override { return pWithReference(); }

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
  CArrayView* pWithReference() noexcept {
    AddRef();
    return this;
  }

  std::atomic<int32_t> m_nRefs{1};
  CArrayDescription* m_pDescription;
  uint8_t* m_pElements;
};
