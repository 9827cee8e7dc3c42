// The full path of a data file: folder (settings, defaults, description),
// physical name and extension composed and completed against the
// program's folder inside the device root; and the changes of a file's
// folder or path.
#include <cstring>

#include "database/component/DatabaseModule.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineFiles.h"
#include "database/foundation/TextFolding.h"

namespace {

std::u16string WithoutTrailingSeparators(std::u16string text) {
  while (!text.empty() && (text.back() == u'\\' || text.back() == u'/')) text.pop_back();
  return text;
}

bool bSameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  char16_t first[kEnginePathChars], second[kEnginePathChars];
  nMapString(kMapIgnoreCase, first, kEnginePathChars, a.c_str());
  nMapString(kMapIgnoreCase, second, kEnginePathChars, b.c_str());
  return std::u16string(first) == std::u16string(second);
}

}  // namespace

// Joins the parts and adds a missing separator or dot: "data", "client" and "dat" give
// "data\client.dat". The result is cut at 260 characters, which leaves the last of the 261 places
// for the closing zero.
void CEngineCore::ComposePath(char16_t out[261], const std::u16string& folder, const std::u16string& name,
                              const std::u16string& extension) const {
  // A physical name that is a full path of its own takes no folder.
  const bool bFull = !name.empty() && (name[0] == u'\\' || name[0] == u'/' || name.find(u':') != name.npos);
  std::u16string path = bFull ? std::u16string() : folder;
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  path += name;
  if (!extension.empty()) {
    if (extension[0] != u'.') path += u'.';
    path += extension;
  }
  const size_t n = path.size() < 260 ? path.size() : 260;
  std::memcpy(out, path.data(), n * sizeof(char16_t));
  out[n] = 0;
}

// Gives the folder in a form that starts from ".": an empty one becomes ".", and both "data\" and
// ".\data\" become ".\data". The prefix test keeps ".\" from being added twice.
std::u16string CEngineCore::GetRelativeFolder(const std::u16string& name, CFileDescription& description) {
  const std::u16string folder = pszGetFileFolder(name, description.Folder());
  if (folder.empty()) return u".";
  if (folder.rfind(u".\\", 0) == 0) return WithoutTrailingSeparators(folder);
  return WithoutTrailingSeparators(u".\\" + folder);
}

// The physical name in the settings wins over the one in the description. Asking for the settings
// with create set enters them in the table when the file had none, so even building a path can add
// an entry.
void CEngineCore::BuildFilePath(const std::u16string& name, CFileDescription& description, char16_t out[261]) {
  const CFileSettings* settings = pGetFileSettings(name, nullptr, true, true);
  const std::u16string& physical =
      settings->PhysicalName().empty() ? description.PhysicalName() : settings->PhysicalName();
  ComposePath(out, GetRelativeFolder(name, description), physical, description.Extension());
}

// The description found here is a reference this method must release, also when the path cannot be
// built.
void CEngineCore::BuildFilePathOfName(const std::u16string& name, char16_t out[261]) {
  CFileDescription* description = pFindDescription(pszResolveAlias(name));
  try {
    BuildFilePath(name, *description, out);
  } catch (...) {
    description->Release();
    throw;
  }
  description->Release();
}

// Kind 13 gets the bare physical name, with no folder or extension; kinds 4, 10 and 17 raise an
// error. The other kinds get the composed path, where the connection's folder goes ahead of the
// description's.
std::u16string CEngineCore::pszFilePath(const std::u16string& name, CFileDescription& description,
                                        int32_t physicalKind) {
  if (physicalKind == 4 || physicalKind == 10 || physicalKind == 17)
    RaiseCoreError(kErrNotATableKind, 17, name.c_str());  // files of the remote-call server are not reached here
  if (physicalKind == 13) {
    const std::u16string* physical = pszGetPhysicalName(name);
    return physical ? *physical : description.PhysicalName();
  }
  char16_t path[kEnginePathChars];
  ComposeAbsolutePath(path, name, description.Folder(), pszConnectionFolder(name, description),
                      description.PhysicalName(), description.Extension());
  return path;
}

// The folder in the settings or defaults comes first, then the connection's, then the one passed
// in. The file name is the settings' physical name, else the given one, else the logical name
// itself, so a file with no physical name still gets a path.
void CEngineCore::ComposeAbsolutePath(char16_t out[261], const std::u16string& name, const std::u16string& folder,
                                      const std::u16string& connectionFolder, const std::u16string& physicalName,
                                      const std::u16string& extension) {
  char16_t built[kEnginePathChars];
  BuildFolder(name, pszGetFileFolder(name, connectionFolder.empty() ? folder : connectionFolder), u"", built);
  const std::u16string* stored = pszGetPhysicalName(name);
  const std::u16string& physical = stored ? *stored : physicalName.empty() ? name : physicalName;
  char16_t composed[kEnginePathChars];
  ComposePath(composed, built, physical, extension);
  const std::u16string text = composed;
  // A path that begins with a separator or ends in a colon is taken as it stands and is not
  // completed.
  if ((!text.empty() && text.back() == u':') || text[0] == u'\\' || text[0] == u'/') {
    std::memcpy(out, composed, sizeof(composed));
    return;
  }
  if (bCompletePath(out, composed, 0, nullptr)) return;
  // The completion is run again only to fill the error with the details of its failure; the error
  // is thrown whatever this second call answers.
  _CXErrorModule7 error(kErrFullPath, composed);
  bCompletePath(out, composed, 0, &error.Error());
  throw error;
}

