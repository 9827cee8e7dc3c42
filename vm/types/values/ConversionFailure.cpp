/*
 * Records which types a failed conversion involved and turns that into an error message. An
 * initialiser fills the source and target, Report picks an error number from their codes, and the
 * reporting methods all end in ReportNamedAs, which builds the display names. The record's shape,
 * set by the initialiser, decides whether one or two type names go into the message.
 */
#include "vm/types/values/ConversionFailure.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"

namespace {

constexpr uint16_t kTypeMask = 0xfeff;
constexpr uint16_t kCodeBuffer = 28;
constexpr uint16_t kCode30 = 30;
constexpr uint16_t kCode80 = 80;
constexpr uint16_t kCodeTypeText = 119;

}  // namespace

void CConversionFailure::Release() noexcept {
  m_source.Release();
  m_target.Release();
}

// Also drops the alternative flag, so SetAlternative has to be called after the initialiser, not
// before it.
void CConversionFailure::Clear() noexcept {
  Release();
  m_source = CValueType();
  m_target = CValueType();
  m_pSourceData = nullptr;
  m_nAlternative = 0;
  m_nShape = kFailureNamesBoth;
}

// The target gets the same type, so the choice of error still works on both codes: type 119 on its
// own reports 1019. The shape is set last because Clear resets it to naming both.
void CConversionFailure::InitFromType(const CValueType& type) noexcept {
  Clear();
  m_source.Assign(type);
  m_target.Assign(type);
  m_nShape = kFailureNamesSource;
}

void CConversionFailure::InitFromCode(uint16_t nSourceCode, const CValueType& target) noexcept {
  Clear();
  m_source = CValueType(nSourceCode, 0);
  m_target.Assign(target);
}

void CConversionFailure::InitFromTypes(const CValueType& source, const CValueType& target) noexcept {
  Clear();
  m_source.Assign(source);
  m_target.Assign(target);
}

void CConversionFailure::InitFromStackEntry(const CStackEntry& source) noexcept {
  InitFromType(source.m_type);
  // Must follow InitFromType, whose Clear nulls this pointer. The entry is borrowed; Release does
  // not touch it.
  m_pSourceData = &source;
}

void CConversionFailure::InitFromEntryAndCode(const CStackEntry& source, uint16_t nTargetCode) noexcept {
  Clear();
  m_source.Assign(source.m_type);
  m_pSourceData = &source;
  m_target = CValueType(nTargetCode, 0);
}

void CConversionFailure::InitFromEntry(const CStackEntry& source, const CValueType& target) noexcept {
  Clear();
  m_source.Assign(source.m_type);
  m_pSourceData = &source;
  m_target.Assign(target);
}

void CConversionFailure::InitFromCodes(uint16_t nSourceCode, uint16_t nTargetCode) noexcept {
  Clear();
  m_source = CValueType(nSourceCode, 0);
  m_target = CValueType(nTargetCode, 0);
}

// The flag is tested first because it overrides every pair. The other tests cannot overlap, as
// their targets 80, 28 and 119 differ.
uint32_t CConversionFailure::nChosenError() const noexcept {
  // Both getters mask out bit 0x100, so a code of 284 (256 + 28) is compared as 28.
  const uint16_t nFrom = nSourceCode();
  const uint16_t nTo = nTargetCode();
  if (m_nAlternative) return kErrConversionAlternative;
  if (nFrom == kCodeBuffer && nTo == kCode80) return kErrBufferToType80;
  if (nFrom == kCode30 && nTo == kCodeBuffer) return kErrType30ToBuffer;
  if (nTo == kCodeTypeText) return kErrConversionToTypeText;
  return kErrConversionFailed;
}

void CConversionFailure::Report(CXError* pError, int32_t nUel) const noexcept {
  ReportAs(pError, nUel, nChosenError());
}

void CConversionFailure::ReportAs(CXError* pError, int32_t nUel, uint32_t nError) const noexcept {
  ReportNamedAs(pError, nUel, nError, nullptr);
}

// The texts are passed in a fixed order: name if given, source, then target if the shape names
// both. The message behind nError has to fit that number and order.
void CConversionFailure::ReportNamedAs(CXError* pError, int32_t nUel, uint32_t nError,
                                       const char16_t* pszName) const noexcept {
  if (!pError) return;
  try {
    // Kept in a local string because SetError receives a bare pointer into it.
    const std::u16string source = TypeDisplayText(m_source);
    if (m_nShape == kFailureNamesSource) {
      if (pszName)
        pError->SetError(VmModuleInfo(), nError, pszName, source.c_str());
      else
        pError->SetError(VmModuleInfo(), nError, source.c_str());
    } else {
      const std::u16string target = TypeDisplayText(m_target);
      if (pszName)
        pError->SetError(VmModuleInfo(), nError, pszName, source.c_str(), target.c_str());
      else
        pError->SetError(VmModuleInfo(), nError, source.c_str(), target.c_str());
    }
  } catch (...) {
    // Building the names can throw, for instance when memory runs out. The error number is still
    // reported then, with empty texts.
    pError->SetError(VmModuleInfo(), nError, u"", u"");
  }
  // Placed after the try block so that the fallback report carries the location too.
  if (nUel) pError->AddFormattedText(u"UEL = %d", int(nUel));
}

// The fresh record never has the alternative flag set, so error 1143 cannot come from here. Its
// destructor releases the value types.
void ReportConversionFailure(CXError* pError, uint16_t nSourceCode, uint16_t nTargetCode, int32_t nUel) noexcept {
  CConversionFailure failure;
  failure.InitFromCodes(nSourceCode, nTargetCode);
  failure.Report(pError, nUel);
}
