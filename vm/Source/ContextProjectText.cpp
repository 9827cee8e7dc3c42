#include "common/errors/CXError.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ProjectTextLookup.h"

// Operation 174 of the context's table: a text of the running project, kept
// in the context's text buffer so that the caller may read it until the
// context's next text.

namespace {

ProjectTextLookup gpfnProjectText = nullptr;

}  // namespace

ProjectTextLookup SetProjectTextLookup(ProjectTextLookup pfnLookup) noexcept {
  const ProjectTextLookup pfnPrevious = gpfnProjectText;
  gpfnProjectText = pfnLookup;
  return pfnPrevious;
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
