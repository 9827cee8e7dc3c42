#pragma once
// CProjectDescription: the compiled project description that a library
// container holds in its project element. It reads both stored layouts: the
// legacy one (outer versions 5 to 316) and the current one (317 and later:
// the element catalogue with its extra paths, the module part with the
// nested component descriptions, and the project part with its settings,
// message files, file list, component list, regional settings and target
// configurations); it writes the module part back. The same class holds a
// nested component description.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "vm/code/project/DescriptionSettings.h"
#include "vm/code/project/DescriptionLayers.h"
#include "vm/code/project/ElementIndex.h"
#include "vm/code/project/ProjectBlocksView.h"
#include "vm/code/project/ProjectSettingsView.h"
#include "vm/code/project/RegionalSettingsObject.h"
#include "vm/code/project/TargetConfigurations.h"

class CBinaryStream;
class CDescriptionInput;
class CXError;

// An external component the description declares.
struct SExternalComponentEntry {
  std::u16string name;
  std::u16string identityText;  // 32 hexadecimal digits
  std::u16string libraryPath;
  std::u16string alternatePath;
  std::u16string sourcePath;
  std::u16string declaredVersion;
  uint32_t onDemand = 0;
  bool used = true;
};

// An entry of the description's file list, as stored.
struct CProjectFileEntry {
  std::u16string path2;
  std::u16string path;  // the key
  std::u16string name;
  uint32_t word6 = 0;
  uint32_t word7 = 0;
  std::u16string path3;
  uint64_t value = 0;
  std::u16string text;
  uint32_t word13 = 1;
  std::u16string guidText;
  uint32_t includeWord = 0;
  uint32_t word16 = 0;
  bool operator==(const CProjectFileEntry&) const = default;
};

// Search flag of the element lookups: the components are searched too.
inline constexpr uint32_t kDescriptionSearchComponents = kSearchComponents;

// Whether a name is one of the built-in print and preview windows.
bool bIsPrintWindowName(const std::u16string& name) noexcept;
// Whether a file name (before its first ".") is one of the user
// groupware's built-in elements.
bool bIsGroupwareFileName(const std::u16string& fileName) noexcept;
// The nation of a nation code ("FR" 1 to "L50" 65); 0 when unknown.
uint32_t nNationOfCode(const std::u16string& code) noexcept;

// Read failure of the outer version.
inline constexpr uint32_t kErrDescriptionVersion = 25573;

// Kinds of the byte buffers handed out by kind: the default buffer and the
// device's.
inline constexpr uint32_t kBufferKindDefault = 0;
inline constexpr uint32_t kBufferKindDevice = 6;

// Flag of the module part writer: the components are written too.
inline constexpr uint32_t kWriteComponents = 0x1;

class CComponentDescription;

class CProjectDescription : public CModuleDescription {
 public:
  explicit CProjectDescription(uint32_t runMode = kRunModeDevice) : m_settings(runMode), m_runMode(runMode) {}

  // Back to an empty project of that name (run flags 0x28B); the element
  // records, the components and the configurations stay.
  bool bReset(const std::u16string& name);
  // True when the run mode is not the device's.
  bool bRunModeNotDevice(uint32_t runMode) const noexcept { return runMode != kRunModeDevice; }

  // Reads the description from the execution part of a project element.
  bool bReadFromPart(const uint8_t* bytes, uint32_t size, CXError& error);
  // Writes the module part at the stream's cursor: the analysis path and
  // the third path relative to the folder, the password, the components
  // (with kWriteComponents; else a count of 0) and the paired value.
  bool bWriteModulePart(CBinaryStream& stream, uint32_t flags) const;
  // Reads a module part as bWriteModulePart writes it (description version
  // V); its nested components replace the old ones.
  bool bReadModulePart(CBinaryStream& stream, uint32_t version, CXError& error);

