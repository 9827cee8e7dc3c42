#include "vm/variables/arrays/ArrayNativeAccess.h"

#include <algorithm>
#include <cstdarg>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The place named when a typed getter or setter meets another element type.
constexpr int32_t kUelNativeElementType = 87;

// Indices read from a variable argument list: one more slot than the
// largest dimension count, so that a longer list still fails the index
// count check instead of being cut to a valid one.
struct SIndices {
  uint32_t nCount = 0;
  int32_t an[kArrayMaxDimensions + 1] = {};
};

SIndices Collect(uint32_t nCount, va_list args) {
  SIndices indices;
  indices.nCount = std::min<uint32_t>(nCount, kArrayMaxDimensions + 1);
  for (uint32_t i = 0; i < indices.nCount; ++i) indices.an[i] = va_arg(args, int32_t);
  return indices;
}

// Declares `indices` from the variable arguments that follow nCount.
#define KP_VARIADIC_INDICES(nCount)  \
  va_list args;                      \
  va_start(args, nCount);            \
  const SIndices indices = Collect(nCount, args); \
  va_end(args)

constexpr uint16_t kBooleanType = 1;
constexpr uint16_t kInt32Type = 8;
constexpr uint16_t kRealType = 12;
constexpr uint16_t kTextType = 16;
constexpr uint16_t kInstancePointerType = 111;
constexpr uint16_t kInstancePointerRefType = 4207;

}  // namespace

void CArrayNativeAccess::AddRef() noexcept { m_array.AddRef(); }
int32_t CArrayNativeAccess::Release() noexcept { return m_array.Release(nullptr); }

uint8_t* CArrayNativeAccess::pTypedElement(uint16_t nType, uint32_t nCount, const int32_t* pIndices,
                                           CXError* pError) noexcept {
  const uint16_t nElementType = m_array.ElementType().nCode() & 0xfeff;
  if (nElementType != nType) {
    ReportConversionFailure(pError, nElementType, nType, kUelNativeElementType);
    return nullptr;
  }
  return m_array.pElementAt(nCount, pIndices, 0, nullptr, pError);
}

// ---- shape ----

bool CArrayNativeAccess::bDimension(uint16_t nType, uint32_t nCount, const int32_t* pSizes, CExecContext* pContext,
                                    CXError* pError) noexcept {
  if (nType != 0 && nType != m_array.ElementType().nCode()) {
    // The new type applies to fresh storage only.
    m_array.FreeElements(pContext);
    m_array.SetElementType(CValueType(nType, 0));
  }
  return m_array.bInitDimensions(nCount, pSizes, kArrayWorkingCopy, nullptr, pContext, pError);
}

bool CArrayNativeAccess::bDimensionV(uint16_t nType, CExecContext* pContext, CXError* pError, uint32_t nCount,
                                     ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bDimension(nType, indices.nCount, indices.an, pContext, pError);
}

bool CArrayNativeAccess::bDimensionLike(const CArray& typeSource, uint32_t nCount, const int32_t* pSizes,
                                        CExecContext* pContext, CXError* pError) noexcept {
  m_array.FreeElements(pContext);
  m_array.SetElementType(typeSource.ElementType());
  return m_array.bInitDimensions(nCount, pSizes, kArrayWorkingCopy, nullptr, pContext, pError);
}

bool CArrayNativeAccess::bDimensionLikeV(const CArray& typeSource, CExecContext* pContext, CXError* pError,
                                         uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bDimensionLike(typeSource, indices.nCount, indices.an, pContext, pError);
}

bool CArrayNativeAccess::bRedimension(uint32_t nCount, const int32_t* pSizes, CExecContext* pContext,
                                      CXError* pError) noexcept {
  return m_array.bRedimension(nCount, pSizes, pContext, pError);
}

bool CArrayNativeAccess::bRedimensionV(CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bRedimension(indices.nCount, indices.an, pContext, pError);
}

