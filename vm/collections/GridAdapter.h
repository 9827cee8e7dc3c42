#pragma once
// CGridAdapter: a two-position (kind 5) or two-key (kind 9) collection
// member seen through the counting interface: its count is the row count.
// Made per use by the queries; the holder destroys it through Release.
#include <cstdint>

#include "vm/arrays/CollectionInterfaces.h"
#include "vm/collections/CollectionProtocol.h"

// Source is IGridSource or IKeyedGridSource (both count rows in slot 7).
template <class Source>
class CGridAdapter final : public ICollectionInfo {
 public:
  // Takes over the reference to pSource; null (source released) without memory.
  static CGridAdapter* pNew(Source* pSource, CExecContext* pContext) noexcept;

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;

 private:
  CGridAdapter(Source* pSource, CExecContext* pContext) noexcept : m_pSource(pSource), m_pContext(pContext) {}
  ~CGridAdapter() = default;

  Source* m_pSource;
  CExecContext* m_pContext;
};

extern template class CGridAdapter<IGridSource>;
extern template class CGridAdapter<IKeyedGridSource>;
