// The searches of a project description through its element index, the
// folder change that moves its records' paths, its analysis file, first
// window and start element and the nation texts of a record.
#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

// Search flags of the first window and start element checks.
constexpr uint32_t kNamedRecordSearch = kSearchComponents | kSearchWithoutFile;
constexpr char16_t kAnalysisExtension[] = u".kvd";

// The path moved from the old folder to the new one, or the path itself
// when the file lay outside the old folder and is not at the new place
// while it still is at the old one.
std::u16string MovedPath(const std::u16string& path, const std::u16string& oldFolder,
                         const std::u16string& newFolder) {
  if (path.empty() || oldFolder.empty()) return path;
  char16_t relative[kPathBuffer] = {};
  const std::u16string oldBase = oldFolder + u"\\";
  if (!bMakeRelativePath(relative, path.c_str(), oldBase.c_str())) return path;
  char16_t moved[kPathBuffer] = {};
  const std::u16string newBase = newFolder + u"\\";
  if (!ResolveRelativePath(moved, relative, newBase.c_str())) return path;
  const bool inside = !(relative[0] == u'.' && relative[1] == u'.' && relative[2] == u'\\');
  if (inside || bFileExists(moved) || !bFileExists(path.c_str())) return moved;
  return path;
}

}  // namespace

const std::vector<uint8_t>* CProjectDescription::pBufferByKind(uint32_t kind) const noexcept {
  if (kind == kBufferKindDefault) return &m_settings.byteBuffers[0];
  if (kind == kBufferKindDevice) return &m_settings.byteBuffers[1];
  return nullptr;
}

IProjectDescriptionBlocks* CProjectDescription::pDescriptionBlocks() noexcept {
  std::lock_guard<std::mutex> lock(m_viewsLock);
  if (!m_blocksView) m_blocksView.reset(new (std::nothrow) CProjectBlocksView(*this));
  return m_blocksView.get();
}

IProjectSettings* CProjectDescription::pSettingsInterface() {
  std::lock_guard<std::mutex> lock(m_viewsLock);
  if (!m_settingsView) m_settingsView = std::make_unique<CProjectSettingsView>(*this);
  m_settingsView->AddRef();
  return m_settingsView.get();
}

void CProjectDescription::AddElement(SDescriptionElement element) {
  m_elements.push_back(std::move(element));
  m_index.Register(static_cast<uint32_t>(m_elements.size() - 1), m_elements.back());
}

SDescriptionElement* CProjectDescription::pFindElement(bool byName, const std::u16string& key, uint32_t flags,
                                                       CProjectDescription** owner) {
  if (key.empty()) return nullptr;
  const std::vector<uint32_t> positions = byName ? m_index.ByName(FoldedName(key.c_str())) : m_index.ByPath(key);
  for (uint32_t position : positions) {
    SDescriptionElement& element = m_elements[position];
    if (!bPassesNameFilters(element, flags)) continue;
    if (owner) *owner = this;
    return &element;
  }
  if (!(flags & kSearchComponents)) return nullptr;
  for (const auto& component : m_components) {
    if ((flags & kSearchOwnDatabase) && !component->m_analysisPath.empty()) continue;
    if (SDescriptionElement* found = component->pFindElement(byName, key, flags, owner)) return found;
  }
  return nullptr;
}

std::optional<CElementInfo> CProjectDescription::ElementCopyById(uint64_t identifier, uint32_t flags) {
  {
    std::lock_guard lock(m_index.Lock());
    if (const SDescriptionElement* own = pElementById(identifier, 0)) return CElementInfo(*own);
  }
  if (flags & kDescriptionSearchComponents)
    for (const auto& component : m_components)
      if (std::optional<CElementInfo> found = component->ElementCopyById(identifier, flags)) return found;
  return std::nullopt;
}

void CProjectDescription::ListElementsOfKind(
    bool presentOnly, uint32_t kind, uint32_t value,
    const std::function<void(const std::u16string&, uint32_t)>& visit) const {
  std::lock_guard lock(m_index.Lock());
  for (const SDescriptionElement& element : m_elements) {
    if (element.kind != kind || element.wordA != 0 || (presentOnly && element.wordF == 0)) continue;
    if (kind == kKindWithValue && value != 0 && element.wordE != value) continue;
    visit(element.name, element.kind);
  }
}

std::u16string CProjectDescription::FindNameByPath(const std::u16string& path, uint32_t flags, uint32_t* kind) {
  SDescriptionElement* found = pFindElement(false, path, flags);
  if (!found) return {};
  if (kind) *kind = found->kind;
  return found->name;
}

