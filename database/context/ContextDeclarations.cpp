// Files the analysis does not describe, declared under a logical name:
// from a description file, or from a data file that describes itself;
// a declaration cancelled, its file closed first; and the physical name a
// file is given.
#include "database/context/ContextOptions.h"
#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/localfile/PhysicalFile.h"

namespace {

constexpr uint32_t kLastDeclareMode = 3;
constexpr uint32_t kDefaultDeclareMode = 2;

}  // namespace

bool CDatabaseContext::DeclareWithMode(const std::u16string& name, const std::u16string& descriptionFile,
                                       const std::u16string& path, const std::u16string& password, uint32_t mode) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // Modes 0 to 3 pass here; 4 and above are refused before anything is declared.
    if (mode > kLastDeclareMode) RefuseOption(46);
    // The core takes the description file and password before the name and path, unlike this
    // method. All four are texts of the same type, so a wrong order would still compile.
    m_core.DeclareFromDescriptionFile(descriptionFile, password, name, path);
    return true;
  });
}

namespace {

// Why a declaration failed, from the engine error it raised.
uint8_t nDeclareStatus(int32_t code, bool passwordGiven) noexcept {
  // Three codes depend on whether a password came with the call: 70112 gives 3 with one and 2
  // without. An unlisted code gives 5, and 4 is not used.
  switch (code) {
    case 70406: return 1;
    case 70103: case 70112: case 70113: return passwordGiven ? 3 : 2;
    case 70111: return 6;
    default: return 5;
  }
}

}  // namespace

bool CDatabaseContext::DeclareWithStatus(uint8_t* status, const std::u16string& name,
                                         const std::u16string& descriptionFile, const std::u16string& path,
                                         const std::u16string* password) {
  // The status may be null. It starts at 0, which a successful declaration leaves in place.
  if (status) *status = 0;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    try {
      m_core.DeclareFromDescriptionFile(descriptionFile, password ? *password : u"", name, path);
    } catch (_CXErrorModule7& error) {
      // What counts as given is the pointer, not the text: an empty password still counts as one.
      // The error is thrown on after the status is set, so that the frame still handles the
      // failure.
      if (status) *status = nDeclareStatus(error.Error().nCode, password != nullptr);
      throw;
    }
    return true;
  });
}

// The data sources open again on their files, as they are on disk now:
// one file, the files of a group or a list of the analysis, or every one.
bool CDatabaseContext::ReopenFiles(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // A source without a physical file, or whose file is closed, is passed over, so this opens
    // nothing that was not open. The file keeps the access mode it had.
    const auto reopen = [](CDataSource& source) {
      CPhysicalFile* file = source.pGetPhysicalFile();
      if (file && file->bIsOpen()) file->ReOpen(true, file->nAccessMode());
    };
    // An empty name means every open file here, not the current one as in CancelDeclaration.
    if (name.empty() || name == u"*") {
      for (CDataSource* source : m_core.OpenSources()) reopen(*source);
      return true;
    }
    if (bIsNameList(name)) {
      // Files of the list that are not open are passed over without an error, and the current
      // source stays as it was.
      for (const SFileNameRecord& record : CollectNameRecords(name))
        if (CDataSource* open = m_core.pFindOpenDataSource(record.name)) reopen(*open);
      return true;
    }
    CDataSource* source = m_core.pFindOpenDataSource(name);
    if (!source) {
      // A known file that is not open has nothing to reopen, and the call succeeds; only an
      // unknown name is an error.
      if (!m_core.bIsKnownName(name)) RaiseCoreError(kErrUnknownTarget, 48, name.c_str());
      return true;
    }
    reopen(*source);
    // Only the form with a single name makes its file current, and only after the reopening, so a
    // reopening that throws leaves the current source unchanged.
    m_core.SetCurrentDataSource(source);
    return true;
  });
}

bool CDatabaseContext::DeclareFile(const std::u16string& name, const std::u16string& descriptionFile,
                                   const std::u16string& path, const std::u16string& password) {
  return DeclareWithMode(name, descriptionFile, path, password, kDefaultDeclareMode);
}

bool CDatabaseContext::DeclareFileEx(const std::u16string& name, const std::u16string& descriptionFile,
                                     const std::u16string& path, const std::u16string& password, uint32_t mode) {
  // Mode 0 is replaced by the default 2; 1 to 3 go through as given, and a larger one is refused
  // by DeclareWithMode.
  return DeclareWithMode(name, descriptionFile, path, password, mode == 0 ? kDefaultDeclareMode : mode);
}

bool CDatabaseContext::DeclareExternalFile(const std::u16string& path, const std::u16string& name,
                                           const std::u16string& password) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // The newly declared source becomes the current one; if the declaration throws, the current
    // source is not changed.
    m_core.SetCurrentDataSource(m_core.pDeclareExternalFile(path, name, password));
    return true;
  });
}

bool CDatabaseContext::CancelDeclaration(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* current = m_core.pGetCurrentDataSource();
    if (name.empty() && !current) RaiseCoreError(kErrNoCurrentSource, 47);
    // The name is copied before the file is closed, so that forgetting it afterwards does not
    // depend on the source it may have come from. A declared file that is not open is simply
    // forgotten.
    const std::u16string declared = name.empty() ? current->LogicalName() : name;
    if (CDataSource* open = m_core.pFindOpenDataSource(declared)) m_core.CloseDataSource(open);
    m_core.ForgetDeclaredName(declared);
    return true;
  });
}

bool CDatabaseContext::SetPhysicalName(const std::u16string& name, const std::u16string& physicalName) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    m_core.pGetFileSettings(name, nullptr, true, true)->SetPhysicalName(physicalName);
    return true;
  });
}

// An open file of a client/server database is renamed by its server too,
// which this engine does not reach: its previous physical name is put
// back.
bool CDatabaseContext::ChangeName(const std::u16string& name, const std::u16string& physicalName) {
  constexpr uint32_t kServerRenameLocation = 147;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const bool served = m_core.bIsServerFile(name);
    // With false as the third argument the result may be null and is tested; the later call with
    // true is used without a test.
    const CFileSettings* kept = served ? m_core.pGetFileSettings(name, nullptr, false, true) : nullptr;
    // The previous name has to be copied now, because the settings are overwritten below.
    const std::u16string previous = kept ? kept->PhysicalName() : std::u16string();
    CFileSettings* settings = m_core.pGetFileSettings(name, nullptr, true, true);
    settings->SetPhysicalName(physicalName);
    // Only a server file that is open is turned down; a closed one keeps the new name like any
    // other file. The old name is put back before the error is raised.
    if (served && m_core.pFindOpenDataSource(name)) {
      if (kept) settings->SetPhysicalName(previous);
      RaiseUnavailable(kServerRenameLocation);
    }
    return true;
  });
}