int32_t CArrayNativeAccess::nSize(uint32_t nDimension) noexcept {
  return nDimension < m_array.nDimensions() ? m_array.nSize(nDimension) : -1;
}
int32_t CArrayNativeAccess::nLineCount() noexcept { return m_array.nDimensions() == 1 ? m_array.nSize(0) : -1; }
int32_t CArrayNativeAccess::nDimensions() noexcept { return int32_t(m_array.nDimensions()); }
int32_t CArrayNativeAccess::nElementType() noexcept { return m_array.ElementType().nCode(); }
void CArrayNativeAccess::SetElementType(uint16_t nType) noexcept { m_array.SetElementType(CValueType(nType, 0)); }

bool CArrayNativeAccess::bCopyFrom(const CArray& source, CExecContext* pContext, CXError* pError) noexcept {
  return m_array.bCopyRange(source, 0, -1, u"", pContext, pError);
}

bool CArrayNativeAccess::bDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept {
  return m_array.bDeleteRow(nRow, pContext, pError);
}

bool CArrayNativeAccess::bCheckOneDimension(CXError* pError) noexcept {
  if (m_array.nDimensions() == 1) return true;
  SetVmError(pError, kErrArrayOneDimension);
  return false;
}

// ---- elements ----

void* CArrayNativeAccess::pAddress(uint32_t nCount, const int32_t* pIndices, CXError* pError) noexcept {
  return m_array.pElementAt(nCount, pIndices, 0, nullptr, pError);
}

void* CArrayNativeAccess::pAddressV(CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return pAddress(indices.nCount, indices.an, pError);
}

bool CArrayNativeAccess::bGetValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError, uint32_t nCount,
                                   const int32_t* pIndices) noexcept {
  uint8_t* p = m_array.pElementAt(nCount, pIndices, 0, pContext, pError);
  if (!p) return false;
  CStackEntry value;
  value.SetEmpty();
  const bool bDone = bReadFromStorage(&value, p, m_array.ElementType(), &m_array, pContext, pError) &&
                     value.bToTypedValue(pOut, 0, pContext, pError);
  value.Clear(pContext);
  return bDone;
}

