#pragma once
// CKeyedListAdapter: a one-key collection member (kind 8) seen through the
// virtual machine's collection interfaces: counted, read by 0-based
// position (the source's slot 9), searched, described as an array type
// and, when the collection offers an editor, edited by key. Keys reach the
// collection as typed values and are not bounds-checked. Made per use by
// the queries; the holder destroys it through Release.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/TypeDescriber.h"

struct CCollectionMember;

// The editing table of one-key members: table E with keys in place of
// positions (keys are any values the collection accepts).
class IKeyedArrayEditor {
 public:
  virtual void Release() noexcept = 0;
  // 1: a new element; *ppElement (when given) receives it, read back by
  // position. pArgument goes to the collection unchanged.
  virtual uint32_t nAddNew(IElement** ppElement, void* pArgument, CExecContext* pContext, CXError* pError) noexcept;
  virtual uint32_t nAddValue(const CStackEntry& value, void* pArgument, CExecContext* pContext,
                             CXError* pError) noexcept;                                               // 2
  virtual uint32_t nMakeNew(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept;  // 3
  virtual uint32_t nStoreValue(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                               CXError* pError) noexcept;                                             // 4
  virtual uint32_t nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept;  // 5
  virtual uint32_t nDeleteAllKeys(CExecContext* pContext, CXError* pError) noexcept;                    // 6
  // 7: exchanges the elements of two keys (mode kCollectionSwap) or moves a to b.
  virtual uint32_t nSwapOrMoveKeys(const CStackEntry& a, const CStackEntry& b, uint32_t nMode,
                                   CExecContext* pContext, CXError* pError) noexcept;
  virtual uint32_t nUnsupported8() noexcept { return kCollectionNotSupported; }

 protected:
  ~IKeyedArrayEditor() = default;
};

class CKeyedListAdapter final : public ICollectionInfo,
                                public IElementReader,
                                public ITypeDescriber,
                                public IArrayFunctions,
                                public IKeyedArrayEditor {
 public:
  // Takes over the reference to pSource; asks once for an editor. Null
  // (source released) without memory.
  static CKeyedListAdapter* pNew(const CCollectionMember& member, IKeyedListSource* pSource, CExecContext* pContext,
                                 CXError* pError) noexcept;

  bool bHasEditor() const noexcept { return m_pEditor != nullptr; }

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;
  const CValueType* pElementType() noexcept override;
  IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept override;
  // Seek by criteria, as CListAdapter::nSeek.
  uint32_t nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept override;
  int32_t nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept override;

  // IArrayFunctions: delete all.
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;

  // IKeyedArrayEditor.
  uint32_t nAddNew(IElement** ppElement, void* pArgument, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddValue(const CStackEntry& value, void* pArgument, CExecContext* pContext,
                     CXError* pError) noexcept override;
  uint32_t nMakeNew(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nStoreValue(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                       CXError* pError) noexcept override;
  uint32_t nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nDeleteAllKeys(CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSwapOrMoveKeys(const CStackEntry& a, const CStackEntry& b, uint32_t nMode, CExecContext* pContext,
                           CXError* pError) noexcept override;

  ICollectionInfo* pInfo() noexcept { return this; }
  IElementReader* pReader() noexcept { return this; }
  ITypeDescriber* pDescriber() noexcept { return this; }
  IArrayFunctions* pFunctions() noexcept { return this; }
  IKeyedArrayEditor* pEditorTable() noexcept { return this; }

 private:
  CKeyedListAdapter(const CCollectionMember& member, IKeyedListSource* pSource, IKeyedListEditor* pEditor,
                    CExecContext* pContext) noexcept
      : m_member(member), m_pSource(pSource), m_pEditor(pEditor), m_pContext(pContext) {}
  ~CKeyedListAdapter() = default;

  uint32_t nFallbackSwapOrMove(const CTypedValue& a, const CTypedValue& b, bool bSwap, CCallBlock* pBlock,
                               CXError* pError) noexcept;

  const CCollectionMember& m_member;
  IKeyedListSource* m_pSource;
  IKeyedListEditor* m_pEditor;
  CExecContext* m_pContext;
};
