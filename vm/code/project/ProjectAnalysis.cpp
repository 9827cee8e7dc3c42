// The project's title and the opening of the analysis its description
// names, at the start of the run.
#include "common/errors/ModuleMessages.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"

namespace {

// The run modes whose title stays the default text under kTitleByRunMode.
bool bRunModeKeepsDefaultTitle(uint32_t runMode) noexcept {
  return runMode == 0 || runMode == kRunModeDevice || runMode == 20;
}

}  // namespace

bool CProject::bInitTitle(bool openAnalysis, uint32_t number, uint32_t kind, CXError& error) {
  const bool analysisNamed = m_description && !m_description->AnalysisPath().empty();
  const bool hasLanguage = m_texts.nLanguage() != 0;
  bool fromLanguage = hasLanguage;
  if (openAnalysis && analysisNamed) {
    if (kind == kTitleByRunMode) fromLanguage = hasLanguage && !bRunModeKeepsDefaultTitle(m_environment.runMode);
    else if (kind == kTitleDefault) fromLanguage = false;
    else if (kind == kTitleFromLanguage) fromLanguage = true;
  }
  // A text the language does not hold leaves the default text: the title is
  // never emptied by a missing translation.
  std::u16string text;
  const std::u16string& defaultText = m_description && !m_description->Name().empty() ? m_description->Name() : m_name;
  m_title = fromLanguage && m_texts.bLibraryText(nullptr, number, text, nullptr) && !text.empty() ? text : defaultText;
  if (!openAnalysis || !analysisNamed) return true;
  return nRunInitialisation(error) != 0;
}

int32_t CProject::nRunInitialisation(CXError& error) { return bOpenAnalysis(m_title, error) ? 1 : 0; }

bool CProject::bOpenAnalysis(const std::u16string& elementName, CXError& error) {
  if (!m_description || m_description->AnalysisPath().empty()) return true;
  IProjectRuntime* runtime = m_environment.runtime;
  if (!runtime) return true;
  const std::u16string path = m_description->AnalysisFile(m_environment.runMode == 20);
  const std::u16string& password = m_description->AnalysisPassword();
  if (runtime->bOpenAnalysisInContext(*this, path, password.empty() ? nullptr : &password, error)) return true;
  // The opening's own error names the engine's failure; one that gave none
  // still fails with the analysis named.
  if (!error.bIsError()) {
    error.SetError(VmModuleInfo(), kErrElementLoad, elementName.c_str());
    error.AddText(path.c_str());
  }
  return false;
}
