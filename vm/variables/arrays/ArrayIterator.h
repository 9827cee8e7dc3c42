#pragma once
// CArrayIterator: the cursor of a FOR EACH loop over an array: a reference
// to the array (or to the fixed array variable whose storage holds the
// elements), the current 0-based index (-1 once the loop is over)
// and two embedded variables, one positioned on the current element and one
// that the loop binds to it. Iterators are recycled through a per-thread
// free list.
#include <cstdint>

#include "vm/types/variablemodel/Variable.h"

class CArray;
class CArrayDescription;

class CArrayIterator {
 public:
  // A loop over the array (one reference taken), forward or backward; null
  // when the declared element type (code 0: none) is not compatible with the
  // array's element type or no memory is left.
  static CArrayIterator* pNew(CArray* pArray, bool bForward, const CValueType& declared) noexcept;
  // The same over the elements of a fixed array variable, in its own
  // storage as its description lays them out (one reference to the
  // variable taken).
  static CArrayIterator* pNewOverElements(IVariable* pVariable, bool bForward, const CValueType& declared) noexcept;
  // Returns the iterator to the current thread's free list (or the heap).
  void Delete() noexcept;

  // Positions on the first element; false when there is none (or on error).
  bool bStart(CExecContext* pContext, CXError* pError) noexcept;
  // Moves to the next element; false at the end (or on error).
  bool bNext(CExecContext* pContext, CXError* pError) noexcept;
  // The loop counter (index + 1) and the current index (-1: over).
  int32_t nCounter() const noexcept { return m_nIndex + 1; }
  int32_t nIndex() const noexcept { return m_nIndex; }
  // The variable on the current element.
  CVariable& Element() noexcept { return m_element; }
  // Points the loop's second variable at the current element.
  CVariable& Bind() noexcept;
  // Releases the array (or the variable).
  void End() noexcept;

 private:
  CArrayIterator(const CValueType& elementType, void* pOwner, bool bForward) noexcept;
  ~CArrayIterator();
  // Whether there is something to walk, and its element count.
  bool bWalkable() const noexcept;
  uint32_t nElements() const noexcept;
  // 0 positioned, 2 failed (error set).
  int32_t nPosition(CExecContext* pContext, CXError* pError) noexcept;

  CArray* m_pArray = nullptr;
  IVariable* m_pHolder = nullptr;
  CArrayDescription* m_pDescription = nullptr;  // the holder's
  uint8_t* m_pElements = nullptr;
  bool m_bForward;
  int32_t m_nIndex = -1;
  CEmbeddedFullVariable m_element;
  CEmbeddedFullVariable m_bound;
};
