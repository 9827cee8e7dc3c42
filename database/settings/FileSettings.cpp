#include "database/settings/FileSettings.h"

#include <new>

#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/PhysicalFile.h"
#include "database/settings/ItemSettings.h"

namespace {

constexpr uint32_t kErrorKinds[kErrorKindCount] = {1, 2, 4, 8, 16, 128, 256, 512, 1024};
constexpr uint32_t kOptionOfFirstThree = 4;  // options 1, 2 and 3 together

int32_t nErrorKindIndex(uint32_t kind) noexcept {
  for (uint32_t i = 0; i < kErrorKindCount; ++i)
    if (kErrorKinds[i] == kind) return int32_t(i);
  return -1;
}

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

bool bDiffersIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (nMapCharLocale(a[i], kFoldingLocale, kMapIgnoreCase) != nMapCharLocale(b[i], kFoldingLocale, kMapIgnoreCase))
      return true;
  return false;
}

}  // namespace

CFileSettings::CFileSettings(bool runWithoutInterface)
    : m_accessMode(runWithoutInterface ? kLockModeWithoutInterface : kLockModeWithInterface), m_triggers(u"") {
  m_options = {1, 1, 1, 1, 0, 1002, 1, 1, 0, 1, 1, 20, 20, 10, 10, 0, 0, 0x80001, 0, 1, 1, 10};
}

CFileSettings::CFileSettings(const CFileSettings& model, const std::u16string& logicalName,
                             const std::u16string& shortCode)
    : m_logicalName(logicalName),
      m_shortCode(shortCode.substr(0, 2)),
      m_accessMode(model.m_accessMode),
      m_triggers(logicalName) {
  CopyFrom(model);
}

void CFileSettings::CopyFrom(const CFileSettings& model) {
  m_password = model.m_password;
  m_passwordGiven = model.m_passwordGiven;
  m_options = model.m_options;
  m_accessMode = model.m_accessMode;
  m_lockMethod = model.m_lockMethod;
  m_folder = model.m_folder;
  m_folderSet = model.m_folderSet;
  m_physicalName = model.m_physicalName;
  m_textOption5 = model.m_textOption5;
  m_valueList = model.m_valueList;
  m_accessRoute = model.m_accessRoute;
  m_errorHandling = model.m_errorHandling;
  // Triggers belong to one file: only a model of the same name passes them on.
  if (FoldedName(model.m_logicalName) == FoldedName(m_logicalName)) m_triggers = model.m_triggers;
  SetConnection(model.m_connection);
  ReleaseItemSettings();
  try {
    CopyItemSettings(model);
  } catch (...) {
    ReleaseItemSettings();
    SetConnection(nullptr);
    throw;
  }
}

CFileSettings::~CFileSettings() {
  ReleaseItemSettings();
  SetConnection(nullptr);
}

void CFileSettings::CopyItemSettings(const CFileSettings& model) {
  CCloneMap map;
  for (const auto& [name, record] : model.m_itemOptions) {
    CItemSettings* copy = record->pDuplicate(map);
    if (!copy) throw std::bad_alloc();
    copy->AddRef();
    try {
      m_itemOptions.emplace(name, copy);
    } catch (...) {
      copy->Release();
      throw;
    }
  }
}

void CFileSettings::ReleaseItemSettings() noexcept {
  for (auto& [name, record] : m_itemOptions) record->Release();
  m_itemOptions.clear();
}

