// The core's table of file settings: found, created from the defaults,
// shared under the logical name and the short code, or copied privately;
// and the setters that change one file or, under "*", every file.
#include <memory>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/core/NameLists.h"
#include "database/localfile/PhysicalFile.h"

namespace {

bool bSameName(const std::u16string& a, const std::u16string& b) { return FoldedName(a) == FoldedName(b); }

}  // namespace

// Looks up the folded name, so names that fold alike share an entry. It takes no lock and adds no
// reference; pGetFileSettings calls it while holding CLocked.
CFileSettings* CEngineCore::pFindSettings(const std::u16string& key) const {
  const auto entry = m_settings.find(FoldedName(key));
  return entry == m_settings.end() ? nullptr : entry->second;
}

// Each key holds one reference of its own. The new reference is taken before the old one is
// released, so entering the same object again under its key cannot destroy it.
void CEngineCore::EnterSettings(const std::u16string& key, CFileSettings* settings) {
  settings->AddRef();
  auto [entry, added] = m_settings.try_emplace(FoldedName(key), settings);
  if (!added) {
    entry->second->Release();
    entry->second = settings;
  }
}

void CEngineCore::EraseSettings(const std::u16string& key) noexcept {
  const auto entry = m_settings.find(FoldedName(key));
  if (entry == m_settings.end()) return;
  CFileSettings* settings = entry->second;
  m_settings.erase(entry);
  settings->Release();
}

// With shared set, the answer belongs to the table and carries no extra reference. With create set
// and shared not, the caller gets a private copy that the table does not know. Without create, a
// found entry is returned as it is, and a missing one gives null.
CFileSettings* CEngineCore::pGetFileSettings(const std::u16string& name, const std::u16string* shortCode,
                                             bool create, bool shared) {
  const std::u16string logicalName = NameOrCurrent(name);
  CLocked locked(*this);
  if (CFileSettings* found = pFindSettings(logicalName)) {
    if (create && !shared) return new CFileSettings(*found, logicalName, found->ShortCode());
    return found;
  }
  if (!create) return nullptr;
  std::u16string code;
  if (shortCode) {
    code = *shortCode;
  } else {
    // With no short code given, it is taken from the declared description, else from the analysis.
    // Neither may know the file, and the code then stays empty.
    int32_t origin = 0;
    CFileDescription* description = pFindDeclaredDescription(logicalName, &origin);
    if (!description && m_analysis) description = m_analysis->pFindFile(logicalName);
    if (description) {
      code = description->ShortCode();
      description->Release();
    }
  }
  if (!code.empty()) {
    if (CFileSettings* entry = pFindSettings(code)) {
      // The entry under the code already serves another logical name. The code is dropped, so the
      // new settings are entered under the logical name only and the other file keeps its key.
      if (!bSameName(entry->LogicalName(), entry->ShortCode())) {
        code.clear();
      } else {
        // The entry was made under its short code alone, before its logical name was known, and is
        // now taken over. Settings first made as "CU" become those of "Customer" when that name
        // comes with code "CU", and both keys then lead to one object.
        if (!bSameName(logicalName, code)) {
          // This reference keeps the entry alive while EraseSettings gives up what may be the last
          // one.
          entry->AddRef();
          EraseSettings(code);
          entry->SetLogicalName(logicalName);
          EnterSettings(logicalName, entry);
          EnterSettings(code, entry);
          entry->Release();
        }
        return shared ? entry : new CFileSettings(*entry, logicalName, entry->ShortCode());
      }
    }
  }
  auto made = std::make_unique<CFileSettings>(m_defaultSettings, logicalName, code);
  if (!shared) return made.release();
  CFileSettings* settings = made.release();
  EnterSettings(logicalName, settings);
  // A code equal to the logical name needs no second key.
  if (!code.empty() && !bSameName(code, logicalName)) EnterSettings(code, settings);
  return settings;
}

uint32_t CEngineCore::nSetFileMode(const std::u16string& name, uint32_t mode, uint32_t lockMethod) {
  const std::u16string logicalName = NameOrCurrent(name);
  CFileSettings* settings = pGetFileSettings(logicalName, nullptr, false, true);
  // An entry is made only when the request departs from the defaults; a file without settings
  // follows those anyway.
  const bool departs = mode != m_defaultSettings.nAccessMode() || lockMethod != m_defaultSettings.nLockMethod();
  if (!settings && departs) settings = pGetFileSettings(logicalName, nullptr, true, true);
  uint32_t result = m_defaultSettings.nAccessMode();
  if (settings) {
    const uint32_t previous = settings->nAccessMode();
    const bool modeChanged = settings->SetAccessMode(mode);
    // Both setters run before the results are tested; joined in one condition with ||, a changed
    // mode would skip the lock method.
    const bool methodChanged = settings->SetLockMethod(lockMethod);
    if (modeChanged || methodChanged) result = previous;
  }
  CDataSource* source = pFindOpenDataSource(logicalName);
  if (source && source->pGetPhysicalFile()) {
    nApplyModeToPhysicalFile(source->pGetPhysicalFile(), mode, lockMethod);
    SetCurrentDataSource(source);
  }
  return result;
}

