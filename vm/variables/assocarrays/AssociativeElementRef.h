#pragma once
// The element reference of an associative array: what the interpreter holds
// for an indexed access such as a[k], a[k, n] or a[k].property. It keeps the
// array alive and designates the element by its key (normalised and as
// given), an occurrence (0-based, -1 when none) and a property (-1 when the
// element itself). Writing through it adds an absent key; reading an absent
// key gives the default element value.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "vm/variables/assocarrays/AssociativeIndexes.h"
#include "vm/types/variablemodel/VariableObject.h"

class CAssociativeArray;
class CVariable;

constexpr int32_t kVariableKindAssociativeRef = 14;

// Properties of an element read through a reference.
enum : int32_t {
  kAssocPropertyCount = 23,      // number of entries of the key
  kAssocPropertyAbsent = 24,     // true when the key has no entry
  kAssocLastKnownProperty = 38,  // above: code built for a newer runtime
};

class CAssociativeElementRef final : public CVariableObject {
 public:
  // A reference for the index list; null on failure (error set). Indexes
  // past the ones that designate the element are applied to it.
  static IVariable* pGetElementRef(CAssociativeArray* pArray, const SIndexList& list, CExecContext* pContext,
                                   CXError* pError) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindAssociativeRef; }
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override;
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  int32_t nGetAccessKind() noexcept override { return 2; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  bool bIsProperty() noexcept override { return m_nProperty != -1; }
  IVariable* pDuplicate() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  int32_t nOccurrence() const noexcept { return m_nOccurrence; }

 private:
  CAssociativeElementRef(CAssociativeArray* pArray, int32_t nOccurrence, int32_t nProperty) noexcept;
  ~CAssociativeElementRef();
  // A reference with empty keys, for the caller to fill; null when out of memory.
  static CAssociativeElementRef* pNewEmpty(CAssociativeArray* pArray, int32_t nOccurrence, int32_t nProperty) noexcept;
  static CAssociativeElementRef* pNew(CAssociativeArray* pArray, const CTypedValue& key, const CTypedValue& givenKey,
                                      int32_t nOccurrence, int32_t nProperty) noexcept;

  // The element variable: found or added (reading, stepping), or the one a
  // write goes to. Null on failure (error set).
  CVariable* pResolve(CExecContext* pContext, CXError* pError) noexcept;
  CVariable* pResolveForWrite(CExecContext* pContext, CXError* pError) noexcept;
  // The indexes from nFirst applied one after the other, from this reference.
  IVariable* pApplyIndexes(const SIndexList& list, uint32_t nFirst, CExecContext* pContext, CXError* pError) noexcept;

  int32_t m_nProperty;
  CTypedValue m_key;
  CTypedValue m_givenKey;
  int32_t m_nOccurrence;
  CAssociativeArray* m_pOwner;
};
