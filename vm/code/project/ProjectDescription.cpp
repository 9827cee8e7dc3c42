#include "vm/code/project/ProjectDescription.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/containers/LibraryContainer.h"
#include "common/security/Secrets.h"

namespace {

constexpr uint32_t kLowestOuterVersion = 5;
constexpr uint32_t kHighestOuterVersion = 511;
constexpr uint32_t kFirstCurrentLayout = 317;
constexpr uint32_t kPlainPrefix = 2;

// A sized block: u32 length counting itself, then the content. end is where
// the reader goes on; a block that claims more than the data holds fails.
bool bOpenBlock(CBinaryStream& stream, uint32_t& end) {
  const uint32_t start = stream.nPosition();
  if (stream.nRemaining() < 4) return false;
  const uint32_t size = stream.ReadInt32();
  if (size < 4 || size > stream.nSize() - start) return false;
  end = start + size;
  return true;
}

bool bCloseBlock(CBinaryStream& stream, uint32_t end) {
  if (stream.bReadPastEnd() || stream.nPosition() > end) return false;
  return stream.bSetPosition(end);
}

bool bSkipText(CBinaryStream& stream) {
  std::u16string ignored;
  return bReadStoredText(stream, ignored);
}

bool bSkipTexts(CBinaryStream& stream, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!bSkipText(stream)) return false;
  return true;
}

// A count of items each at least minimum bytes long; false when the data
// cannot hold that many.
bool bReadCount(CBinaryStream& stream, uint32_t minimum, uint32_t& count) {
  count = stream.ReadInt32();
  return !stream.bReadPastEnd() && count <= stream.nRemaining() / minimum;
}

// A list of {u32 number; text}: the multilingual texts and the message files.
bool bSkipNumberedTexts(CBinaryStream& stream) {
  uint32_t count = 0;
  if (!bReadCount(stream, 5, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    stream.ReadInt32();
    if (!bSkipText(stream)) return false;
  }
  return true;
}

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
  CBinaryStream stream;
  if (size < 2) {
    error.SetError(VmModuleInfo(), kErrDescriptionVersion);
    return false;
  }
  const uint32_t outer = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
  if (outer < kLowestOuterVersion || outer > kHighestOuterVersion) {
    error.SetError(VmModuleInfo(), kErrDescriptionVersion);
    return false;
  }
  if (outer < kFirstCurrentLayout) {
    // The legacy layout is not read by this runtime yet.
    error.SetError(VmModuleInfo(), kErrDescriptionVersion);
    return false;
  }
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
  stream.SetPlainPrefix(kPlainPrefix);
  if (!stream.WriteEncodedBytes(bytes, size) || stream.nRewind() < kPlainPrefix + 2) {
    error.SetError(VmModuleInfo(), kErrDescriptionVersion);
    return false;
  }
  stream.ReadInt16();
  m_version = stream.ReadInt16();
  if (!bReadCatalog(stream, outer, m_version) || !bReadModulePart(stream, m_version, error) ||
      !bReadProjectStart(stream, m_version)) {
    if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrDescriptionVersion);
    return false;
  }
  return true;
}

bool CProjectDescription::bReadElement(CBinaryStream& stream) {
  uint32_t elementEnd = 0;
  if (!bOpenBlock(stream, elementEnd)) return false;
  SDescriptionElement element;
  if (!bReadStoredText(stream, element.name)) return false;
  const uint32_t recordVersion = stream.ReadInt32() & 0xFFFF;
  uint32_t recordEnd = 0;
  if (!bOpenBlock(stream, recordEnd) || !bReadStoredText(stream, element.path)) return false;
  element.kind = stream.ReadInt32();
  stream.ReadInt32();
  element.wordA = stream.ReadInt32();
  element.identifier = stream.ReadInt64();
  stream.ReadInt32();
  if (!bSkipText(stream)) return false;
  stream.ReadInt64();
  if (!bSkipText(stream) || !bSkipText(stream)) return false;
  if (recordVersion >= 1) element.wordC = stream.ReadInt32();
  if (recordVersion >= 2 && !bReadStoredText(stream, element.name)) return false;
  if (!bCloseBlock(stream, recordEnd) || !bCloseBlock(stream, elementEnd)) return false;
  if (element.name.empty()) return true;
  element.foldedName = FoldedName(element.name.c_str());
  m_elements.push_back(std::move(element));
  return true;
}

bool CProjectDescription::bReadCatalog(CBinaryStream& stream, uint32_t outer, uint32_t version) {
  (void)version;
  const uint32_t count = stream.ReadInt32();
  if (count > stream.nRemaining() / 4) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!bReadElement(stream)) return false;
  std::u16string folder;
  if (!bReadStoredText(stream, folder)) return false;
  SetFolder(folder);
  m_catalogWord = stream.ReadInt32();
  if (outer > kFirstCurrentLayout) {
    uint32_t end = 0;
    if (!bOpenBlock(stream, end) || !bCloseBlock(stream, end)) return false;
  }
  return !stream.bReadPastEnd();
}