// The mode is applied only if one of this core's open sources uses the file; otherwise the answer
// is 0. It is set under the owner's number.
uint32_t CEngineCore::nApplyModeToPhysicalFile(CPhysicalFile* file, uint32_t mode, uint32_t lockMethod) {
  CLocked locked(*this);
  for (CDataSource* source : OpenSources())
    if (source->pGetPhysicalFile() == file) return file->nSetLockMode(m_owner.nGetNumber(), mode, lockMethod);
  return 0;
}

uint32_t CEngineCore::nSetDefaultMode(uint32_t mode, uint32_t lockMethod) {
  const uint32_t previous = m_defaultSettings.nAccessMode();
  m_defaultSettings.SetLockMethod(lockMethod);
  m_manager.SetDefaultLockMode(m_owner, mode, lockMethod);
  m_defaultSettings.SetAccessMode(mode);
  CLocked locked(*this);
  // A new default also overwrites what single files had set for themselves.
  for (auto& [key, settings] : m_settings) {
    settings->SetLockMethod(lockMethod);
    settings->SetAccessMode(mode);
  }
  return previous;
}

// Under "*" the defaults, the table and the open sources all take the handling, so both present
// and later files follow it. For one file, an open source takes it in its own settings and the
// table is not consulted.
void CEngineCore::SetErrorHandling(const std::u16string& name, int32_t mode, uint32_t kind,
                                   const std::u16string& procedureName, void* procedure) {
  if (name == u"*") {
    m_defaultSettings.SetErrorHandling(kind, mode, procedureName, procedure);
    CLocked locked(*this);
    for (auto& [key, settings] : m_settings) settings->SetErrorHandling(kind, mode, procedureName, procedure);
    for (CDataSource* source : OpenSources()) source->Settings().SetErrorHandling(kind, mode, procedureName, procedure);
    return;
  }
  const std::u16string logicalName = NameOrCurrent(name);
  if (CDataSource* source = pFindOpenDataSource(logicalName)) {
    source->Settings().SetErrorHandling(kind, mode, procedureName, procedure);
    return;
  }
  pGetFileSettings(logicalName, nullptr, true, true)->SetErrorHandling(kind, mode, procedureName, procedure);
}

int32_t CEngineCore::nItemOption(const std::u16string& name, const std::u16string& item, uint32_t option,
                                 int32_t value) {
  if (name == u"*") {
    const int32_t previous = m_defaultSettings.nSetItemOption(item, option, value);
    CLocked locked(*this);
    for (auto& [key, settings] : m_settings) settings->nSetItemOption(item, option, value);
    for (CDataSource* source : OpenSources()) source->Settings().nSetItemOption(u"*", option, value);
    return previous;
  }
  const std::u16string logicalName = NameOrCurrent(name);
  if (CDataSource* source = pFindOpenDataSource(logicalName))
    return source->Settings().nSetItemOption(item, option, value);
  CFileSettings* settings = pGetFileSettings(logicalName, nullptr, false, true);
  if (!settings) {
    const int32_t inForce = m_defaultSettings.nItemOption(item, option);
    // Asking for the value already in force makes no entry, so the file goes on following the
    // defaults: with a default of 0, setting 0 changes nothing.
    if (value == inForce) return inForce;
    settings = pGetFileSettings(logicalName, nullptr, true, true);
  }
  return settings->nSetItemOption(item, option, value);
}

void CEngineCore::SetFilePassword(const std::u16string& name, const std::u16string& password) {
  // The flag is stored apart from the text, so that an empty password can also count as given.
  const auto apply = [&password](CFileSettings& settings) {
    settings.SetPasswordGiven(true);
    settings.SetPassword(password);
  };
  if (name == u"*") {
    apply(m_defaultSettings);
    CLocked locked(*this);
    for (auto& [key, settings] : m_settings) apply(*settings);
    for (CDataSource* source : OpenSources()) source->SetPassword(password);
    return;
  }
  const std::u16string logicalName = NameOrCurrent(name);
  // An open source takes the password itself and becomes the current one; the table is used only
  // for a file that is not open.
  if (CDataSource* source = pFindOpenDataSource(logicalName)) {
    source->SetPassword(password);
    SetCurrentDataSource(source);
    return;
  }
  apply(*pGetFileSettings(logicalName, nullptr, true, true));
}

