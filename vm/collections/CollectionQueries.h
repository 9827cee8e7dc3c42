#pragma once
// The queries through which the virtual machine reaches an instance's
// collection member as a collection: each picks the member (or the class's
// default when none is given), fetches its collection object and answers a
// table of a new adapter, or null (a kind that does not fit gives null
// without an error). The caller destroys the table through its Release.
#include <cstdint>

#include "vm/arrays/CollectionInterfaces.h"

struct CCollectionMember;
class CInstance;

// Kinds 4 and 8 (one-position members; the two-position kinds are not served yet).
ICollectionInfo* pQueryCollectionInfo(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept;
IElementReader* pQueryElementReader(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept;
// Only members whose collection has an editor.
IArrayFunctions* pQueryArrayFunctions(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept;
// Only when the argument refers to the same member (value code 109).
IBulkInsert* pQueryBulkInsert(CInstance* pInstance, const CCollectionMember* pMember, const CStackEntry& argument,
                              CExecContext* pContext, CXError* pError) noexcept;
// Destroys what *ppHolder held and stores a new editor in it; answers 1 when
// the holder holds a table, 2 when the class has no collection member.
int32_t pQueryArrayEditor(CInstance* pInstance, IArrayEditor** ppHolder, const CCollectionMember* pMember,
                          CExecContext* pContext, CXError* pError) noexcept;
