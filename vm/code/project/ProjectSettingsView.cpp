#include "vm/code/project/ProjectSettingsView.h"

#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

// Bit of the run flags that the run-flag test reports.
constexpr uint32_t kRunFlagTested = 0x80;

const char16_t* Text(const std::u16string& text) noexcept { return text.c_str(); }

}  // namespace

CProjectSettingsView::~CProjectSettingsView() = default;

IProjectSettings* CProjectSettingsView::pReadSettings(const uint8_t* bytes, uint32_t size, CXError& error) {
  auto description = std::make_unique<CProjectDescription>(kRunModeWithoutInterface);
  if (!description->bReadFromPart(bytes, size, error)) return nullptr;
  auto* view = new CProjectSettingsView(*description);
  view->m_owned = std::move(description);
  view->AddRef();
  return view;
}

void CProjectSettingsView::Release() noexcept {
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_owned) delete this;
}

uint32_t CProjectSettingsView::nWord(size_t number) const noexcept { return m_description.Settings().w[number]; }

uint32_t CProjectSettingsView::nRunFlagTest() const noexcept {
  return (m_description.Settings().runFlags & kRunFlagTested) ? 1 : 0;
}

uint32_t CProjectSettingsView::nReferenceWord() const noexcept { return m_description.Settings().referenceWord; }

const std::vector<uint8_t>* CProjectSettingsView::pBufferForRunMode(uint32_t runMode) const noexcept {
  const auto& buffers = m_description.Settings().byteBuffers;
  if (runMode == kRunModeDevice) return &buffers[3];
  if (runMode == kRunModeWithoutInterface) return &buffers[4];
  return &buffers[2];
}

const std::vector<uint8_t>* CProjectSettingsView::pBufferByKind(uint32_t kind) const noexcept {
  return m_description.pBufferByKind(kind);
}

CTargetConfiguration* CProjectSettingsView::pSelectedConfiguration() const noexcept {
  const auto& list = m_description.Configurations();
  const int32_t selected = m_description.nSelectedConfiguration();
  const size_t index = selected == -1 ? 0 : static_cast<size_t>(selected);
  return index < list.size() ? list[index].configuration.get() : nullptr;
}

CTargetConfiguration* CProjectSettingsView::pConfigurationById(uint64_t identifier) const noexcept {
  for (const SConfigurationHolder& holder : m_description.Configurations())
    if (holder.configuration && holder.configuration->identifier == identifier) return holder.configuration.get();
  return nullptr;
}

const char16_t* CProjectSettingsView::pszString9() const noexcept { return Text(m_description.Settings().s[9]); }
const char16_t* CProjectSettingsView::pszString10() const noexcept { return Text(m_description.Settings().s[10]); }

bool CProjectSettingsView::bIsPrintWindow(const char16_t* name) const noexcept {
  return name != nullptr && bIsPrintWindowName(name);
}

bool CProjectSettingsView::bIsGroupwareFile(const char16_t* fileName) const noexcept {
  return fileName != nullptr && bIsGroupwareFileName(fileName);
}

const SHomeBlock* CProjectSettingsView::pHomeBlock() const noexcept { return &m_description.Settings().home; }

const std::vector<uint32_t>* CProjectSettingsView::pNumberedWords() const noexcept {
  return &m_description.Settings().numberedWords;
}

uint32_t CProjectSettingsView::nDefaultNation() const noexcept { return m_description.Settings().defaultNation; }
uint32_t CProjectSettingsView::nNationWord() const noexcept { return m_description.Settings().nationWord; }
uint32_t CProjectSettingsView::nGroupwareWordD() const noexcept { return m_description.Settings().groupware.wordD; }

const char16_t* CProjectSettingsView::pszStartElement() noexcept {
  m_startElement = m_description.StartElementName();
  return m_startElement.c_str();
}

bool CProjectSettingsView::bElementNations(const char16_t* name, SMultiLangText& texts,
                                           const SMultiLangText** own) noexcept {
  const SMultiLangText* found = m_description.pElementNations(name ? name : u"", texts);
  if (!found) return false;
  if (own) *own = found;
  return true;
}

const SGroupwareBlock* CProjectSettingsView::pGroupwareBlock() const noexcept {
  return &m_description.Settings().groupware;
}

uint32_t CProjectSettingsView::nHtmlWord1() const noexcept { return m_description.Settings().html[0]; }
uint32_t CProjectSettingsView::nHtmlWord2() const noexcept { return m_description.Settings().html[1]; }
const char16_t* CProjectSettingsView::pszHtmlExtension() const noexcept { return m_description.HtmlExtension(); }

const CProjectFileEntry* CProjectSettingsView::pFileEntryByName(const char16_t* name) const noexcept {
  if (name == nullptr) return nullptr;
  for (const CProjectFileEntry& entry : m_description.FileEntries())
    if (bSameText(entry.name.c_str(), name)) return &entry;
  return nullptr;
}

uint32_t CProjectSettingsView::nDatabaseMode() const noexcept { return m_description.Settings().databaseMode; }
