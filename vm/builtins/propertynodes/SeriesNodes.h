#pragma once
// Series nodes: the elements that stand for a series of a chart, or for one
// point of it. Code reads and assigns series properties and point values
// through them.
#include <cstdint>

#include "vm/variables/model/ElementExternal.h"
#include "vm/types/variablemodel/VariableObject.h"

class ISeriesTarget;

enum : int32_t { kNodeKindSeries = 9, kSeriesFamily = 8 };
enum : uint32_t { kErrSeriesMember = 1071 };
// The default property of a series.
inline constexpr int32_t kSeriesDefaultProperty = 1;

class CSeriesNode final : public CVariableObject {
 public:
  // A node on the whole series, taking over the caller's reference (which
  // is released when no block can be had).
  static CSeriesNode* pCreate(ISeriesTarget* pSeries) noexcept;

  int32_t nGetKind() noexcept override { return kNodeKindSeries; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kAnyValue; }
  int32_t nGetSize(CExecContext*) noexcept override { return 4; }
  int32_t nGetAccessKind() noexcept override { return kSeriesFamily; }
  bool bIsProperty() noexcept override { return m_nPropertyId != -1; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* UnbindProperty() noexcept override;
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override { return pClone(); }
  IElementExternal* pGetExternal(CExecContext* pContext) noexcept override { return m_external.pGet(this, pContext); }
  void DeleteThis(bool bFree) noexcept override;

  CSeriesNode* pClone() noexcept;
  // The points of a series are indexed by one subscript: a node on that
  // point; null for a node on a point, another count or a subscript that is
  // no integer.
  IVariable* pIndex(const CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept;
  // 1 for a whole series, 2 for a point.
  uint32_t nGetTargetType() const noexcept { return m_nPoint == -1 ? 1 : 2; }
  ISeriesTarget* pGetTargetField() const noexcept { return m_pSeries; }
  int32_t nPoint() const noexcept { return m_nPoint; }

 private:
  static constexpr uint16_t kAnyValue = 31;
  CSeriesNode(ISeriesTarget* pSeries, int32_t nProperty, int32_t nPoint) noexcept
      : m_nPropertyId(nProperty), m_pSeries(pSeries), m_nPoint(nPoint) {}
  ~CSeriesNode();
  static CSeriesNode* pMake(ISeriesTarget* pSeries, int32_t nProperty, int32_t nPoint) noexcept;
  bool bRefuseStep(bool bUp, CXError* pError) noexcept;

  CExternalSlot m_external;
  int32_t m_nPropertyId;
  ISeriesTarget* m_pSeries;
  int32_t m_nPoint;
};
