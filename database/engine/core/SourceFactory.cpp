// The one maker of data sources: it settles the logical name and the short
// code under which the source is known, takes the file's shared settings
// (the source keeps a private copy) and builds the object of the kind.
#include <memory>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/QueryDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"

void CEngineCore::SettleNames(std::u16string* name, std::u16string* shortCode, CFileDescription* description) {
  const std::u16string code = description ? description->ShortCode() : std::u16string();
  if (name->size() == 2) {
    if (m_aliases.pFindTarget(*name)) {
      shortCode->clear();  // aliases carry no short name of their own here
    } else if (!code.empty() && FoldedName(*name) == FoldedName(code)) {
      *name = description->Name();
      *shortCode = code;
    }
    return;
  }
  if (pszResolveAlias(*name) != *name) {
    shortCode->clear();
    return;
  }
  *shortCode = code;
  // A declared file does not take a code that already names a file.
  if (!code.empty() && nKnownNameKind(*name) == kKnownDeclared && bIsKnownName(code)) shortCode->clear();
}

CDataSource* CEngineCore::pCreateDataSource(const std::u16string& logicalName, CPhysicalFile* file,
                                            CFileDescription* description, int32_t kind, uint32_t openFlags) {
  std::u16string name = logicalName;
  std::u16string shortCode;
  SettleNames(&name, &shortCode, description);
  CFileSettings* settings = pGetFileSettings(name, &shortCode, true, true);
  try {
    const std::u16string resolved = pszResolveAlias(name);
    if (resolved != name && !settings->bPasswordGiven()) {
      CFileSettings* target = pGetFileSettings(resolved, nullptr, false, true);
      if (target && target->Password() != settings->Password()) settings->SetPassword(target->Password());
    }
    std::unique_ptr<CDataSource> source;
    switch (kind) {
      case kSourceFile:
        source = CFileDataSource::pCreateFileDataSource(*this, name, file, *settings, openFlags);
        break;
      case kSourceProviderFile:
        source = std::make_unique<CProviderFileDataSource>(*this, name, *settings);
        source->AttachPhysicalFile(file, openFlags);
        break;
      case kSourceQuery:
        source = CQueryDataSource::pCreateQueryDataSource(*this, name, file, *settings, openFlags);
        break;
      default:  // the remote and server kinds are not made by this engine
        RaiseCoreError(kErrNotATableKind, 12, name.c_str());
    }
    source->AddReference();
    if (!shortCode.empty()) source->SetSecondName(shortCode);
    return source.release();
  } catch (...) {
    settings->AddRef();
    settings->Release();
    throw;
  }
}
