#pragma once
// CKeyedListAdapter: a one-key collection member (kind 8) seen through the
// counting and reading interfaces; elements are read by 0-based position
// (the source's slot 9). Made per use by the queries; the holder destroys
// it through Release.
#include <cstdint>

#include "vm/arrays/CollectionInterfaces.h"
#include "vm/collections/CollectionProtocol.h"

struct CCollectionMember;

class CKeyedListAdapter final : public ICollectionInfo, public IElementReader {
 public:
  // Takes over the reference to pSource; null (source released) without memory.
  static CKeyedListAdapter* pNew(const CCollectionMember& member, IKeyedListSource* pSource,
                                 CExecContext* pContext) noexcept;

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;
  const CValueType* pElementType() noexcept override;
  IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept override;
  // Seek by criteria, as CListAdapter::nSeek.
  uint32_t nSeek(const CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept override;

  ICollectionInfo* pInfo() noexcept { return this; }
  IElementReader* pReader() noexcept { return this; }

 private:
  CKeyedListAdapter(const CCollectionMember& member, IKeyedListSource* pSource, CExecContext* pContext) noexcept
      : m_member(member), m_pSource(pSource), m_pContext(pContext) {}
  ~CKeyedListAdapter() = default;

  const CCollectionMember& m_member;
  IKeyedListSource* m_pSource;
  CExecContext* m_pContext;
};
