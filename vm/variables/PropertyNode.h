#pragma once
// CPropertyNode: a property of a class instance handed around like a
// variable. Only property 21 (the instance's class name) can be read; every
// property is refused for writing. Nodes come from their own per-thread pool.
// A node keeps the instance's storage count, so it can still tell a released
// instance from a live one.
#include <atomic>
#include <cstdint>

class CExecContext;
class CInstance;
class CStackEntry;
class CXError;

class CPropertyNode {
 public:
  // A node with one reference; null when no block can be had.
  static CPropertyNode* pNew(int32_t nProperty, CInstance* pInstance) noexcept;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  // At 0 the node goes back to its pool. Answers the remaining count.
  int32_t Release() noexcept;

  virtual uint16_t nGetTypeCode(CExecContext* pContext) noexcept;
  virtual bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                             uint32_t nOptions) noexcept;
  virtual bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept;
  virtual CPropertyNode* pClone() noexcept;
  virtual void DeleteThis(bool bFree) noexcept;

  int32_t nProperty() const noexcept { return m_nProperty; }
  CInstance* pInstance() const noexcept { return m_pInstance; }

 private:
  CPropertyNode(int32_t nProperty, CInstance* pInstance) noexcept;
  virtual ~CPropertyNode();

  std::atomic<int32_t> m_nRefs{1};
  int32_t m_nZero = 0;
  int32_t m_nProperty;
  CInstance* m_pInstance;
};
