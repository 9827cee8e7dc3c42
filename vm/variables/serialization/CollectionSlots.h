#pragma once
// The collection members of objects that the binary and XML forms carry
// (one position or one key, kinds 4, 8, 16 and 17), and the filling of such
// a collection while reading: emptied first, then one new element per
// stored object.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"

class CExecContext;
class CInstance;
class CXError;
struct CCollectionMember;
class IKeyedArrayEditor;

// Whether a collection member is written with the object and read back.
bool bCarriedCollection(const CCollectionMember& member) noexcept;

class CCollectionFiller {
 public:
  CCollectionFiller(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                    CXError* pError) noexcept;
  ~CCollectionFiller();
  CCollectionFiller(const CCollectionFiller&) = delete;
  CCollectionFiller& operator=(const CCollectionFiller&) = delete;

  // Empties the collection and takes its editor; false with the error set
  // (or not, for a collection without editor).
  bool bBegin() noexcept;
  // Adds one new element; its object (without a new count), or null.
  CInstance* pAddNew() noexcept;

 private:
  CInstance* m_pInstance;
  const CCollectionMember& m_member;
  CExecContext* m_pContext;
  CXError* m_pError;
  IArrayEditor* m_pList = nullptr;
  IKeyedArrayEditor* m_pKeyed = nullptr;
  IElement* m_pLast = nullptr;
};
