#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectTextLookup.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

// Operation 174 of the context's table: a text of the running project, kept
// in the context's text buffer so that the caller may read it until the
// context's next text; and the texts of elements the text instructions push.

namespace {

ProjectTextLookup gpfnProjectText = nullptr;
ElementTextLookup gpfnElementText = nullptr;

}  // namespace

ProjectTextLookup SetProjectTextLookup(ProjectTextLookup pfnLookup) noexcept {
  const ProjectTextLookup pfnPrevious = gpfnProjectText;
  gpfnProjectText = pfnLookup;
  return pfnPrevious;
}

ElementTextLookup SetElementTextLookup(ElementTextLookup pfnLookup) noexcept {
  const ElementTextLookup pfnPrevious = gpfnElementText;
  gpfnElementText = pfnLookup;
  return pfnPrevious;
}

bool bElementText(const SCodeBlock* pCode, const std::u16string& element, uint32_t nNumber, std::u16string& text,
                  CXError* pError) noexcept {
  text.clear();
  if (!gpfnElementText) return true;
  try {
    return gpfnElementText(pCode, element, nNumber, text, pError);
  } catch (...) {
    if (pError) SetVmError(pError, kErrNoMemory);
    return false;
  }
}

const char16_t* CExecContext::pszProjectText(uint32_t nNumber) noexcept {
  if (!gpfnProjectText) return nullptr;
  CXError refusal;
  try {
    std::u16string text;
    if (!gpfnProjectText(this, text, nNumber, &refusal)) return nullptr;
    m_sHostText = std::move(text);
  } catch (...) {
    return nullptr;
  }
  return m_sHostText.c_str();
}
