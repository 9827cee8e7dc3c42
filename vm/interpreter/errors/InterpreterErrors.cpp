/*
 * Adds source positions and too-recent-code reports to the caller's error object; a null object
 * gets no source line.
 */
#include "vm/interpreter/errors/InterpreterErrors.h"

#include "common/errors/CXError.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"

void AddSourceLine(CXError* pError, const char16_t* pszFile, int nLine) noexcept {
  if (pError) pError->AddFormattedText(u"%s, %d", pszFile, nLine);
}

void ReportNewFeature(CXError* pError, uint32_t nCodeVersion, uint32_t nPlace) noexcept {
  ReportCodeTooRecent(pError, 1, nCodeVersion, nPlace);
}