bool CArrayNativeAccess::bGetValueV(CTypedValue* pOut, CExecContext* pContext, CXError* pError, uint32_t nCount,
                                    ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bGetValue(pOut, pContext, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetValue(const CTypedValue& value, CExecContext* pContext, CXError* pError,
                                   uint32_t nCount, const int32_t* pIndices) noexcept {
  uint8_t* p = m_array.pElementAt(nCount, pIndices, 0, pContext, pError);
  if (!p) return false;
  CStackEntry entry;
  entry.SetEmpty();
  const bool bDone = entry.bFromTypedValue(value) &&
                     bAssignToStorage(entry, p, m_array.ElementType(), &m_array, pContext, pError);
  entry.Clear(pContext);
  return bDone;
}

bool CArrayNativeAccess::bSetValueV(const CTypedValue& value, CExecContext* pContext, CXError* pError,
                                    uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetValue(value, pContext, pError, indices.nCount, indices.an);
}

namespace {

// Reads a typed element into a stack entry, or stores one into it.
bool bReadTyped(CArray& array, uint8_t* p, CStackEntry* pValue, CXError* pError) {
  pValue->SetEmpty();
  return p && bReadFromStorage(pValue, p, array.ElementType(), &array, nullptr, pError);
}

bool bWriteTyped(CArray& array, uint8_t* p, CStackEntry& value, CXError* pError) {
  const bool bDone = p && bAssignToStorage(value, p, array.ElementType(), &array, nullptr, pError);
  value.Clear(nullptr);
  return bDone;
}

}  // namespace

bool CArrayNativeAccess::bGetBoolean(int32_t* pOut, CXError* pError, uint32_t nCount,
                                     const int32_t* pIndices) noexcept {
  CStackEntry value;
  if (!bReadTyped(m_array, pTypedElement(kBooleanType, nCount, pIndices, pError), &value, pError)) return false;
  *pOut = value.Get<int32_t>() != 0;
  return true;
}

bool CArrayNativeAccess::bGetBooleanV(int32_t* pOut, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bGetBoolean(pOut, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetBoolean(int32_t bValue, CXError* pError, uint32_t nCount,
                                     const int32_t* pIndices) noexcept {
  CStackEntry value;
  value.SetBoolean(bValue);
  return bWriteTyped(m_array, pTypedElement(kBooleanType, nCount, pIndices, pError), value, pError);
}

bool CArrayNativeAccess::bSetBooleanV(int32_t bValue, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetBoolean(bValue, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bGetInt32(int32_t* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept {
  CStackEntry value;
  if (!bReadTyped(m_array, pTypedElement(kInt32Type, nCount, pIndices, pError), &value, pError)) return false;
  *pOut = value.Get<int32_t>();
  return true;
}

bool CArrayNativeAccess::bGetInt32V(int32_t* pOut, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bGetInt32(pOut, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetInt32(int32_t nValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept {
  CStackEntry value;
  value.SetInt32(nValue);
  return bWriteTyped(m_array, pTypedElement(kInt32Type, nCount, pIndices, pError), value, pError);
}

bool CArrayNativeAccess::bSetInt32V(int32_t nValue, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetInt32(nValue, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bGetReal(double* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept {
  CStackEntry value;
  if (!bReadTyped(m_array, pTypedElement(kRealType, nCount, pIndices, pError), &value, pError)) return false;
  *pOut = value.Get<double>();
  return true;
}

bool CArrayNativeAccess::bGetRealV(double* pOut, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bGetReal(pOut, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetReal(double dValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept {
  CStackEntry value;
  value.SetRaw(kRealType, &dValue, sizeof dValue, 0);
  return bWriteTyped(m_array, pTypedElement(kRealType, nCount, pIndices, pError), value, pError);
}

bool CArrayNativeAccess::bSetRealV(double dValue, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetReal(dValue, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bGetText(CRefString* pOut, CXError* pError, uint32_t nCount,
                                  const int32_t* pIndices) noexcept {
  CStackEntry value;
  if (!bReadTyped(m_array, pTypedElement(kTextType, nCount, pIndices, pError), &value, pError)) return false;
  const bool bDone = value.nToRefString(pOut, 0) >= 0;
  value.Clear(nullptr);
  return bDone;
}

bool CArrayNativeAccess::bGetTextV(CRefString* pOut, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bGetText(pOut, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetText(const CRefString& text, CXError* pError, uint32_t nCount,
                                  const int32_t* pIndices) noexcept {
  CStackEntry value;
  value.SetString(text);
  return bWriteTyped(m_array, pTypedElement(kTextType, nCount, pIndices, pError), value, pError);
}

bool CArrayNativeAccess::bSetTextV(const CRefString& text, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetText(text, pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetWideText(const char16_t* pszText, CXError* pError, uint32_t nCount,
                                      const int32_t* pIndices) noexcept {
  CRefString text;
  text.nAssignWideZ(pszText ? pszText : u"");
  return bSetText(text, pError, nCount, pIndices);
}

bool CArrayNativeAccess::bSetWideTextV(const char16_t* pszText, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetWideText(pszText, pError, indices.nCount, indices.an);
}

uintptr_t CArrayNativeAccess::nObjectHandle(CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept {
  const uint16_t nType = m_array.ElementType().nCode() & 0xfeff;
  if (nType != kInstancePointerType && nType != kInstancePointerRefType) return 0;
  const uint8_t* p = m_array.pElementAt(nCount, pIndices, 0, nullptr, pError);
  return p ? reinterpret_cast<uintptr_t>(LoadStorage<void*>(p)) : 0;
}

uintptr_t CArrayNativeAccess::nObjectHandleV(CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return nObjectHandle(pError, indices.nCount, indices.an);
}

bool CArrayNativeAccess::bSetObject(void* pObject, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept {
  const uint16_t nType = m_array.ElementType().nCode() & 0xfeff;
  if (nType != kInstancePointerType && nType != kInstancePointerRefType) return false;
  uint8_t* p = m_array.pElementAt(nCount, pIndices, 0, nullptr, pError);
  return p && bSetInstanceRef(p, static_cast<CInstance*>(pObject), nullptr);
}

bool CArrayNativeAccess::bSetObjectV(void* pObject, CXError* pError, uint32_t nCount, ...) noexcept {
  KP_VARIADIC_INDICES(nCount);
  return bSetObject(pObject, pError, indices.nCount, indices.an);
}
