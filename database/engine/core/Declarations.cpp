// Files declared at run time under a logical name: from a description
// file, or from an existing data file whose header holds its description
// (an external file); and the declaration forgotten again.
#include "database/datasource/DataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/RefCounted.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/PasswordKey.h"

namespace {

bool bIsTrimmedName(const std::u16string& name) noexcept {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  return !name.empty() && !blank(name.front()) && !blank(name.back());
}

void CheckTrimmed(const std::u16string& name, uint32_t location) {
  if (!bIsTrimmedName(name)) RaiseCoreError(kErrUntrimmedName, location, name.c_str());
}

// The description's use taken by its reader, given back on every path.
struct SHeldDescription {
  CFileDescription* description;
  ~SHeldDescription() {
    if (description) description->Release();
  }
};

}  // namespace

CFileDescription* CEngineCore::pReadFileDescription(const std::u16string& path, const std::u16string& password,
                                                    const std::u16string& name) {
  CDataFile file(nullptr);
  if (password.empty()) file.Open(path, true);
  else OpenWithPassword(file, path, true, name, password.c_str());
  CFileDescription* description = file.pGetDescription();
  if (!description) RaiseCoreError(kErrNoDescriptionSource, 60, path.c_str());
  description->AddRef();
  // A file of the analysis read from its data file gets what the analysis
  // knows of it: the links of its items, its code, folder and name.
  if (!name.empty() && m_analysis && bAnalysisKnowsName(name)) {
    try {
      const UseHolder<CFileDescription> known(pDescriptionFromAnalysisOrDeclared(name));
      MergeDescription(*description, *known);
    } catch (...) {
      description->Release();
      throw;
    }
  }
  return description;
}

void CEngineCore::DeclareDescription(CFileDescription* description, const std::u16string& name,
                                     const std::u16string& path) {
  description->SetName(name);
  description->SetPhysicalName(u"");
  m_knownNames.AddUse(description, name, kKnownDeclared);
  if (!path.empty()) SetFilePath(path, name, description);
}

void CEngineCore::DeclareFromDescriptionFile(const std::u16string& descriptionFile, const std::u16string& password,
                                             const std::u16string& name, const std::u16string& path) {
  CLocked locked(*this);
  CheckTrimmed(name, 61);
  CheckNameFree(name);
  SHeldDescription held{pLoadDescriptionFile(name, descriptionFile, password, true)};
  if (!held.description) RaiseCoreError(kErrNoDescriptionSource, 62, name.c_str());
  DeclareDescription(held.description, name, path);
}

CDataSource* CEngineCore::pDeclareExternalFile(const std::u16string& path, const std::u16string& name,
                                               const std::u16string& password) {
  CLocked locked(*this);
  CheckTrimmed(name, 63);
  CheckNameFree(name);
  const CFileSettings* settings = pGetFileSettings(name, nullptr, true, true);
  const std::u16string& checked = password.empty() ? settings->Password() : password;
  SHeldDescription held{pReadFileDescription(path, checked, name)};
  DeclareDescription(held.description, name, path);
  try {
    return pGetOrOpenDataSource(name, true, password, true, 0);
  } catch (...) {
    m_knownNames.RemoveDeclared(name);
    throw;
  }
}

void CEngineCore::ForgetDeclaredName(const std::u16string& name) {
  CLocked locked(*this);
  const std::u16string resolved = pszResolveAlias(name);
  if (bAnalysisKnowsName(resolved)) RaiseCoreError(kErrAnalysisFileForgotten, 64, name.c_str());
  m_knownNames.RemoveDeclared(resolved);
  bDropQuery(name);
}

bool CEngineCore::bForgetName(const std::u16string& name) {
  CLocked locked(*this);
  const std::u16string resolved = pszResolveAlias(name);
  if (bAnalysisKnowsName(resolved)) return false;
  if (CDataSource* open = pFindOpenDataSource(name)) CloseDataSource(open);
  // A temporary name standing for another temporary name takes it along.
  const std::u16string* target = m_aliases.pFindTarget(name);
  if (target && m_knownNames.nKind(resolved) == kKnownDeclared && m_knownNames.nKind(name) == kKnownDeclared) {
    const std::u16string next = *target;
    m_aliases.RemoveAlias(name);
    bForgetName(next);
  }
  return true;
}