bool CProjectDescription::bReadModulePart(CBinaryStream& stream, uint32_t version, CXError& error) {
  if (version <= 335) return true;
  uint32_t end = 0;
  if (!bOpenBlock(stream, end) || !bReadStoredText(stream, m_analysisPath) || !bSkipText(stream) ||
      !bSkipText(stream))
    return false;
  if (version > 338) {
    const uint32_t count = stream.ReadInt32();
    if (count > stream.nRemaining() / 4) return false;
    for (uint32_t i = 0; i < count; ++i)
      if (!bReadNestedComponent(stream, error)) return false;
  }
  if (version > 342) stream.ReadInt64();
  return bCloseBlock(stream, end);
}

bool CProjectDescription::bReadNestedComponent(CBinaryStream& stream, CXError& error) {
  auto component = std::make_unique<CProjectDescription>();
  component->m_component = true;
  const uint32_t outer = stream.ReadInt16();
  component->m_version = stream.ReadInt16();
  const uint32_t version = component->m_version;
  if (stream.bReadPastEnd() || !component->bReadCatalog(stream, outer, version) ||
      !component->bReadModulePart(stream, version, error))
    return false;
  if (version > 337) {
    uint32_t end = 0;
    if (!bOpenBlock(stream, end) || !bReadStoredText(stream, component->m_name)) return false;
    if (version > 338) component->m_componentWord = stream.ReadInt32();
    if (!bCloseBlock(stream, end)) return false;
  }
  m_components.push_back(std::move(component));
  return true;
}

bool CProjectDescription::bReadProjectStart(CBinaryStream& stream, uint32_t version) {
  if (version < 361) {
    const uint32_t count = stream.ReadInt32();
    if (count > stream.nRemaining()) return false;
    for (uint32_t i = 0; i < count; ++i)
      if (!bSkipText(stream)) return false;
  }
  if (version < 336 && !bReadStoredText(stream, m_analysisPath)) return false;
  if (!bReadStoredText(stream, m_firstWindow) || !bReadStoredText(stream, m_name) || !bSkipTexts(stream, 2))
    return false;
  stream.ReadInt32();  // the application title's flags
  if (!bSkipNumberedTexts(stream)) return false;
  if (version < 336 && !bSkipText(stream)) return false;
  if (!bSkipText(stream)) return false;
  stream.ReadInt32();
  if (version < 336 && !bSkipText(stream)) return false;
  stream.ReadInt32();  // default nation
  stream.ReadInt32();  // groupware
  uint32_t count = 0;
  if (!bSkipTexts(stream, 2) || !bReadCount(stream, 1, count) || !bSkipTexts(stream, count) || !bSkipText(stream) ||
      !bSkipNumberedTexts(stream))
    return false;
  return bReadFileList(stream, version) && !stream.bReadPastEnd();
}

bool CProjectDescription::bReadFileList(CBinaryStream& stream, uint32_t version) {
  uint32_t count = 0;
  if (!bReadCount(stream, 4, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t end = 0;
    CProjectFileEntry entry;
    if (!bOpenBlock(stream, end) || !bReadStoredText(stream, entry.path) || !bReadStoredText(stream, entry.name) ||
        !bReadStoredText(stream, entry.path2))
      return false;
    entry.word6 = stream.ReadInt32();
    entry.word7 = stream.ReadInt32();
    if (!bReadStoredText(stream, entry.path3)) return false;
    entry.value = stream.ReadInt64();
    entry.includeWord = stream.ReadInt32();
    if (!bReadStoredText(stream, entry.text)) return false;
    if (version >= 318) entry.word16 = stream.ReadInt32();
    if (version >= 329) entry.word13 = stream.ReadInt32();
    if (version >= 344 && !bReadStoredText(stream, entry.guidText)) return false;
    if (!bCloseBlock(stream, end)) return false;
    RegisterFileEntry(std::move(entry));
  }
  return true;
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
  if (name.empty()) return nullptr;
  const std::u16string folded = FoldedName(name.c_str());
  for (SDescriptionElement& element : m_elements) {
    if (element.foldedName != folded) continue;
    if (owner) *owner = this;
    return &element;
  }
  if (!(flags & kDescriptionSearchComponents)) return nullptr;
  for (const auto& component : m_components)
    if (SDescriptionElement* found = component->pElementByName(name, flags, owner)) return found;
  return nullptr;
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
    if (element.kind == kind && (element.present || !presentOnly)) visit(element.name, element.kind);
}

void CProjectDescription::SetFolder(const std::u16string& folder) {
  m_folder = folder;
  while (!m_folder.empty() && (m_folder.back() == u'\\' || m_folder.back() == u'/')) m_folder.pop_back();
}

std::u16string CProjectDescription::TranslatePath(const std::u16string& path) const {
  if (path.size() > kPathChars) return path.substr(0, kPathChars);
  char16_t out[kPathBuffer] = {};
  std::u16string base = m_folder + u"\\";
  if (!path.empty() && path[0] == u'.' && ResolveRelativePath(out, path.c_str(), base.c_str())) return out;
  return path;
}
