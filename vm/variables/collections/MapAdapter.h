#pragma once
// CMapAdapter: an associative collection member (kind 14) seen through the
// array functions, the associative editor and the type description. Both
// the array functions and the editors offer delete all (the source's slot
// 13); the associative editor also adds a key with a value and deletes by
// key. Adding a key without a value is not offered.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/TypeDescriber.h"

struct CCollectionMember;

// The associative editing table, slot for slot that of the associative
// arrays: keys and values are converted to typed values.
class IAssociativeEditor {
 public:
  virtual void Release() noexcept = 0;
  virtual uint32_t nUnsupported1() noexcept { return kCollectionNotSupported; }
  virtual uint32_t nUnsupported2() noexcept { return kCollectionNotSupported; }
  // 3: adds a key without a value.
  virtual uint32_t nAddKey(const CStackEntry&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
  virtual uint32_t nAddWithKey(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                               CXError* pError) noexcept = 0;  // 4
  // 5: *pnCount becomes the number of elements removed (a map member
  // answers 1, the number of keys asked for).
  virtual uint32_t nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError,
                              int32_t* pnCount) noexcept = 0;
  virtual uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept = 0;  // 6
  virtual uint32_t nUnsupported7() noexcept { return kCollectionNotSupported; }
  virtual uint32_t nUnsupported8() noexcept { return kCollectionNotSupported; }

 protected:
  ~IAssociativeEditor() = default;
};

class CMapAdapter final : public IArrayFunctions, public IArrayEditor, public IAssociativeEditor, public ITypeDescriber {
 public:
  // Takes over the reference to pSource; null (source released) without memory.
  static CMapAdapter* pNew(const CCollectionMember& member, IAccessorSource* pSource) noexcept;

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddWithKey(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                       CXError* pError) noexcept override;
  uint32_t nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError,
                      int32_t* pnCount) noexcept override;
  // An associative array type (code 62) of the member's element type.
  int32_t nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept override;

  IArrayFunctions* pFunctions() noexcept { return this; }
  IArrayEditor* pEditorTable() noexcept { return this; }
  IAssociativeEditor* pAssociativeEditor() noexcept { return this; }
  ITypeDescriber* pDescriber() noexcept { return this; }

 private:
  CMapAdapter(const CCollectionMember& member, IAccessorSource* pSource) noexcept
      : m_member(member), m_pSource(pSource) {}
  ~CMapAdapter() = default;

  const CCollectionMember& m_member;
  IAccessorSource* m_pSource;
};
