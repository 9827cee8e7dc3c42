// The element catalogue and the module part of a project description of
// the current layout, the nested component descriptions, and the writer of
// the module part.
#include "common/binarystream/BinaryStream.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/DescriptionInput.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

constexpr uint32_t kFirstCurrentLayout = 317;
constexpr uint32_t kStoredNoWordG = 0xFFFFFFFFu;
constexpr uint32_t kWordGOfNone = 128;

// A path made absolute against a folder: "." paths resolved, other relative
// paths put behind it (260 characters at most).
std::u16string AbsoluteAgainst(const std::u16string& folder, const std::u16string& path) {
  // Rooted paths, paths with a colon and the empty path come back unchanged, so an unset path does
  // not turn into the bare folder.
  if (path.empty() || path[0] == u'\\' || path.find(u':') != std::u16string::npos) return path;
  const std::u16string base = folder + u"\\";
  char16_t out[kPathBuffer] = {};
  if (path[0] == u'.') return ResolveRelativePath(out, path.c_str(), base.c_str()) ? out : path;
  const std::u16string joined = base + path;
  // On overflow the relative path itself is returned, as it is when ResolveRelativePath fails
  // above, so a caller can still receive a path that is not absolute.
  return joined.size() <= kPathChars ? joined : path;
}

// A path relative to the folder when it lies below it.
std::u16string RelativeTo(const std::u16string& folder, const std::u16string& path) {
  if (folder.empty() || path.empty()) return path;
  char16_t out[kPathBuffer] = {};
  return bMakeRelativePath(out, path.c_str(), (folder + u"\\").c_str()) ? out : path;
}

}  // namespace

std::u16string CModuleDescription::AnalysisFilePath() const {
  return m_analysisPath.empty() ? std::u16string() : AbsoluteAgainst(m_folder, m_analysisPath);
}

std::u16string CProjectDescription::OwnLibrary() const { return AnalysisFilePath(); }

// The folder has to be set before the extra paths are read, since they are resolved against
// m_folder. outer is a different number from the version that bReadModulePart gets; a nested
// component stores both.
bool CProjectDescription::bReadCatalog(CDescriptionInput& input, uint32_t outer) {
  const uint32_t count = input.Count(4);
  for (uint32_t i = 0; i < count && input.bOk(); ++i) ReadElement(input);
  // A component's folder is stored relative to its parent's (empty: the
  // parent's own).
  const std::u16string folder = input.Text();
  // With the parent at C:\proj, a component that stores "sub" gets C:\proj\sub; without a parent
  // the text is taken as it stands.
  if (!m_parent)
    SetFolder(folder);
  else
    SetFolder(folder.empty() ? m_parent->Folder() : AbsoluteAgainst(m_parent->Folder(), folder));
  m_catalogWord = input.U32();
  // Layout 317 ends at the catalogue word; the block of extra paths is there from 318 on.
  if (outer > kFirstCurrentLayout) {
    const uint32_t end = input.OpenBlock();
    const uint32_t paths = input.Count(4);
    for (uint32_t i = 0; i < paths && input.bOk(); ++i) {
      const uint32_t pathEnd = input.OpenBlock();
      SExtraPath extra;
      extra.path = AbsoluteAgainst(m_folder, input.Text());
      extra.word = input.U32();
      input.CloseBlock(pathEnd);
      m_extraPaths.push_back(std::move(extra));
    }
    input.CloseBlock(end);
  }
  return input.bOk();
}