  // The element of that name (case and accents ignored); with
  // kDescriptionSearchComponents also in the component descriptions. owner
  // receives the description that holds it.
  SDescriptionElement* pElementByName(const std::u16string& name, uint32_t flags,
                                      CProjectDescription** owner = nullptr);
  SDescriptionElement* pElementById(uint64_t identifier, uint32_t flags, CProjectDescription** owner = nullptr);
  // A copy of the element of that identifier, taken under the index's lock
  // (a folder change may move its path meanwhile); with
  // kDescriptionSearchComponents also in the component descriptions.
  std::optional<CElementInfo> ElementCopyById(uint64_t identifier, uint32_t flags);
  // The record of that name (by name) or path through the index, with the
  // record filters of the flags; with kSearchComponents also in the
  // components, in list order, skipping with kSearchOwnDatabase those with
  // an analysis of their own. owner receives the description of the hit.
  SDescriptionElement* pFindElement(bool byName, const std::u16string& key, uint32_t flags,
                                    CProjectDescription** owner = nullptr);
  // The name and kind of the record stored under a path; empty when none.
  std::u16string FindNameByPath(const std::u16string& path, uint32_t flags, uint32_t* kind);
  // Adds a record read from the description and enters it in the index.
  void AddElement(SDescriptionElement element);
  // visit(name, kind) for each element of the kind in the description's order.
  void ForEachElementOfKind(bool presentOnly, uint32_t kind,
                            const std::function<void(const std::u16string&, uint32_t)>& visit) const;
  // visit(name, kind) under the index's lock for each record of the kind
  // whose word A is 0, whose word F is set when presentOnly, and, for kind
  // 65538 with a value, whose word E equals the value.
  void ListElementsOfKind(bool presentOnly, uint32_t kind, uint32_t value,
                          const std::function<void(const std::u16string&, uint32_t)>& visit) const;
  // Sets the folder and, unless folderOnly, moves the records' paths and
  // the extra paths that lay inside the old folder to the new one.
  void ChangeFolder(const std::u16string& folder, bool folderOnly);
  // The analysis file looked for in the description's folder: "folder\name.kvd",
  // or in run mode 20 "folder\KV.EU\name.kvd" when that file exists;
  // empty without an analysis path.
  std::u16string AnalysisFile(bool runMode20Variant) const;
  // The window opened first: the selected configuration's, else the
  // description's own, dropped when it names no record of the project
  // and no component holds it. component receives its component.
  std::u16string FirstWindowName(std::u16string* component = nullptr);
  // The name of the component whose description holds the record of that
  // name; empty when this description holds it, or none does.
  std::u16string ComponentHolding(const std::u16string& name);
  // The start element name, empty when it names no record.
  std::u16string StartElementName();
  // Fills texts with the record's nation texts by their nation code; the
  // record's own multilingual text, or null when no record has that name.
  const SMultiLangText* pElementNations(const std::u16string& name, SMultiLangText& texts);
  // ".htm" when HTML word 2 is 1, else ".html".
  const char16_t* HtmlExtension() const noexcept;
  // The regional settings of a nation, with a reference of the caller;
  // null when none.
  RegionalSettingsRef pRegionalSettings(uint32_t nation) const noexcept;
  // The own-library query: the description's analysis file made absolute
  // against its folder; empty when it has no analysis of its own (the
  // component then lives in the application's library and analysis).
  std::u16string OwnLibrary() const;

  // The path of the element the description was read from.
  const std::u16string& Path() const noexcept { return m_path; }
  void SetPath(const std::u16string& path) { m_path = path; }
  const std::u16string& FirstWindow() const noexcept { return m_settings.firstWindow; }
  // The name of the selected configuration (an index of -1 counts as 0);
  // empty when there is none.
  const std::u16string& ConfigurationName() const noexcept;
  const SProjectSettings& Settings() const noexcept { return m_settings; }
  const std::vector<RegionalSettingsRef>& RegionalSettings() const noexcept { return m_regionalSettings; }
  const std::vector<SConfigurationHolder>& Configurations() const noexcept { return m_configurations; }
  int32_t nSelectedConfiguration() const noexcept { return m_selectedConfiguration; }
  // The settings interface over this description, with one reference
  // added; the description outlives its references. Made on the first ask,
  // once, whichever threads ask.
  IProjectSettings* pSettingsInterface();
  // Byte buffer 1 for kind 0, byte buffer 2 for kind 6, null otherwise.
  const std::vector<uint8_t>* pBufferByKind(uint32_t kind) const noexcept;
  // The description's blocks as components read them; kept by the
  // description and made on the first ask, once, like the settings view.
  IProjectDescriptionBlocks* pDescriptionBlocks() noexcept;
  std::vector<SExternalComponentEntry>& ExternalComponents() noexcept { return m_externalComponents; }
  const std::vector<SExternalComponentEntry>& ExternalComponents() const noexcept { return m_externalComponents; }
  const std::vector<std::unique_ptr<CComponentDescription>>& Components() const noexcept { return m_components; }
  const std::vector<CProjectFileEntry>& FileEntries() const noexcept { return m_fileEntries; }
  // Adds an entry unless one has its path (case ignored); a name already
  // present (case and accents ignored) has its trailing number raised by one
  // until it is free. Each added entry declares an external component.
  void RegisterFileEntry(CProjectFileEntry entry);

