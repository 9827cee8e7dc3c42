// The project part of a project description of the current layout: the
// settings after the module part, in their stored order, and the pieces
// that the legacy layout shares (message files, file list, sextets, texts
// by nation).
#include "common/files/PathHelpers.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/DescriptionInput.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/code/project/TextTripleList.h"

namespace {

constexpr uint32_t kRunFlagsBase = 0x80;
constexpr uint32_t kRunFlagsForZero = 0x7BFFFFFF;

// The run flags of stored flags F (the flag source's bit 0x80 comes later).
uint32_t nRunFlagsFrom(uint32_t stored) {
  const uint32_t f = static_cast<int32_t>(stored) <= 0 ? kRunFlagsForZero : stored;
  uint32_t flags = (f & 0xC0) == 0xC0 ? 0x81 : kRunFlagsBase;
  if (f & 0x24006) flags |= 0x02;
  if (f & 0x20000000) flags |= 0x10;
  if (f & 0x4000000) flags |= 0x04;
  return flags;
}

// The entries of a configuration-name list, which the run does not use.
class CDroppedTriples final : public ITextTripleTarget {
 public:
  void Add(uintptr_t, const char16_t*, const char16_t*, const char16_t*, uint32_t, CXError*) noexcept override {}
};

// A configuration-name list: each entry is read and dropped.
void SkipNameList(CDescriptionInput& input, uint32_t version) {
  if (!input.bOk()) return;
  CDroppedTriples dropped;
  if (!ReadTextTripleList(dropped, input.Stream(), version, 0)) input.Fail();
}

void ReadSextet(CDescriptionInput& input, SSextet& sextet, uint32_t version) {
  const uint32_t end = input.OpenBlock();
  for (size_t i = 0; i < 4; ++i) sextet.words[i] = input.U32();
  if (version >= 320) {
    sextet.words[4] = input.U32();
    sextet.words[5] = input.U32();
  }
  input.CloseBlock(end);
}

}  // namespace

bool CProjectDescription::bReadProjectPart(CDescriptionInput& input, uint32_t version) {
  SProjectSettings& s = m_settings;
  s.nationWord = 0;
  s.w[16] = s.w[21] = 0;
  s.runFlags = kRunFlagsBase;
  if (version < 374) s.html = {1, 1};
  if (version < 319) s.databaseMode = m_runMode == kRunModeDevice || m_runMode == kRunModeWithoutInterface ? 0 : 1;
  if (version < 327) s.referenceWord = 0;
  uint32_t extraPathCount = 0;
  ReadProjectHead(input, version, extraPathCount);
  ReadProjectMiddle(input, version, extraPathCount);
  return input.bOk() && bReadLaterFields(input, version);
}

void CProjectDescription::ReadProjectHead(CDescriptionInput& input, uint32_t version, uint32_t& extraPathCount) {
  SProjectSettings& s = m_settings;
  if (version < 361) {
    const std::vector<std::u16string> paths = input.Texts();
    for (const std::u16string& path : paths) AddExtraPath(path);
    extraPathCount = static_cast<uint32_t>(paths.size());
  }
  if (version < 336) m_analysisPath = input.Text();
  s.firstWindow = input.Text();
  m_name = input.Text();
  s.ownDatabase = input.Text();
  s.dataDirectory = input.Text();
  s.applicationTitle = input.MultiLang();
  if (version < 336) m_analysisPassword = input.Text();
  s.s[3] = input.Text();
  s.databaseWord = input.U32();
  if (version < 336) m_thirdPath = input.Text();
  s.defaultNation = input.U32();
  if (s.defaultNation == 0) s.defaultNation = 1;
  s.groupware.enabled = input.U32();
  if (s.groupware.enabled) s.groupware.wordD = 1;
  s.groupware.g1 = input.Text();
  s.groupware.g2 = input.Text();
  s.stringListA = input.Texts();
  s.groupware.password = input.Text();
  ReadMessageFiles(input);
  ReadFileList(input, version, false);
}

