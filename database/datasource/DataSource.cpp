#include "database/datasource/DataSource.h"

#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/ProviderCaller.h"
#include "database/records/RecordImages.h"
#include "database/settings/FileSettings.h"

CDataSource::CDataSource(CEngineCore& core, int32_t kind, const std::u16string& logicalName,
                         const CFileSettings& settings)
    : m_core(core),
      m_kind(kind),
      m_logicalName(logicalName),
      m_foldedName(::FoldedName(logicalName)),
      m_settings(new CFileSettings(settings, settings.LogicalName(), settings.ShortCode())) {
  m_settings->AddRef();
  SetAlias(logicalName);
}

CDataSource::~CDataSource() {
  if (m_physicalFile) m_physicalFile->Release();
  if (m_description) m_description->Release();
  m_settings->Release();
}

void CDataSource::SetSecondName(const std::u16string& shortCode) noexcept {
  ClearSecondName();
  nMapString(kMapFoldAll, m_secondName, 3, shortCode.c_str());
}

void CDataSource::SetAlias(const std::u16string& alias) {
  m_alias = alias;
  m_aliasFolded = ::FoldedName(alias);
}

CDataSource* CDataSource::bHasName(const char16_t* foldedName) noexcept {
  return foldedName && m_aliasFolded == foldedName ? this : nullptr;
}

CDatabaseContext* CDataSource::pGetContext() noexcept { return &m_core.Owner(); }

bool CDataSource::bShowsNullRow(const char16_t* foldedName) const noexcept {
  return m_showsNullRow && (!foldedName || m_aliasFolded == foldedName);
}

bool CDataSource::bSetKeepKeyMode(uint32_t selector, uint32_t value) noexcept {
  const bool previous = m_keepKey;
  if (selector <= 1) SetKeepKeyMode(value);
  return previous;
}

CRecordBuffer* CDataSource::pGetConflictRecord(uint32_t* state, uint32_t) {
  constexpr uint32_t kNoRecord = 64;
  if (state) *state = kNoRecord;
  return nullptr;
}

std::u16string CDataSource::SettingText() const {
  std::u16string text;
  for (const char c : m_setting) text.push_back(char16_t(uint8_t(c)));
  return text;
}

void CDataSource::ReleaseUse() {
  if (m_uses.fetch_sub(1) == 1) m_core.CloseDataSource(this);
}

uint32_t CDataSource::ReleaseReference() noexcept {
  const uint32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

void CDataSource::AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags) {
  if (file) file->AddRef();
  if (m_physicalFile) m_physicalFile->Release();
  m_physicalFile = file;
  m_openFlags = openFlags;
}

void CDataSource::DetachPhysicalFile() noexcept {
  if (m_physicalFile) m_physicalFile->Release();
  m_physicalFile = nullptr;
}

void CDataSource::SetDescription(CFileDescription* description) noexcept {
  if (description) description->AddRef();
  if (m_description) m_description->Release();
  m_description = description;
}

void CDataSource::SetPassword(const std::u16string& password) {
  m_settings->SetPasswordGiven(true);
  m_settings->SetPassword(password);
}

void CDataSource::OpenFile(uint32_t access, bool create) {
  if (!m_physicalFile) return;
  SetProviderCaller(m_core.Owner().nGetNumber(), this, m_logicalName.c_str());
  if (create && !m_physicalFile->bIsOpenFor(access)) {
    m_physicalFile->CreateIfNotExists(CreationParameters(access));
  } else {
    // A file already open checks the source's password and takes its
    // record images.
    m_physicalFile->Open(dynamic_cast<IRecordImages*>(this), access, m_settings->Password().c_str(),
                         kOpenCheckPassword);
  }
}

void CDataSource::MakeFileAnew(uint32_t access) {
  if (!m_physicalFile) return;
  SetProviderCaller(m_core.Owner().nGetNumber(), this, m_logicalName.c_str());
  m_physicalFile->Create(CreationParameters(access));
}

SCreationParameters CDataSource::CreationParameters(uint32_t access) {
  SCreationParameters parameters;
  parameters.source = dynamic_cast<IRecordImages*>(this);
  parameters.access = access;
  parameters.password = m_settings->Password().c_str();
  return parameters;
}