// Lets no exception out: an engine error is copied to the caller's error object, and any other
// failure is reported as kErrMemory. The text in out is assigned only once the path has been
// found.
bool CEngineCore::bGetFileFullPath(const std::u16string& name, std::u16string* out, CXError& error) noexcept {
  try {
    CFileDescription* description = pFindDescription(pszResolveAlias(name));
    try {
      *out = pszFilePath(name, *description, 1);
    } catch (...) {
      description->Release();
      throw;
    }
    description->Release();
    return true;
  } catch (_CXErrorModule7& failure) {
    error.CopyFrom(failure.Error());
  } catch (...) {
    error.CopyFrom(_CXErrorModule7(kErrMemory).Error());
  }
  return false;
}

// Builds the path of each file of the analysis until one matches, ignoring case; the first match
// wins and no match gives an empty name. The built paths lose their leading ".\", so the path to
// look for must come without it: "data\client.dat", not ".\data\client.dat". Each file tried also
// gets its settings entered through BuildFilePath.
std::u16string CEngineCore::pszLogicalNameOfPath(const std::u16string& path) {
  if (!m_analysis) return {};
  for (const std::u16string& name : m_analysis->FileNames()) {
    char16_t built[kEnginePathChars];
    BuildFilePathOfName(name, built);
    std::u16string relative = built;
    if (relative.rfind(u".\\", 0) == 0 || relative.rfind(u"./", 0) == 0) relative.erase(0, 2);
    if (bSameIgnoringCase(relative, path)) return name;
  }
  return {};
}

// Splits the path at its last separator or colon, then the rest at its last dot: "data\client.dat"
// gives folder "data\", name "client" and extension ".dat". The extension keeps its dot and is
// stored in the description, so without a description it goes nowhere.
void CEngineCore::SetFilePath(const std::u16string& path, const std::u16string& name, CFileDescription* description) {
  const size_t slash = path.find_last_of(u"\\/:");
  std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  std::u16string extension;
  const size_t dot = file.rfind(u'.');
  if (dot != std::u16string::npos) {
    extension = file.substr(dot);
    file.erase(dot);
  }
  // A bare file name means the current folder. It is stored as "." because an empty folder in the
  // settings would let the default folder take over in pszGetFileFolder.
  if (folder.empty()) folder = u".";
  CFileSettings* settings = pGetFileSettings(name, nullptr, true, true);
  // The connection is cleared first, so the file is then found by its folder and name.
  // SetFileFolder next closes an open source before the physical name changes.
  settings->SetConnection(nullptr);
  SetFileFolder(name, folder);
  settings->SetPhysicalName(file);
  if (description) description->SetExtension(extension);
}

// Open sources are closed before the folder changes, all of them under "*".
void CEngineCore::SetFileFolder(const std::u16string& name, const std::u16string& folder) {
  if (name == u"*") {
    CloseAllDataSources();
    SetDefaultFolder(folder);
    return;
  }
  if (CDataSource* open = pFindOpenDataSource(name)) CloseDataSource(open);
  pGetFileSettings(name, nullptr, true, true)->SetFolder(folder);
}

void CEngineCore::SetDefaultFolder(const std::u16string& folder) {
  m_defaultSettings.SetFolder(folder);
  CLocked locked(*this);
  // The entries give up their own folders; otherwise pszGetFileFolder would go on preferring them
  // to the new default.
  for (auto& [key, settings] : m_settings) settings->ForgetFolder();
}

// Answers false with no analysis, no record, bit 1 set in the flags, or a connection whose
// provider is not native. A named connection that the analysis does not find does not prevent an
// answer.
bool CEngineCore::bGetAnalysisFilePhysicalName(const std::u16string& name, std::u16string* out) {
  SAnalysisFileRecord record;
  if (!m_analysis || !m_analysis->bGetFileRecord(name, &record) || (record.flags & 1)) return false;
  if (!record.connection.empty()) {
    const CConnectionDescription* connection = m_analysis->pFindConnection(record.connection);
    if (connection && connection->nGetProviderKind() != kProviderNative) return false;
  }
  *out = record.physicalName;
  return true;
}
