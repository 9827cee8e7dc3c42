#pragma once
// CProjectDescription: the compiled project description that a library
// container holds in its project element. This reader takes the envelope
// (outer version, cipher and packing), the element catalogue, the folder,
// the module part with its nested component descriptions, and the project
// fields up to its file list, whose entries declare the external components;
// the later project settings are not read yet.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CBinaryStream;
class CXError;
struct CCodeSource;

// A compiled element file whose code was loaded: its path, its stamp and
// the code source made from it.
struct SCompiledFileRecord {
  std::u16string path;
  uint32_t stamp = 0;
  std::shared_ptr<CCodeSource> codeSource;
};

struct SDescriptionElement {
  std::u16string name;
  std::u16string foldedName;
  std::u16string path;
  uint32_t kind = 0;
  uint32_t wordA = 0;
  uint64_t identifier = 0;
  uint32_t wordC = 1;
  bool present = true;  // in the current configuration
  SCompiledFileRecord cache;
};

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
};

// Search flags of the element lookups.
enum : uint32_t { kDescriptionSearchComponents = 0x1 };

// Read failure of the outer version.
inline constexpr uint32_t kErrDescriptionVersion = 25573;

class CProjectDescription {
 public:
  CProjectDescription() = default;
  CProjectDescription(const CProjectDescription&) = delete;
  CProjectDescription& operator=(const CProjectDescription&) = delete;

  // Reads the description from the execution part of a project element.
  bool bReadFromPart(const uint8_t* bytes, uint32_t size, CXError& error);

  // The element of that name (case and accents ignored); with
  // kDescriptionSearchComponents also in the component descriptions. owner
  // receives the description that holds it.
  SDescriptionElement* pElementByName(const std::u16string& name, uint32_t flags,
                                      CProjectDescription** owner = nullptr);
  SDescriptionElement* pElementById(uint64_t identifier, uint32_t flags, CProjectDescription** owner = nullptr);
  // visit(name, kind) for each element of the kind in the description's order.
  void ForEachElementOfKind(bool presentOnly, uint32_t kind,
                            const std::function<void(const std::u16string&, uint32_t)>& visit) const;
  // A component description's stored flag word; 0 for the project itself.
  uint32_t nComponentFlag() const noexcept { return m_component ? m_componentWord : 0; }
  // Stores the folder without its trailing backslash.
  void SetFolder(const std::u16string& folder);
  // A relative path made absolute against the folder (260 characters at most).
  std::u16string TranslatePath(const std::u16string& path) const;
  // The library a component is delivered in beside the application's own
  // (empty: compiled into the application's library).
  const std::u16string& OwnLibrary() const noexcept { return m_ownLibrary; }
  void SetOwnLibrary(const std::u16string& library) { m_ownLibrary = library; }

  const std::u16string& Name() const noexcept { return m_name; }
  const std::u16string& Folder() const noexcept { return m_folder; }
  const std::u16string& FirstWindow() const noexcept { return m_firstWindow; }
  const std::u16string& ConfigurationName() const noexcept { return m_configuration; }
  uint32_t nVersion() const noexcept { return m_version; }
  std::vector<SDescriptionElement>& Elements() noexcept { return m_elements; }
  std::vector<SExternalComponentEntry>& ExternalComponents() noexcept { return m_externalComponents; }
  const std::vector<SExternalComponentEntry>& ExternalComponents() const noexcept { return m_externalComponents; }
  const std::vector<std::unique_ptr<CProjectDescription>>& Components() const noexcept { return m_components; }
  const std::vector<CProjectFileEntry>& FileEntries() const noexcept { return m_fileEntries; }
  // Adds an entry unless one has its path (case ignored); a name already
  // present (case and accents ignored) has its trailing number raised by one
  // until it is free. Each added entry declares an external component.
  void RegisterFileEntry(CProjectFileEntry entry);

 private:
  bool bReadCatalog(CBinaryStream& stream, uint32_t outer, uint32_t version);
  bool bReadModulePart(CBinaryStream& stream, uint32_t version, CXError& error);
  bool bReadNestedComponent(CBinaryStream& stream, CXError& error);
  bool bReadElement(CBinaryStream& stream);
  bool bReadProjectStart(CBinaryStream& stream, uint32_t version);
  bool bReadFileList(CBinaryStream& stream, uint32_t version);

  std::u16string m_name;
  std::u16string m_folder;
  std::u16string m_firstWindow;
  std::u16string m_configuration;
  std::u16string m_analysisPath;
  std::u16string m_ownLibrary;
  uint32_t m_version = 0;
  uint32_t m_catalogWord = 0;
  bool m_component = false;
  uint32_t m_componentWord = 0;
  std::vector<SDescriptionElement> m_elements;
  std::vector<CProjectFileEntry> m_fileEntries;
  std::unordered_set<std::u16string> m_filePaths;  // folded, of the entries
  std::unordered_set<std::u16string> m_fileNames;
  std::vector<SExternalComponentEntry> m_externalComponents;
  std::vector<std::unique_ptr<CProjectDescription>> m_components;
};
