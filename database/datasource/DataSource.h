#pragma once
// CDataSource: what a context opens under a logical name. It keeps that
// name as given and folded (case and accents ignored), a two-character
// second name (its folded short code, or all zeros), its private copy of
// the file's settings, the file's description and, for the kinds that
// read a physical file, one use of that file. Uses (one per holder, the
// last one given back closes it through its core) and references (one
// for the maker and one per table entry, the last one deletes it) are
// counted apart.
#include <atomic>
#include <cstdint>
#include <string>

class CEngineCore;
class CFileDescription;
class CFileSettings;
class CPhysicalFile;

// Data-source kinds.
enum : int32_t {
  kSourceFile = 0,
  kSourceProviderFile = 2,
  kSourceQuery = 5,
  kSourceUnion = 6,
  kSourceRemoteCall = 17,
  kSourceServerTable = 19,
  kSourceRemote = 20,
};

class CDataSource {
 public:
  // The source keeps a private copy of the file's settings.
  CDataSource(CEngineCore& core, int32_t kind, const std::u16string& logicalName, const CFileSettings& settings);
  virtual ~CDataSource();
  CDataSource(const CDataSource&) = delete;
  CDataSource& operator=(const CDataSource&) = delete;

  int32_t nGetKind() const noexcept { return m_kind; }
  virtual bool bHoldsQueryResult() const noexcept { return false; }
  virtual bool bIsView() const noexcept { return false; }

  const char16_t* pszGetName() const noexcept { return m_logicalName.c_str(); }
  const std::u16string& LogicalName() const noexcept { return m_logicalName; }
  const std::u16string& FoldedName() const noexcept { return m_foldedName; }
  // The folded short code, empty when there is none.
  std::u16string SecondName() const { return std::u16string(m_secondName); }
  // Stores the code folded into its three characters.
  void SetSecondName(const std::u16string& shortCode) noexcept;
  void ClearSecondName() noexcept { m_secondName[0] = m_secondName[1] = m_secondName[2] = 0; }

  void AddUse() noexcept { m_uses.fetch_add(1); }
  // The last use closes the source through its core.
  void ReleaseUse();
  uint32_t nUses() const noexcept { return m_uses.load(); }
  void AddReference() noexcept { ++m_references; }
  // Deletes the source at the last reference; answers those left.
  uint32_t ReleaseReference() noexcept;
  uint32_t nReferences() const noexcept { return m_references; }

  CFileSettings& Settings() noexcept { return *m_settings; }
  CEngineCore& Core() noexcept { return m_core; }

  // Keeps one use of the physical file, given back when the source goes.
  virtual void AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags);
  CPhysicalFile* pGetPhysicalFile() const noexcept { return m_physicalFile; }
  // The logical structure of the source (one use held).
  void SetDescription(CFileDescription* description) noexcept;
  CFileDescription* pGetDescription() const noexcept { return m_description; }
  // The password the source opens its file with.
  void SetPassword(const std::u16string& password);
  // Opens the physical file for the access when it is not open yet (or open
  // only for reading where writing is asked); with create, a missing data
  // file is made first.
  void OpenFile(uint32_t access, bool create);
  // Called before the source is closed; the base has nothing to do.
  virtual void PrepareClose() {}

 private:
  CEngineCore& m_core;
  int32_t m_kind;
  std::u16string m_logicalName;
  std::u16string m_foldedName;
  char16_t m_secondName[3] = {0, 0, 0};
  std::atomic<uint32_t> m_uses{0};
  uint32_t m_references = 0;
  CFileSettings* m_settings;
  CFileDescription* m_description = nullptr;
  CPhysicalFile* m_physicalFile = nullptr;
  uint32_t m_openFlags = 0;
};