int32_t CEngineCore::nFileOption(const std::u16string& name, uint32_t option, int32_t value) {
  if (name == u"*") {
    const int32_t previous = m_defaultSettings.nSetFileOptionNotify(option, value);
    CLocked locked(*this);
    for (auto& [key, settings] : m_settings) settings->nSetFileOptionNotify(option, value);
    for (CDataSource* source : OpenSources()) source->Settings().nSetFileOptionNotify(option, value);
    return previous;
  }
  const std::u16string logicalName = NameOrCurrent(name);
  if (CDataSource* source = pFindOpenDataSource(logicalName)) return source->Settings().nSetFileOptionNotify(option, value);
  CFileSettings* settings = pGetFileSettings(logicalName, nullptr, false, true);
  if (!settings) {
    const int32_t inForce = m_defaultSettings.nGetFileOption(option);
    // No entry is made for a value already in force, nor for an option at or beyond
    // kFileOptionCount.
    if (value == inForce || option >= kFileOptionCount) return inForce;
    settings = pGetFileSettings(logicalName, nullptr, true, true);
  }
  return settings->nSetFileOptionNotify(option, value);
}

// The file's own folder wins, then the default one, then the fallback. An empty folder counts as
// not set at each step.
std::u16string CEngineCore::pszGetFileFolder(const std::u16string& name, const std::u16string& fallback) {
  if (CFileSettings* settings = pGetFileSettings(name, nullptr, false, true)) {
    std::u16string folder = settings->pszGetFolder();
    if (!folder.empty()) return folder;
  }
  std::u16string folder = m_defaultSettings.pszGetFolder();
  return folder.empty() ? fallback : folder;
}

CConnectionDescription* CEngineCore::pGetAssignedConnection(const std::u16string& name) {
  if (CFileSettings* settings = pGetFileSettings(name, nullptr, false, true)) {
    // A file with a folder of its own but no connection is served from that folder, so the default
    // connection must not apply to it. With neither, the default connection is used.
    if (!settings->pGetConnection() && !settings->pszGetFolder().empty()) return nullptr;
    if (settings->pGetConnection()) return settings->pGetConnection();
  }
  return m_defaultSettings.pGetConnection();
}

// The pointer leads into the table's settings and must not be kept once these change. An empty
// physical name gives null, as does a file without settings.
const std::u16string* CEngineCore::pszGetPhysicalName(const std::u16string& name) {
  CFileSettings* settings = pGetFileSettings(name, nullptr, false, true);
  return settings && !settings->PhysicalName().empty() ? &settings->PhysicalName() : nullptr;
}

// An empty list stands for "*", which expands to the files of the analysis and to nothing when
// there is none. Files without settings are passed over and get no entry here.
void CEngineCore::ListTriggers(std::u16string* out, const std::u16string& fileNames) {
  std::vector<std::u16string> names = SplitNameList(fileNames.empty() ? std::u16string(u"*") : fileNames);
  std::vector<std::u16string> files;
  for (const std::u16string& name : names) {
    if (name != u"*") {
      files.push_back(name);
    } else if (m_analysis) {
      for (const std::u16string& file : m_analysis->FileNames()) files.push_back(file);
    }
  }
  out->clear();
  for (const std::u16string& file : files)
    if (CFileSettings* settings = pGetFileSettings(file, nullptr, false, true)) settings->Triggers().ListTriggers(*out);
}

bool CEngineCore::SetTextSetting(const std::u16string& name, const std::u16string& text) {
  if (name != u"*") return pGetFileSettings(name, nullptr, true, true)->SetTextOption5(text);
  bool done = m_defaultSettings.SetTextOption5(text);
  ForEachSettings([&](CFileSettings& settings) { done = settings.SetTextOption5(text); });
  return done;
}

// As with folders and connections, the open sources concerned are closed before the list changes.
void CEngineCore::SetValueList(const std::u16string& name, const CFileSettings::SValueList& list) {
  if (name != u"*") {
    if (CDataSource* open = pFindOpenDataSource(name)) CloseDataSource(open);
    pGetFileSettings(name, nullptr, true, true)->SetValueList(list);
    return;
  }
  CloseAllDataSources();
  m_defaultSettings.SetValueList(list);
  ForEachSettings([&](CFileSettings& settings) { settings.SetValueList(list); });
}

// Goes by key, not by object: settings entered under both name and short code are visited twice,
// so a visit must bear being repeated. The lock is held throughout.
void CEngineCore::ForEachSettings(const std::function<void(CFileSettings&)>& visit) {
  CLocked locked(*this);
  for (auto& [key, settings] : m_settings) visit(*settings);
}
