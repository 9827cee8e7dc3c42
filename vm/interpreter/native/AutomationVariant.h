#pragma once
// Automation VARIANTs on the evaluation stack (slot code 71: a heap copy
// owned by the slot) and the automation support that copies and clears
// them. The automation bridge installs its support; until then a VARIANT
// cannot be pushed.
#include <cstdint>

class CExecContext;
class CXError;

// A 16-byte automation VARIANT: its type word, three reserved words and
// 8 bytes of value.
struct SVariant {
  uint16_t nType;
  uint16_t anReserved[3];
  uint8_t abValue[8];
};
static_assert(sizeof(SVariant) == 16);

class IAutomationSupport {
 public:
  virtual void VariantInit(SVariant* pVariant) noexcept = 0;
  // The HRESULT of the copy (negative: failed).
  virtual int32_t nVariantCopy(SVariant* pTarget, const SVariant* pSource) noexcept = 0;
  virtual void VariantClear(SVariant* pVariant) noexcept = 0;

 protected:
  ~IAutomationSupport() = default;
};

// Installs (or, with null, removes) the support; slots of code 71 are
// cleared and duplicated through it from then on.
void InstallAutomationSupport(IAutomationSupport* pSupport) noexcept;
// The installed support (null when none).
IAutomationSupport* pInstalledAutomationSupport() noexcept;
// The context's automation support, bound on first use; false with the
// error set when there is none.
bool bBindAutomation(CExecContext* pContext, CXError* pError) noexcept;
// A heap copy of a VARIANT; null with error 2211 and the HRESULT set when
// the copy fails or memory runs out.
SVariant* pCopyVariant(IAutomationSupport* pSupport, const SVariant& source, CXError* pError) noexcept;