void CProjectDescription::ReadProjectMiddle(CDescriptionInput& input, uint32_t version, uint32_t extraPathCount) {
  SProjectSettings& s = m_settings;
  s.firstWindowComponent = input.Text();
  s.w[3] = input.U32();
  s.w[4] = input.U32();
  s.s[2] = input.Text();
  s.w[8] = input.U32();
  s.w[9] = input.U32();
  // The words of the extra paths listed at the start of the part.
  if (version < 361)
    for (size_t i = m_extraPaths.size() - extraPathCount; i < m_extraPaths.size(); ++i)
      m_extraPaths[i].word = input.U32();
  s.startElement = input.Text();
  if (version > 370) s.startElement.clear();
  const uint32_t words = input.Count(4);
  for (uint32_t i = 0; i < words && input.bOk(); ++i) s.numberedWords.push_back(input.U32());
  s.storedFlags = input.U32();
  s.runFlags = nRunFlagsFrom(s.storedFlags);
  SkipNameList(input, version);
  for (uint32_t& word : s.databaseTriple) word = input.U32();
  s.w[10] = input.U32();
  s.w[11] = input.U32();
  s.s[4] = input.Text();
  s.infoString = m_name;
  s.w[13] = 0;
  s.w[12] = input.U32();
  s.s[5] = input.Text();
  s.infoString = input.Text();
  s.groupware.databaseKind = input.U32();
  s.groupware.g3 = input.Text();
  s.groupware.g4 = input.U32();
  for (std::u16string& text : s.groupware.c) text = input.Text();
  if (input.bOk() && !bReadRegionalSettingsList(input, m_regionalSettings)) input.Fail();
  s.w[13] = input.U32();
  ReadSextets(input, version);
  s.w[14] = input.U32();
  s.w[15] = input.U32();
  s.w[1] = input.U32();
  s.w[2] = input.U32();
  if (version < 326 && !s.s[3].empty() && s.w[1] != 0) s.w[2] = 0;
  s.w[19] = input.U32();
  ReadTextsByNation(input);
}

bool CProjectDescription::bReadLaterFields(CDescriptionInput& input, uint32_t v) {
  SProjectSettings& s = m_settings;
  SGroupwareBlock& g = s.groupware;
  // Each field from its version on; the first version not reached ends the part.
  if (v < 319) return true;
  s.databaseMode = input.U32();
  if (v < 321) return input.bOk();
  input.U32();
  if (v < 322) return input.bOk();
  g.g5 = input.Text();
  g.g6 = input.Text();
  if (v < 323) return input.bOk();
  s.s[1] = input.Text();
  if (v < 324) return input.bOk();
  g.g7 = input.U32();
  g.g8 = input.Text();
  g.g9 = input.U32();
  g.g11 = input.U32();
  if (v == 345) g.g10 = input.Text();
  if (v < 325) return input.bOk();
  g.wordA = input.U32();
  if (v < 326) return input.bOk();
  g.wordB = input.U32();
  if (v < 327) return input.bOk();
  s.referenceWord = input.U32();
  if (v < 328) return input.bOk();
  s.s[6] = input.Text();
  s.s[7] = input.Text();
  if (v < 337) return input.bOk();
  s.flagSource = input.U32();
  if (v >= 358 || s.flagSource != 0)
    s.runFlags |= kRunFlagsBase;
  else
    s.runFlags &= ~kRunFlagsBase;
  if (v < 338) return input.bOk();
  ReadComponentList(input, v);
  if (v < 340) return input.bOk();
  s.byteBuffers[0] = input.Blob();
  if (v < 341) return input.bOk();
  for (size_t i = 2; i < 5; ++i) s.byteBuffers[i] = input.Blob();
  if (v < 352) return input.bOk();
  g.g10 = input.Text();
  if (v < 353) return input.bOk();
  if (input.bOk() && !bReadConfigurationList(input, v, m_configurations)) input.Fail();
  if (v < 354) return input.bOk();
  uint32_t end = input.OpenBlock();
  const uint32_t x = input.U32();
  s.w[20] = input.U32();
  if (x >= 2) s.s[8] = input.Text();
  input.CloseBlock(end);
  if (v < 355) return input.bOk();
  s.w[5] = input.U32();
  if (v < 358) return input.bOk();
  const uint32_t flagWords = input.Count(4);
  s.runFlags = flagWords >= 1 ? input.U32() : 0;
  input.Skip32(flagWords > 1 ? flagWords - 1 : 0);
  s.runFlags |= kRunFlagsBase;
  if (v < 360) return input.bOk();
  s.s[9] = input.Text();
  if (v < 362) return input.bOk();
  s.w[6] = input.U32();
  if (v < 364) return input.bOk();
  g.wordC = input.U32();
  g.wordD = input.U32();
  if (v < 365) return input.bOk();
  s.w[16] = input.U32();
  if (v < 366) return input.bOk();
  s.w[7] = input.U32();
  if (v < 367) return input.bOk();
  end = input.OpenBlock();
  const uint32_t home = input.U32();
  s.home.word = input.U32();
  s.home.texts = input.MultiLang();
  if (home > 0) s.home.text = input.Text();
  input.CloseBlock(end);
  if (v < 368) return input.bOk();
  SkipNameList(input, v);
  if (v < 369) return input.bOk();
  s.nationWord = input.U32();
  if (v < 370) return input.bOk();
  s.w[21] = input.U32();
  if (v < 372) return input.bOk();
  g.wordE = input.U32();
  if (v < 373) return input.bOk();
  s.w[17] = input.U32();
  if (v < 374) return input.bOk();
  s.html[0] = input.U32();
  s.html[1] = input.U32();
  if (v < 375) return input.bOk();
  s.w[18] = input.U32();
  if (v < 376) return input.bOk();
  s.s[10] = input.Text();
  if (v < 377) return input.bOk();
  s.byteBuffers[1] = input.Blob();
  if (v < 378) return input.bOk();
  input.CloseBlock(input.OpenBlock());
  return input.bOk();
}

