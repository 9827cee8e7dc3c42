#include "vm/code/project/ProjectDescription.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "common/security/Secrets.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/DescriptionInput.h"

namespace {

constexpr uint32_t kLowestOuterVersion = 5;
constexpr uint32_t kHighestOuterVersion = 511;
constexpr uint32_t kFirstCurrentLayout = 317;
constexpr uint32_t kLastPlainVersion = 14;
constexpr uint32_t kPlainPrefix = 2;

// The name with its trailing decimal number raised by one (none counts 0).
std::u16string NextNumberedName(const std::u16string& name) {
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9') --digits;
  uint64_t number = 0;
  for (size_t i = digits; i < name.size() && number < 0xFFFFFFFFu; ++i) number = number * 10 + (name[i] - u'0');
  std::u16string next = name.substr(0, digits);
  for (char c : std::to_string(number + 1)) next += static_cast<char16_t>(c);
  return next;
}

}  // namespace

bool CProjectDescription::bReadFromPart(const uint8_t* bytes, uint32_t size, CXError& error) {
  const uint32_t outer = size < 2 ? 0 : uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
  if (outer < kLowestOuterVersion || outer > kHighestOuterVersion) {
    error.SetError(VmModuleInfo(), kErrDescriptionVersion);
    return false;
  }
  bool read = false;
  try {
    // Behind the outer version the content is enciphered and packed, except
    // in the oldest descriptions.
    CBinaryStream stream;
    if (outer > kLastPlainVersion) {
      stream.Init(1, 1, 0, 0, nullptr);
      stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
      stream.SetPlainPrefix(kPlainPrefix);
    }
    read = stream.WriteEncodedBytes(bytes, size) && stream.nRewind() >= kPlainPrefix;
    stream.ReadInt16();
    CDescriptionInput input(stream);
    if (read && outer < kFirstCurrentLayout) {
      m_version = outer;
      m_oldFormat = true;
      read = bReadLegacy(input, outer);
    } else if (read) {
      m_version = input.U16();
      read = input.bOk() && bReadCatalog(input, outer) && bReadModulePart(input, m_version, error) &&
             bReadProjectPart(input, m_version);
    }
  } catch (...) {
    read = false;  // no memory left for a member
  }
  if (!read && !error.bIsError()) error.SetError(VmModuleInfo(), kErrDescriptionVersion);
  return read;
}

bool CProjectDescription::bReadModulePart(CBinaryStream& stream, uint32_t version, CXError& error) {
  m_components.clear();
  CDescriptionInput input(stream);
  try {
    return bReadModulePart(input, version, error);
  } catch (...) {
    return false;
  }
}

const std::u16string& CProjectDescription::ConfigurationName() const noexcept {
  static const std::u16string kNone;
  const size_t index = m_selectedConfiguration < 0 ? 0 : static_cast<size_t>(m_selectedConfiguration);
  if (index >= m_configurations.size() || !m_configurations[index].configuration) return kNone;
  return m_configurations[index].configuration->name;
}

void CProjectDescription::RegisterFileEntry(CProjectFileEntry entry) {
  if (!m_filePaths.insert(FoldedName(entry.path.c_str())).second) return;
  while (!m_fileNames.insert(FoldedName(entry.name.c_str())).second) entry.name = NextNumberedName(entry.name);
  SExternalComponentEntry component;
  component.name = entry.name;
  component.identityText = entry.guidText;
  component.libraryPath = entry.path;
  component.alternatePath = entry.path2;
  component.sourcePath = entry.path3;
  component.declaredVersion = entry.text;
  component.onDemand = entry.word6;
  component.used = entry.includeWord != 0;
  m_externalComponents.push_back(std::move(component));
  m_fileEntries.push_back(std::move(entry));
}

SDescriptionElement* CProjectDescription::pElementByName(const std::u16string& name, uint32_t flags,
                                                         CProjectDescription** owner) {
  return pFindElement(true, name, (flags & kSearchComponents) | kSearchWithoutFile, owner);
}

SDescriptionElement* CProjectDescription::pElementById(uint64_t identifier, uint32_t flags,
                                                       CProjectDescription** owner) {
  for (SDescriptionElement& element : m_elements) {
    if (element.identifier != identifier) continue;
    if (owner) *owner = this;
    return &element;
  }
  if (!(flags & kDescriptionSearchComponents)) return nullptr;
  for (const auto& component : m_components)
    if (SDescriptionElement* found = component->pElementById(identifier, flags, owner)) return found;
  return nullptr;
}

void CProjectDescription::ForEachElementOfKind(
    bool presentOnly, uint32_t kind, const std::function<void(const std::u16string&, uint32_t)>& visit) const {
  for (const SDescriptionElement& element : m_elements)
    if (element.kind == kind && (element.bPresent() || !presentOnly)) visit(element.name, element.kind);
}

void CElementCatalog::SetFolder(const std::u16string& folder) {
  m_folder = folder;
  while (!m_folder.empty() && (m_folder.back() == u'\\' || m_folder.back() == u'/' || m_folder.back() == u' '))
    m_folder.pop_back();
}

std::u16string CElementCatalog::TranslatePath(const std::u16string& path) const {
  if (path.size() > kPathChars) return path.substr(0, kPathChars);
  char16_t out[kPathBuffer] = {};
  std::u16string base = m_folder + u"\\";
  if (!path.empty() && path[0] == u'.' && ResolveRelativePath(out, path.c_str(), base.c_str())) return out;
  return path;
}
