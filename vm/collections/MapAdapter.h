#pragma once
// CMapAdapter: an associative collection member (kind 14) seen through the
// array functions and the associative editor: both offer delete all (the
// source's slot 13), as the associative arrays do.
#include <cstdint>

#include "vm/arrays/CollectionInterfaces.h"
#include "vm/collections/CollectionProtocol.h"

class CMapAdapter final : public IArrayFunctions, public IArrayEditor {
 public:
  // Takes over the reference to pSource; null (source released) without memory.
  static CMapAdapter* pNew(IAccessorSource* pSource) noexcept;

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;

  IArrayFunctions* pFunctions() noexcept { return this; }
  IArrayEditor* pEditorTable() noexcept { return this; }

 private:
  explicit CMapAdapter(IAccessorSource* pSource) noexcept : m_pSource(pSource) {}
  ~CMapAdapter() = default;

  IAccessorSource* m_pSource;
};
