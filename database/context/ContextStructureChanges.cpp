// Data files brought up to date with the analysis and rewritten under a
// new password. A file is converted only when its stored description
// differs from the analysis's (or its password changes), and only forward:
// the analysis's description must be newer than the stored one. The
// conversion of a local file rewrites it by copy; a file of a database
// server is converted by its server, which this engine does not reach.
#include <algorithm>
#include <string>
#include <vector>

#include "common/files/PathHelpers.h"
#include "database/component/EngineManager.h"
#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/StructureChange.h"
#include "database/settings/FileSettings.h"

namespace {

constexpr uint32_t kLocationOptions = 160, kLocationKind = 161, kLocationServer = 162, kLocationNames = 163,
                   kLocationVersion = 164;

struct SDescriptionUse {
  CFileDescription* held;
  ~SDescriptionUse() {
    if (held) held->Release();
  }
};

// The local files are converted here; a server's files by their server.
void RequireLocalAccess(CEngineCore& core, const std::u16string& name) {
  CConnectionDescription* connection = core.pGetConnectionDescription(name);
  const uint32_t kind = connection ? connection->nGetProviderKind() : uint32_t(kProviderNative);
  if (connection) connection->Release();
  if (kind == kProviderServer) RaiseUnavailable(kLocationServer);
  if (kind != kProviderNative) ThrowInternalError(kModuleEngineCore, kLocationKind, kErrNotConvertible, name.c_str());
}

std::u16string OldPassword(CEngineCore& core, const std::u16string& name) {
  const CFileSettings* settings = core.pGetFileSettings(name, nullptr, false, true);
  return settings ? settings->Password() : std::u16string();
}

std::u16string WithoutExtension(const std::u16string& path) {
  const size_t fileStart = path.size() - FileNameOf(path).size();
  const size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos || dot < fileStart ? path : path.substr(0, dot);
}

// The base of the converted file in the folder: the file's own name there.
std::u16string BaseInFolder(const std::u16string& folder, const std::u16string& path) {
  if (folder.empty()) return u"";
  const bool separated = folder.back() == u'\\' || folder.back() == u'/';
  return folder + (separated ? u"" : u"\\") + FileNameOf(WithoutExtension(path));
}

std::vector<std::u16string> FileNames(const CAnalysis* analysis, const std::u16string& names) {
  std::vector<std::u16string> files;
  if (names == u"*") return analysis ? analysis->FileNames() : files;
  for (size_t start = 0; start <= names.size();) {
    const size_t comma = std::min(names.find(u',', start), names.size());
    if (comma > start) files.push_back(names.substr(start, comma - start));
    start = comma + 1;
  }
  return files;
}

void CompleteProgress(CProgressGauge* progress) {
  if (progress) progress->SetPosition(progress->nGetMaximum());
}

}  // namespace

void CDatabaseContext::ConvertLocalFile(const std::u16string& name, CFileDescription& analysis,
                                        const std::u16string& newPassword, const std::u16string& path,
                                        uint32_t options, const std::u16string& folder, CProgressGauge* progress) {
  // Another holder of the file would go on with the files it opened.
  if (CPhysicalFile* shared = m_manager.pFindSharedFile(path)) {
    m_manager.ReleasePhysicalFile(shared);
    RaiseDataFileError(kErrRecordLocked, path);
  }
  const std::u16string oldPassword = OldPassword(m_core, name);
  const SDescriptionUse stored{m_core.pReadFileDescription(path)};
  const SDescriptionUse target{analysis.pCopy()};
  target.held->TakeStoredFields(*stored.held);  // the file's own header settings go with it
  CLocalFile file(WithoutExtension(path), kPhysicalLocal);
  file.Initialize(stored.held);
  CStructureChange plan;
  plan.options = (options & kConvertPassword) ? uint32_t(kChangePassword) : 0u;
  // Other versions and names, accepted above.
  if (options & kConvertNamesOnly) plan.options |= kChangeAcceptLowerGeneration;
  if (options & kConvertNamesDiffer) plan.options |= kChangeAcceptFirstName;
  if (options & kConvertSecondNamesDiffer) plan.options |= kChangeAcceptSecondName;
  plan.oldPassword = oldPassword;
  plan.newPassword = newPassword;
  // A file converted into a folder is a copy made there; the old one stays.
  plan.newBase = BaseInFolder(folder, path);
  plan.keepBackup = !plan.newBase.empty();
  file.ConvertStructure(target.held, plan, progress);
}