void CProjectDescription::ChangeFolder(const std::u16string& folder, bool folderOnly) {
  m_previousFolder = m_folder;
  SetFolder(folder);
  if (folderOnly) return;
  std::lock_guard lock(m_index.Lock());
  for (uint32_t position = 0; position < m_elements.size(); ++position) {
    SDescriptionElement& element = m_elements[position];
    std::u16string moved = MovedPath(element.path, m_previousFolder, m_folder);
    if (moved == element.path) continue;
    m_index.Rekey(position, element.path, moved);
    element.path = std::move(moved);
  }
  for (SExtraPath& extra : m_extraPaths) extra.path = MovedPath(extra.path, m_previousFolder, m_folder);
}

std::u16string CProjectDescription::AnalysisFile(bool runMode20Variant) const {
  if (m_analysisPath.empty()) return {};
  const std::u16string absolute = AnalysisFilePath();
  char16_t root[kPathBuffer] = {}, folder[kPathBuffer] = {}, name[kPathBuffer] = {}, extension[kPathBuffer] = {};
  SplitPath(absolute.c_str(), root, folder, name, extension);
  if (runMode20Variant) {
    const std::u16string variant = m_folder + u"\\KV.EU\\" + name + kAnalysisExtension;
    if (bFileExists(variant.c_str())) return variant;
  }
  return m_folder + u"\\" + name + kAnalysisExtension;
}

std::u16string CProjectDescription::FirstWindowName(std::u16string* component) {
  if (m_selectedConfiguration != -1) {
    const size_t index = static_cast<size_t>(m_selectedConfiguration);
    if (index >= m_configurations.size()) return {};
    if (component) *component = m_configurations[index].firstWindowComponent;
    return m_configurations[index].firstWindow;
  }
  if (component) *component = m_settings.firstWindowComponent;
  if (m_settings.firstWindowComponent.empty() && !m_settings.firstWindow.empty() &&
      !pFindElement(true, m_settings.firstWindow, kNamedRecordSearch)) {
    m_settings.firstWindow.clear();
  }
  return m_settings.firstWindow;
}

std::u16string CProjectDescription::ComponentHolding(const std::u16string& name) {
  CProjectDescription* owner = nullptr;
  if (!pFindElement(true, name, kNamedRecordSearch, &owner) || !owner || owner == this) return {};
  return owner->Name();
}

std::u16string CProjectDescription::StartElementName() {
  if (!m_settings.startElement.empty() && !pFindElement(true, m_settings.startElement, kNamedRecordSearch)) {
    m_settings.startElement.clear();
  }
  return m_settings.startElement;
}

const SMultiLangText* CProjectDescription::pElementNations(const std::u16string& name, SMultiLangText& texts) {
  texts.texts.clear();
  SDescriptionElement* element = pFindElement(true, name, 0);
  if (!element) return nullptr;
  for (const std::u16string& text : element->nations) {
    const uint32_t nation = nNationOfCode(text.substr(0, text.find(u'\\')));
    if (nation == 0) continue;
    auto same = std::find_if(texts.texts.begin(), texts.texts.end(),
                             [&](const SNationText& entry) { return entry.nation == nation; });
    if (same != texts.texts.end()) same->text = text;
    else texts.texts.push_back({nation, text});
  }
  return &element->texts;
}

const char16_t* CProjectDescription::HtmlExtension() const noexcept {
  return m_settings.html[1] == 1 ? u".htm" : u".html";
}

RegionalSettingsRef CProjectDescription::pRegionalSettings(uint32_t nation) const noexcept {
  for (const RegionalSettingsRef& settings : m_regionalSettings)
    if (settings->nNation() == nation) {
      settings->AddRef();
      return RegionalSettingsRef(settings.get());
    }
  return nullptr;
}

uint32_t nNationOfCode(const std::u16string& code) noexcept {
  static constexpr std::array<const char16_t*, 65> kCodes{
      u"FR",   u"UK",   u"DE",   u"US",   u"AU",   u"CAFR", u"DK",   u"ES",   u"FI",   u"IS",   u"IT",
      u"NL",   u"NO",   u"PT",   u"BRPT", u"RU",   u"SE",   u"CZ",   u"L201", u"L202", u"L203", u"L204",
      u"L205", u"L206", u"L207", u"L208", u"L209", u"L210", u"L211", u"L212", u"L19",  u"L20",  u"L21",
      u"L22",  u"L23",  u"L24",  u"L25",  u"L26",  u"L27",  u"L28",  u"L29",  u"L30",  u"L31",  u"L32",
      u"L33",  u"L34",  u"L35",  u"L36",  u"L37",  u"L38",  u"L39",  u"L40",  u"L41",  u"L42",  u"L43",
      u"L44",  u"L45",  u"L46",  u"L47",  u"L48",  u"L49",  u"L213", u"L214", u"L215", u"L50"};
  for (size_t i = 0; i < kCodes.size(); ++i)
    if (bSameText(code.c_str(), kCodes[i])) return static_cast<uint32_t>(i + 1);
  return 0;
}
