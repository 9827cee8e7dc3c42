#pragma once
// The two lower layers of every description: the element catalogue (its
// records with their index, its folder and extra paths) and the module
// layer that the project and its components share (name, analysis path and
// password, third path, paired value).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/code/project/DescriptionSettings.h"
#include "vm/code/project/ElementIndex.h"

struct CCodeSource;
// A compiled element file whose code was loaded: its path, its stamp and
// the code source made from it.
struct SCompiledFileRecord {
  std::u16string path;
  uint32_t stamp = 0;
  std::shared_ptr<CCodeSource> codeSource;
};

// An element record of the description with the code loaded for it.
struct SDescriptionElement : CElementInfoEx {
  // Whether the element is in the current configuration.
  bool bPresent() const noexcept { return wordF != 0; }
  SCompiledFileRecord cache;
};

// Highest format versions each layer reads.
inline constexpr uint32_t kCatalogHighestVersion = 319;
inline constexpr uint32_t kModuleHighestVersion = 378;

class CElementCatalog {
 public:
  CElementCatalog() = default;
  CElementCatalog(const CElementCatalog&) = delete;
  CElementCatalog& operator=(const CElementCatalog&) = delete;
  virtual ~CElementCatalog() = default;

  virtual uint32_t nHighestVersion() const noexcept { return kCatalogHighestVersion; }
  // The analysis file made absolute against the folder; empty without one.
  virtual std::u16string AnalysisFilePath() const { return {}; }
  // The component word of a component description; 0 for the others.
  virtual uint32_t nComponentWord() const noexcept { return 0; }

  const std::u16string& Folder() const noexcept { return m_folder; }
  const std::u16string& PreviousFolder() const noexcept { return m_previousFolder; }
  // Stores the folder without its trailing backslash and spaces.
  void SetFolder(const std::u16string& folder);
  // A relative path made absolute against the folder (260 characters at most).
  std::u16string TranslatePath(const std::u16string& path) const;
  uint32_t nVersion() const noexcept { return m_version; }
  bool bOldFormat() const noexcept { return m_oldFormat; }
  uint32_t nCatalogWord() const noexcept { return m_catalogWord; }
  const std::vector<SExtraPath>& ExtraPaths() const noexcept { return m_extraPaths; }
  std::vector<SDescriptionElement>& Elements() noexcept { return m_elements; }
  const std::vector<SDescriptionElement>& Elements() const noexcept { return m_elements; }
  // The description that lists this one as a component; null for the project.
  const CElementCatalog* pParent() const noexcept { return m_parent; }

 protected:
  std::u16string m_folder;
  std::u16string m_previousFolder;
  uint32_t m_version = 0;
  bool m_oldFormat = false;
  uint32_t m_catalogWord = 0;
  std::vector<SExtraPath> m_extraPaths;
  std::vector<SDescriptionElement> m_elements;
  CElementIndex m_index;
  const CElementCatalog* m_parent = nullptr;
};

class CModuleDescription : public CElementCatalog {
 public:
  uint32_t nHighestVersion() const noexcept override { return kModuleHighestVersion; }
  std::u16string AnalysisFilePath() const override;

  const std::u16string& Name() const noexcept { return m_name; }
  const std::u16string& AnalysisPath() const noexcept { return m_analysisPath; }
  const std::u16string& AnalysisPassword() const noexcept { return m_analysisPassword; }
  const std::u16string& ThirdPath() const noexcept { return m_thirdPath; }
  // The paired value and whether the description gave one.
  uint64_t nPairedValue() const noexcept { return m_pairedValue; }
  bool bHasPairedValue() const noexcept { return m_hasPairedValue; }

 protected:
  // Catalog word 0; analysis path, password and third path emptied.
  void ResetModule();

  std::u16string m_name;
  std::u16string m_analysisPath;
  std::u16string m_analysisPassword;
  std::u16string m_thirdPath;
  uint64_t m_pairedValue = 0;
  bool m_hasPairedValue = false;
};