bool CDatabaseContext::ConvertFileIfNeeded(const std::u16string& name, uint32_t options,
                                           const std::u16string& password, CFileDescription& analysis,
                                           const std::u16string& folder, CProgressGauge* progress) {
  RequireLocalAccess(m_core, name);
  const std::u16string oldPassword = OldPassword(m_core, name);
  const std::u16string path = m_core.pszFilePath(m_core.pszResolveAlias(name), analysis, kPhysicalLocal);
  const SDescriptionUse stored{m_core.pReadFileDescription(path)};
  const bool passwordChanges = (options & kConvertPassword) && password != oldPassword;
  if (stored.held->bCompare(analysis, kCompareItems | kCompareKeys, nullptr) && !passwordChanges) return true;
  const bool namesDiffer = FoldedName(stored.held->Name()) != FoldedName(analysis.Name());
  const bool secondNamesDiffer = FoldedName(stored.held->ShortCode()) != FoldedName(analysis.ShortCode());
  if (options & kConvertNamesOnly) {
    if (namesDiffer) options |= kConvertNamesDiffer;
    if (secondNamesDiffer) options |= kConvertSecondNamesDiffer;
  } else {
    if (namesDiffer || secondNamesDiffer)
      ThrowInternalError(kModuleEngineCore, kLocationNames, kErrNamesDiffer, name.c_str());
    const uint32_t storedVersion = stored.held->nGeneration(), version = analysis.nGeneration();
    if (version < storedVersion || (version == storedVersion && !passwordChanges))
      ThrowInternalError(kModuleEngineCore, kLocationVersion, kErrDescriptionNotNewer, name.c_str());
  }
  ConvertLocalFile(name, analysis, password, path, options, folder, progress);
  CompleteProgress(progress);
  if (options & kConvertPassword) m_core.SetFilePassword(name, password);
  return true;
}

bool CDatabaseContext::ModifyOneFile(const std::u16string& name, uint32_t options, const std::u16string& password,
                                     const std::u16string& folder, CProgressGauge* progress) {
  if (!bFileExists(name)) return true;
  // The file is rewritten under this context's open source, which holds
  // the description it was opened with.
  if (CDataSource* open = m_core.pFindOpenDataSource(name)) m_core.CloseDataSource(open);
  const SDescriptionUse analysis{m_core.pFindDescription(m_core.pszResolveAlias(name))};
  return ConvertFileIfNeeded(name, options, password, *analysis.held, folder, progress);
}

bool CDatabaseContext::ModifyStructure(const std::u16string& names, uint32_t options, const std::u16string& password,
                                       const std::u16string& folder, CProgressGauge* progress) {
  FramedCall call;
  call.fileName = pszErrorFileName(names, nullptr);
  return bRunFramed(call, [&] {
    if (options & ~(kConvertPassword | kConvertNamesOnly | kConvertPassed)) RefuseOption(kLocationOptions);
    const bool several = names == u"*" || names.find(u',') != std::u16string::npos;
    if (!several) return ModifyOneFile(names, options, password, folder, progress);
    for (const std::u16string& name : FileNames(m_core.pGetAnalysis(), names))
      if (!ModifyOneFile(name, options, password, folder, nullptr)) return false;
    CompleteProgress(progress);
    return true;
  });
}

bool CDatabaseContext::ChangeFilePassword(const std::u16string& name, const std::u16string& password) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* source = pGetOperationSource(name, kNeedRead, false, u"");
    const std::u16string logical = source->LogicalName();
    RequireLocalAccess(m_core, logical);
    auto* local = dynamic_cast<CLocalFile*>(source->pGetPhysicalFile());
    if (!local) RaiseUnavailable(kLocationKind);
    const std::u16string path = local->DataPath();
    const SDescriptionUse description{source->pGetDescription()->pCopy()};
    m_core.CloseDataSource(source);
    ConvertLocalFile(logical, *description.held, password, path, kConvertPassword | kConvertPassed, u"", nullptr);
    m_core.SetFilePassword(logical, password);
    return true;
  });
}
