#pragma once
// The queries through which the virtual machine reaches an instance's
// collection member as a collection: each picks the member (or the class's
// default when none is given), fetches its collection object and answers a
// table of a new adapter, or null (a kind that does not fit gives null
// without an error). The caller destroys the table through its Release.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"

struct CCollectionMember;
class CInstance;
class IAssociativeEditor;
class IKeyedArrayEditor;
class IKeyedArrayRowEditor;
class ITypeDescriber;

// Kinds 4, 5, 8 and 9 (the grids count their rows).
ICollectionInfo* pQueryCollectionInfo(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept;
// Kinds 4 and 8.
IElementReader* pQueryElementReader(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept;
// Members of kinds 4, 5, 8 and 9 whose collection has an editor, and kind
// 14. Without a member, the two-index default serves only when it has an
// editor; else the one-index default.
IArrayFunctions* pQueryArrayFunctions(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept;
// Only when the argument refers to the same member (value code 109).
IBulkInsert* pQueryBulkInsert(CInstance* pInstance, const CCollectionMember* pMember, const CStackEntry& argument,
                              CExecContext* pContext, CXError* pError) noexcept;
// Destroys what *ppHolder held and stores a new editor in it (kind 4, or
// the associative editor of kind 14); answers 1 when the holder holds a
// table, 2 when the class has no collection member, or for a MembreVariant
// instance (its node prepared as a collection; the query goes on to the
// wrapped value).
int32_t pQueryArrayEditor(CInstance* pInstance, IArrayEditor** ppHolder, const CCollectionMember* pMember,
                          CExecContext* pContext, CXError* pError) noexcept;
// The same for a one-key member (kind 8), whose editor takes keys.
int32_t pQueryKeyedArrayEditor(CInstance* pInstance, IKeyedArrayEditor** ppHolder, const CCollectionMember* pMember,
                               CExecContext* pContext, CXError* pError) noexcept;
// The row and column editor of a two-position member (kind 5) whose
// collection has an editor; without a member, the two-index default.
IArrayRowEditor* pQueryGridEditor(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                  CXError* pError) noexcept;
// The row and column editor of a two-key member (kind 9) whose collection
// has an editor; without a member, the two-index default.
IKeyedArrayRowEditor* pQueryKeyedGridEditor(CInstance* pInstance, const CCollectionMember* pMember,
                                            CExecContext* pContext, CXError* pError) noexcept;
// As pQueryArrayEditor, for the associative editor of kind 14 (add a key
// with a value, delete by key, delete all).
int32_t pQueryAssociativeEditor(CInstance* pInstance, IAssociativeEditor** ppHolder, const CCollectionMember* pMember,
                                CExecContext* pContext, CXError* pError) noexcept;
// The type description of kinds 4, 5, 8, 9 (array types) and 14 (associative).
ITypeDescriber* pQueryTypeDescriber(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept;