// A record is two versioned blocks inside an outer one. Closing a block moves to its end, so
// fields appended by a higher version are skipped; values read without being kept hold the later
// fields in place.
void CProjectDescription::ReadElement(CDescriptionInput& input) {
  const uint32_t end = input.OpenBlock();
  SDescriptionElement element;
  element.name = input.Text();
  const uint32_t versions = input.U32();
  // One word carries both versions: 0x00010002 means record version 2, which has wordC and a
  // second name, and extension version 1, which has thirdValue and texts.
  const uint32_t recordVersion = versions & 0xFFFF;
  const uint32_t extensionVersion = versions >> 16;
  const uint32_t recordEnd = input.OpenBlock();
  element.path = input.Text();
  element.kind = input.U32();
  input.U32();
  element.wordA = input.U32();
  element.identifier = input.U64();
  element.wordB = input.U32();
  input.SkipText();
  element.secondValue = input.U64();
  input.SkipText();
  input.SkipText();
  if (recordVersion >= 1) element.wordC = input.U32();
  // This name replaces the one in front of the record, so the folded name is made only after the
  // blocks are read.
  if (recordVersion >= 2) element.name = input.Text();
  input.CloseBlock(recordEnd);
  element.loaded = true;
  element.noFile = false;
  const uint32_t extensionEnd = input.OpenBlock();
  element.wordD = input.U32();
  input.U32();
  element.wordE = input.U32();
  element.wordF = input.U32();
  element.wordG = input.U32();
  if (element.wordG == kStoredNoWordG) element.wordG = kWordGOfNone;
  element.nations = input.Texts();
  element.path2 = input.Text();
  if (extensionVersion >= 1) {
    element.thirdValue = input.U64();
    element.texts = input.MultiLang();
  }
  input.CloseBlock(extensionEnd);
  input.CloseBlock(end);
  if (!input.bOk() || element.name.empty()) return;  // an unnamed record is dropped
  element.foldedName = FoldedName(element.name.c_str());
  AddElement(std::move(element));
}

// Returns true without reading for versions up to 335, which have no module block. Versions 336 to
// 338 hold three texts, 339 adds the nested components and 343 the paired value.
bool CProjectDescription::bReadModulePart(CDescriptionInput& input, uint32_t version, CXError& error) {
  if (version <= 335) return true;
  const uint32_t end = input.OpenBlock();
  m_analysisPath = input.Text();
  m_analysisPassword = input.Text();
  m_thirdPath = input.Text();
  if (version > 338) {
    const uint32_t count = input.Count(4);
    for (uint32_t i = 0; i < count && input.bOk(); ++i)
      if (!bReadNestedComponent(input, error)) return false;
  }
  if (version > 342) {
    m_pairedValue = input.U64();
    m_hasPairedValue = true;
  }
  input.CloseBlock(end);
  return input.bOk();
}

// Reads one component, which may hold components of its own through bReadModulePart. It joins
// m_components only once it is completely read, so a failed component is not listed.
bool CProjectDescription::bReadNestedComponent(CDescriptionInput& input, CXError& error) {
  std::unique_ptr<CComponentDescription> component = NewComponent();
  // Two numbers steer the component: outer the catalogue, m_version the rest. With 318 and 338 it
  // has extra paths and a name, but no nested components and no component word.
  const uint32_t outer = input.U16();
  component->m_version = input.U16();
  const uint32_t version = component->m_version;
  if (!input.bOk() || !component->bReadCatalog(input, outer) || !component->bReadModulePart(input, version, error))
    return false;
  if (version > 337) {
    const uint32_t end = input.OpenBlock();
    component->m_name = input.Text();
    if (version > 338) component->m_componentWord = input.U32();
    input.CloseBlock(end);
  }
  if (!input.bOk()) return false;
  m_components.push_back(std::move(component));
  return true;
}

bool CProjectDescription::bWriteModulePart(CBinaryStream& stream, uint32_t flags) const {
  const uint32_t block = stream.nBeginSizedBlock();
  bool written = stream.WriteStringRecord(RelativeTo(m_folder, m_analysisPath)) &&
                 stream.WriteStringRecord(m_analysisPassword) &&
                 stream.WriteStringRecord(RelativeTo(m_folder, m_thirdPath));
  if (flags & kWriteComponents) {
    written = written && stream.WriteInt32(static_cast<uint32_t>(m_components.size()));
    for (const auto& component : m_components) written = written && component->bWriteComponent(stream, flags);
  } else {
    // The count is written even when components are left out, so the paired value keeps its place
    // behind it.
    written = written && stream.WriteInt32(0);
  }
  written = written && stream.WriteInt64(m_pairedValue);
  stream.nEndSizedBlock(block);
  return written;
}

bool CProjectDescription::bWriteComponent(CBinaryStream& stream, uint32_t flags) const {
  if (!bWriteModulePart(stream, flags)) return false;
  // Name and component word form a block of their own after the module part, the order in which
  // bReadNestedComponent takes them.
  const uint32_t block = stream.nBeginSizedBlock();
  const bool written = stream.WriteStringRecord(m_name) && stream.WriteInt32(nComponentWord());
  stream.nEndSizedBlock(block);
  return written;
}