uint32_t CFileSettings::Release() noexcept {
  const uint32_t left = m_refs.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

bool CFileSettings::SetPassword(const std::u16string& password) {
  const bool differs = bDiffersIgnoringCase(password, m_password);
  m_password = password;
  return differs;
}

int32_t CFileSettings::nGetFileOption(uint32_t number) const noexcept {
  if (number >= kFileOptionCount || number == kOptionOfFirstThree) return 0;
  return m_options[number];
}

int32_t CFileSettings::nSetFileOption(int32_t value, uint32_t number) noexcept {
  if (number == kOptionOfFirstThree) {
    int32_t previous = 0;
    for (uint32_t each = 1; each <= 3; ++each) previous |= nSetFileOption(value, each);
    return previous;
  }
  if (number >= kFileOptionCount) number = 0;
  const int32_t previous = m_options[number];
  m_options[number] = value;
  return previous;
}

int32_t CFileSettings::nSetFileOptionNotify(uint32_t number, int32_t value) noexcept {
  if (number >= kFileOptionCount) return 0;
  return nSetFileOption(value, number);
}

const CItemSettings* CFileSettings::pGetItemSettings(const std::u16string& item) const {
  const auto entry = m_itemOptions.find(FoldedName(item));
  return entry == m_itemOptions.end() ? nullptr : entry->second;
}

int32_t CFileSettings::nItemOption(const std::u16string& item, uint32_t option) const {
  if (!bIsItemOptionKind(option)) return 0;
  const CItemSettings* record = pGetItemSettings(item);
  return record ? record->Options().nGetOption(option) : nGetFileOption(option);
}

int32_t CFileSettings::nSetItemOption(const std::u16string& item, uint32_t option, int32_t value) {
  if (!bIsItemOptionKind(option)) return 0;
  if (item == u"*") {
    for (auto& [name, record] : m_itemOptions) record->Options().nSetOption(option, value);
    return nSetFileOption(value, option);
  }
  auto [entry, made] = m_itemOptions.try_emplace(FoldedName(item), nullptr);
  if (made) {
    try {
      entry->second = new CItemSettings(item.c_str());
    } catch (...) {
      m_itemOptions.erase(entry);
      throw;
    }
    entry->second->AddRef();
    for (uint32_t kind : kItemOptionKinds) entry->second->Options().nSetOption(kind, nGetFileOption(kind));
  }
  return entry->second->Options().nSetOption(option, value);
}

bool CFileSettings::SetAccessMode(uint32_t mode) noexcept {
  const bool changed = mode != m_accessMode;
  m_accessMode = mode;
  return changed;
}

bool CFileSettings::SetLockMethod(uint32_t method) noexcept {
  const bool changed = method != m_lockMethod;
  m_lockMethod = method;
  return changed;
}

void CFileSettings::SetFolder(const std::u16string& folder) {
  std::u16string text = Trimmed(folder);
  for (char16_t& c : text)
    if (c == u'/') c = u'\\';
  while (text.size() > 1 && text.back() == u'\\') text.pop_back();
  m_folder = text;
  m_folderSet = true;
}

void CFileSettings::ForgetFolder() noexcept {
  m_folder.clear();
  m_folderSet = false;
}

std::u16string CFileSettings::pszGetFolder() const {
  if (m_folderSet) return m_folder;
  if (m_connection && m_connection->nGetProviderKind() == kProviderNative && !m_connection->source.empty())
    return m_connection->source;
  return m_folder;
}

void CFileSettings::SetPhysicalName(const std::u16string& name) { m_physicalName = Trimmed(name); }

bool CFileSettings::SetTextOption5(const std::u16string& text) {
  m_textOption5 = text;
  return true;
}

void CFileSettings::SetConnection(CConnectionDescription* connection) noexcept {
  if (connection) connection->AddRef();
  if (m_connection) m_connection->Release();
  m_connection = connection;
}

bool CFileSettings::SetErrorHandling(uint32_t kind, int32_t mode, const std::u16string& procedureName,
                                     void* procedure) {
  const int32_t index = nErrorKindIndex(kind);
  if (index < 0) return false;
  m_errorHandling[size_t(index)] = SErrorHandling{mode, procedureName, procedure};
  return true;
}

const CFileSettings::SErrorHandling* CFileSettings::pErrorHandling(uint32_t kind) const noexcept {
  const int32_t index = nErrorKindIndex(kind);
  return index < 0 ? nullptr : &m_errorHandling[size_t(index)];
}