void CProjectDescription::ReadComponentList(CDescriptionInput& input, uint32_t version) {
  const uint32_t end = input.OpenBlock();
  const uint32_t count = input.Count(4);
  for (uint32_t i = 0; i < count && input.bOk(); ++i) {
    SComponentListEntry entry;
    entry.name = input.Text();
    entry.path = input.Text();
    entry.inUse = input.U32();
    if (version >= 342) entry.kind = input.U32();
    if (!input.bOk()) break;
    CComponentDescription& component = ComponentNamed(entry.name);
    component.m_componentPath = entry.path;
    component.m_componentInUse = entry.inUse;
    component.m_componentKind = entry.kind;
    m_settings.componentEntries.push_back(std::move(entry));
  }
  input.CloseBlock(end);
}

std::unique_ptr<CComponentDescription> CProjectDescription::NewComponent() {
  return std::make_unique<CComponentDescription>(m_runMode, *this);
}

CComponentDescription& CProjectDescription::ComponentNamed(const std::u16string& name) {
  for (const auto& component : m_components)
    if (bSameText(component->m_name.c_str(), name.c_str())) return *component;
  std::unique_ptr<CComponentDescription> component = NewComponent();
  component->m_name = name;
  m_components.push_back(std::move(component));
  return *m_components.back();
}

void CProjectDescription::ReadMessageFiles(CDescriptionInput& input) {
  std::vector<SMessageFile>& files = m_settings.messageFiles;
  files.clear();
  const uint32_t count = input.Count(5);
  for (uint32_t i = 0; i < count && input.bOk(); ++i) {
    SMessageFile file;
    file.nation = input.U32();
    file.path = input.Text();
    if (file.path.empty()) continue;
    bool replaced = false;
    for (SMessageFile& known : files)
      if (known.nation == file.nation) {
        known.path = file.path;
        replaced = true;
      }
    if (!replaced) files.push_back(std::move(file));
  }
}

void CProjectDescription::ReadFileList(CDescriptionInput& input, uint32_t v, bool legacy) {
  const uint32_t count = input.Count(legacy ? 1 : 4);
  for (uint32_t i = 0; i < count && input.bOk(); ++i) {
    const bool block = !legacy || v > 260;
    const uint32_t end = block ? input.OpenBlock() : 0;
    CProjectFileEntry entry;
    entry.path = input.Text();
    if (!legacy) {
      entry.name = input.Text();
      entry.path2 = input.Text();
      entry.word6 = input.U32();
      entry.word7 = input.U32();
      entry.path3 = input.Text();
      entry.value = input.U64();
      entry.includeWord = input.U32();
      entry.text = input.Text();
      if (v >= 318) entry.word16 = input.U32();
      if (v >= 329) entry.word13 = input.U32();
      if (v >= 344) entry.guidText = input.Text();
      if (v >= 356) input.U32();
    } else {
      if (v >= 260) {
        entry.name = input.Text();
      } else if (entry.path.size() <= 260) {
        std::u16string file = pszFindFileName(entry.path.c_str());
        entry.name = file.substr(0, file.rfind(u'.'));
      }
      entry.path2 = entry.path;
      entry.path3 = entry.path;
      entry.includeWord = 1;
      if (v > 260) {
        entry.path2 = input.Text();
        entry.word6 = input.U32();
      }
      if (v > 261) entry.word7 = input.U32();
      if (v > 262) entry.path3 = input.Text();
      if (v >= 273) entry.value = input.U64();
      if (v >= 292) entry.includeWord = input.U32();
      if (v >= 311) entry.text = input.Text();
    }
    if (block) input.CloseBlock(end);
    if (input.bOk()) RegisterFileEntry(std::move(entry));
  }
}

void CProjectDescription::ReadSextets(CDescriptionInput& input, uint32_t version) {
  SProjectSettings& s = m_settings;
  const uint32_t end = input.OpenBlock();
  ReadSextet(input, s.sextetA, version);
  ReadSextet(input, s.sextetB, version);
  s.quintet[0] = input.U32();
  s.quintet[1] = input.U32();
  if (version < 304) {
    s.quintet[2] = 0;
    s.quintet[3] = 1;
    s.quintet[4] = 0xFFFFFFFFu;
  } else {
    s.quintet[2] = input.U32();
    s.quintet[3] = input.U32();
    s.quintet[4] = s.quintet[2] < 2 ? 0xFFFFFFFFu : input.U32();
  }
  input.CloseBlock(end);
}

void CProjectDescription::ReadTextsByNation(CDescriptionInput& input) {
  const uint32_t count = input.Count(5);
  for (uint32_t i = 0; i < count && input.bOk(); ++i) {
    SNumberedText text;
    text.text = input.Text();
    text.number = input.U32();
    m_settings.textsByNation.push_back(std::move(text));
  }
}

void CProjectDescription::AddExtraPath(const std::u16string& path) { m_extraPaths.push_back({path, 0}); }