 private:
  // The current layout (DescriptionCatalog.cpp, DescriptionProjectPart.cpp).
  bool bReadCatalog(CDescriptionInput& input, uint32_t outer);
  void ReadElement(CDescriptionInput& input);
  bool bReadModulePart(CDescriptionInput& input, uint32_t version, CXError& error);
  bool bReadNestedComponent(CDescriptionInput& input, CXError& error);
  bool bReadProjectPart(CDescriptionInput& input, uint32_t version);
  void ReadProjectHead(CDescriptionInput& input, uint32_t version, uint32_t& extraPathCount);
  void ReadProjectMiddle(CDescriptionInput& input, uint32_t version, uint32_t extraPathCount);
  bool bReadLaterFields(CDescriptionInput& input, uint32_t version);
  void ReadComponentList(CDescriptionInput& input, uint32_t version);
  CComponentDescription& ComponentNamed(const std::u16string& name);
  std::unique_ptr<CComponentDescription> NewComponent();
  // Shared by both layouts.
  void ReadMessageFiles(CDescriptionInput& input);
  void ReadFileList(CDescriptionInput& input, uint32_t version, bool legacy);
  void ReadSextets(CDescriptionInput& input, uint32_t version);
  void ReadTextsByNation(CDescriptionInput& input);
  void AddExtraPath(const std::u16string& path);
  bool bWriteComponent(CBinaryStream& stream, uint32_t flags) const;
  // The legacy layout (DescriptionLegacy.cpp).
  bool bReadLegacy(CDescriptionInput& input, uint32_t version);
  bool bReadLegacyStart(CDescriptionInput& input, uint32_t version, uint32_t& extraPathCount);
  bool bReadLegacyMiddle(CDescriptionInput& input, uint32_t version, uint32_t elementCount, uint32_t extraPathCount);
  bool bReadLegacyEnd(CDescriptionInput& input, uint32_t version);
  void ReadLegacyElement(CDescriptionInput& input, uint32_t version);
  void ReadLegacyElementExtension(CDescriptionInput& input, uint32_t version);

  std::u16string m_path;
  SProjectSettings m_settings;
  uint32_t m_runMode;
  std::vector<RegionalSettingsRef> m_regionalSettings;
  std::vector<SConfigurationHolder> m_configurations;
  int32_t m_selectedConfiguration = -1;
  std::vector<CProjectFileEntry> m_fileEntries;
  std::unordered_set<std::u16string> m_filePaths;  // folded, of the entries
  std::unordered_set<std::u16string> m_fileNames;
  std::vector<SExternalComponentEntry> m_externalComponents;
  std::vector<std::unique_ptr<CComponentDescription>> m_components;
  std::mutex m_viewsLock;  // guards the making of the two views
  std::unique_ptr<CProjectSettingsView> m_settingsView;
  std::unique_ptr<CProjectBlocksView> m_blocksView;
};

// A component used by the project: its own description with the path, the
// in-use word and the kind word of the project's component list, and the
// component word of its module part.
class CComponentDescription final : public CProjectDescription {
 public:
  explicit CComponentDescription(uint32_t runMode, const CProjectDescription& parent) : CProjectDescription(runMode) {
    m_parent = &parent;
  }

  uint32_t nComponentWord() const noexcept override { return m_componentWord; }
  const std::u16string& ComponentPath() const noexcept { return m_componentPath; }
  uint32_t nComponentInUse() const noexcept { return m_componentInUse; }
  uint32_t nComponentKind() const noexcept { return m_componentKind; }

 private:
  friend class CProjectDescription;

  uint32_t m_componentWord = 0;
  std::u16string m_componentPath;
  uint32_t m_componentInUse = 1;
  uint32_t m_componentKind = 0;
};
