#pragma once
// CAnalysis: the open analysis (the data dictionary): its name and number,
// its connections, the descriptions of its data files with their records,
// its links and its groups of files. It is shared by reference count.
//
// The analysis file is this engine's own least form: the versioned 20-byte
// header (file type kAnalysisFileType, content version = the analysis
// version), then, little-endian:
//   u32 analysis number; text analysis name
//   u16 connection count; each: texts name, provider, source, user,
//       database, extended information; u32 access word
//   u16 file count; each: texts logical name, physical name, extension,
//       folder, connection name; u32 file number; u32 record flags (bit 0
//       hidden); u32 option word; u16 item count; each item: text name;
//       u16 item type; u16 declared size; u16 element count; u16 key word;
//       u32 attribute word; u8 precision; u8 scale; u8 component count,
//       each component: u16 item number in the file, u16 length, u16 flags
//   u16 link count; each: texts name, source file, source item, target
//       file, target item; i32 source minimum, source maximum, target
//       minimum, target maximum (-1 many); u32 rule flags
//   u16 group count; each: text name; u16 member count; member names
//   optionally (when bytes remain before the checksum) u16 full-text index
//       count; each: u16 file position in the file list; text name; u32
//       identifier; u16 item count, each u16 item number in the file; u16
//       option count, each i32 identifier, u32 value, u16 block length
//       and the block's bytes
//   u32 checksum: nChecksum32 of the bytes from the end of the header to
//       the checksum
// A text is a u16 count of UTF-16 units (at most 1024) and the units.
// Nothing may follow the checksum. Versions below 1280 or above 8223 are
// refused; temporary analysis objects open versions 1547 to 3071 only.
#include <cstdint>
#include <string>
#include <vector>

#include "database/descriptions/AnalysisLink.h"
#include "database/foundation/RefCounted.h"

class CConnectionDescription;
class CFileDescription;
class CXError;

inline constexpr uint32_t kAnalysisFileType = 0x4E41;
inline constexpr uint16_t kAnalysisOldestVersion = 1280;
inline constexpr uint16_t kAnalysisNewestVersion = 8223;
inline constexpr uint16_t kTemporaryAnalysisOldest = 1547;
inline constexpr uint16_t kTemporaryAnalysisNewest = 3071;
inline constexpr uint32_t kAnalysisTextLimit = 1024;

// The record of a data file that the analysis describes.
struct SAnalysisFileRecord {
  std::u16string name;
  std::u16string physicalName;
  std::u16string connection;
  uint32_t number = 0;
  uint32_t flags = 0;  // bit 0 hidden
};

struct SAnalysisGroup {
  std::u16string name;
  std::vector<std::u16string> members;
};

bool bIsRefusedAnalysisVersion(uint32_t version) noexcept;
// The version of an analysis file's header; false when it cannot be read.
bool bReadAnalysisVersion(const char16_t* path, uint32_t* version) noexcept;

class CAnalysis : public CRefCounted<CAnalysis> {
 public:
  // Reads the analysis file; null with the error filled when it cannot be
  // read, is damaged or has a refused version. A temporary object accepts
  // only versions 1547 to 3071.
  static CAnalysis* pOpen(const char16_t* path, CXError* error, bool temporary = false) noexcept;
  // The same from bytes (the path names the analysis in errors).
  static CAnalysis* pOpenBytes(const uint8_t* bytes, size_t n, const char16_t* path, CXError* error,
                               bool temporary = false) noexcept;


  const std::u16string& Name() const noexcept { return m_name; }
  uint32_t nNumber() const noexcept { return m_number; }
  uint32_t nVersion() const noexcept { return m_version; }
  uint32_t nFileCount() const noexcept { return uint32_t(m_files.size()); }
  // The logical names of its files, in order.
  std::vector<std::u16string> FileNames() const;

  // By logical name ignoring case and accents.
  bool bGetFileRecord(const std::u16string& name, SAnalysisFileRecord* record) const;
  // One more use for the caller; null when the analysis has no such file.
  CFileDescription* pFindFile(const std::u16string& name) const noexcept;
  CConnectionDescription* pFindConnection(const std::u16string& name) const noexcept;
  bool bHasConnection(const std::u16string& name) const noexcept { return pFindConnection(name) != nullptr; }
  // Link n, false past the last one.
  bool bGetLink(uint32_t index, CAnalysisLink* link) const;
  const SAnalysisGroup* pFindGroup(const std::u16string& name) const noexcept;
  // The data files of an element of the analysis: a group's members, none
  // for an element without files. False with error 70101 naming the first
  // member the analysis has no file of.
  bool ListElementFiles(const std::u16string& element, std::vector<std::u16string>* names, CXError* error) const;
  // Splits a list of file names (separated by commas) into names of the
  // analysis; false with error 70101 naming the first unknown one.
  bool bIsFileList(const std::u16string& text, std::vector<std::u16string>* names, CXError* error) const;

 private:
  struct SFile {
    SAnalysisFileRecord record;
    CFileDescription* description = nullptr;
  };
  class CReader;

  friend class CRefCounted<CAnalysis>;
  CAnalysis() = default;
  ~CAnalysis();
  const SFile* pFile(const std::u16string& name) const noexcept;

  std::u16string m_name;
  uint32_t m_number = 0;
  uint32_t m_version = 0;
  std::vector<CConnectionDescription*> m_connections;
  std::vector<SFile> m_files;
  std::vector<CAnalysisLink> m_links;
  std::vector<SAnalysisGroup> m_groups;
};

// The analysis's description of a file, with one use for the caller;
// throws the engine error 70117 (items 5 analysis, 6 file) when it has none.
CFileDescription* pGetAnalysisFileByName(const CAnalysis& analysis, const std::u16string& name);
[[noreturn]] void ThrowFileNotInAnalysis(const CAnalysis& analysis, const std::u16string& name);
