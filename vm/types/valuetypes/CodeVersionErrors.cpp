/*
 * Builds the errors for code that is too old or too recent: with a null error object nothing
 * happens, otherwise the error number is set first and the explaining lines are added after it.
 */
#include "vm/types/valuetypes/CodeVersionErrors.h"

#include "common/errors/CXError.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint32_t { kErrCodeTooOld = 1051 };

void AddVersionLines(CXError* pError, uint32_t nCodeVersion) noexcept {
  pError->AddFormattedText(u" - version du code compile a executer : %d", int(nCodeVersion));
  pError->AddFormattedText(u" - version actuelle du moteur d'execution : %d", int(kEngineCodeVersion));
  pError->AddFormattedText(u" - version compatible du moteur d'execution : %d", int(kCompatibleCodeVersion));
}

}  // namespace

void ReportCodeTooOld(CXError* pError, uint32_t nCodeVersion) noexcept {
  if (!pError) return;
  SetVmError(pError, kErrCodeTooOld);
  pError->AddText(u"Code trop ancien");
  AddVersionLines(pError, nCodeVersion);
}

void ReportCodeTooRecent(CXError* pError, uint32_t nKind, uint32_t nCodeVersion, uint32_t nUel) noexcept {
  if (!pError) return;
  // Indexed by kind; a null entry adds no line. Kind 2 thus gives the version lines and UEL, while
  // kind 3 and kinds from 6 up give UEL alone.
  static const char16_t* const kKindLines[] = {u"Code trop recent", u"Nouvelle fonctionnalite", nullptr,
                                               nullptr, u"Nouvelle propriete", u"Nouvel accesseur"};
  SetVmError(pError, kErrCodeTooRecent);
  if (nKind < 6 && kKindLines[nKind]) pError->AddText(kKindLines[nKind]);
  if (nKind <= 2) AddVersionLines(pError, nCodeVersion);
  pError->AddFormattedText(u"UEL = %d", int(nUel));
}
