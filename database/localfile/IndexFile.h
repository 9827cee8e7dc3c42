#pragma once
// CIndexFile: the index file (".ndx") of a data file: its header (common
// header, file block, version word and the 41-byte header block) and the
// table of key roots it points to, with the access brackets that let the
// next user see an interrupted modification or an unfinished build.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/localfile/EngineFile.h"
#include "database/localfile/IdentificationNames.h"

class CDataFile;
class CFileDescription;
class CIndexTree;

inline constexpr uint32_t kIndexFileType = 0x70002;
inline constexpr uint32_t kIndexVersionWritten = 0x40001;
inline constexpr uint32_t kIndexHeaderBlockSize = 41;

// Modes of BeginAccess.
enum : uint32_t {
  kAccessModeRead = 8,
  kAccessModeModify = 1,
};

// The build counters of the index file object.
enum : uint32_t {
  kCounterWritePhases = 0,
  kCounterBuilds = 1,
};

// Access flag of BeginAccess: few attempts on a locked header.
inline constexpr uint32_t kAccessFewRetries = 1u << 29;

// The wait before another read of a header that another program holds:
// 1 to 101 milliseconds for a value of rand().
uint32_t nLockRetryDelay(int32_t random) noexcept;

class CIndexFile {
 public:
  // A full-text file (".ftx") has one root per full-text index of the
  // description instead of one per key.
  explicit CIndexFile(uint32_t keyCount = 0, bool fullText = false);
  ~CIndexFile();
  CIndexFile(const CIndexFile&) = delete;
  CIndexFile& operator=(const CIndexFile&) = delete;

  // A new file at the path for the description's keys; the caller builds
  // the keys, then calls EndBuild.
  void CreateIndexFile(const std::u16string& path, const CFileDescription& description, const CDataFile& dataFile);
  void EndBuild();
  void Open(const std::u16string& path, bool readOnly);
  void Close() noexcept;
  CEngineFile& Stream() noexcept { return m_stream; }
  const std::u16string& Path() const noexcept { return m_path; }
  // The data file's names, written at creation and read at open.
  const SIdentificationNames& IdentificationNames() const noexcept { return m_names; }

  void ReadHeader(int64_t* position);
  void WriteHeader(int64_t* position);
  void WriteHeaderBlock();
  void ReadHeaderBlock(uint32_t accessFlags, bool noCheck);
  void ReadKeyRoots();
  void WriteKeyRoots();
  void ResetHeader() noexcept;
  // The whole emptying of the file, in its own modification bracket: every
  // tree (one per root, in root order) keeps its sizes and starts again
  // empty at the end of the header.
  void EmptyTrees(const std::vector<CIndexTree*>& trees);
  void SetKeyCount(const CFileDescription& description);

  // Brackets: every read inside BeginAccess(read) ... EndRead, every change
  // inside BeginAccess(modify) ... EndModification.
  void BeginAccess(uint32_t mode, uint32_t accessFlags);
  void EndModification();
  void EndRead() noexcept;
  // Set by the trees when they change a key page.
  void MarkChanged() noexcept { m_changed = true; }

  uint32_t GetIndexWord() const noexcept;
  void SetIndexWord(uint32_t word) noexcept;
  uint32_t nModificationCounter() const noexcept;
  // The counter the running modification bracket will publish.
  uint32_t nPendingCounter() const noexcept { return m_pending; }
  uint32_t nKeyCount() const noexcept { return uint32_t(m_keyRoots.size()); }
  int64_t nKeyRoot(uint32_t key) const noexcept { return m_keyRoots.at(key); }
  void SetKeyRoot(uint32_t key, int64_t position) { m_keyRoots.at(key) = position; }
  // The two build counters of the local data file object: the first counts
  // its open index write phases, the second its running index builds. A
  // header left mid-modification is accepted while both run.
  void RaiseBuildCounter(uint32_t counter) noexcept { ++m_buildCounters[counter]; }
  void LowerBuildCounter(uint32_t counter) noexcept {
    if (m_buildCounters[counter] > 0) --m_buildCounters[counter];
  }

 private:
  [[noreturn]] void RaiseDamaged() const;
  // A header left mid-modification by a writer other than this object.
  bool bInterrupted(const uint8_t block[kIndexHeaderBlockSize]) const noexcept;
  // Whether the writer of an interrupted header still runs; the block is
  // read again when it does not.
  bool bWriterAlive(uint8_t block[kIndexHeaderBlockSize]);
  void BeginModification(uint32_t accessFlags);
  void TakeWriterLock(uint32_t accessFlags);
  void ReleaseWriterLock() noexcept;
  void PublishLeftMark() noexcept;
  // Inside a modification bracket: the file cut back to its header, every
  // tree and root table after it dropped; the header marks the change in
  // progress until the bracket ends.
  void DropTrees();
  void OpenStream(const std::u16string& path, uint32_t disposition, bool readOnly);
  bool bReadBlockOnce(uint8_t block[kIndexHeaderBlockSize], int32_t* systemError);
  void WriteAt(int64_t position, const void* bytes, uint32_t length);

  CEngineFile m_stream{this};
  std::u16string m_path;
  SIdentificationNames m_names;
  uint8_t m_block[kIndexHeaderBlockSize] = {};
  int64_t m_versionPosition = -1;
  uint32_t m_pending = 1;
  std::vector<int64_t> m_keyRoots;
  uint32_t m_buildCounters[2] = {};
  int32_t m_modificationDepth = 0;
  int32_t m_readDepth = 0;
  bool m_fullText = false;
  bool m_createdHere = false;
  bool m_changed = false;
  bool m_writerHeld = false;
  // The end of this object's last change could not be written; an
  // emptying's mark is kept even so.
  bool m_markLeft = false;
  bool m_keepMark = false;
};

// A read bracket of the index file, ended on every path.
class CIndexReading {
 public:
  explicit CIndexReading(CIndexFile& index) : m_index(index) { m_index.BeginAccess(kAccessModeRead, 0); }
  ~CIndexReading() { m_index.EndRead(); }
  CIndexReading(const CIndexReading&) = delete;
  CIndexReading& operator=(const CIndexReading&) = delete;

 private:
  CIndexFile& m_index;
};

// A modification bracket of the index file, ended on every path.
class CIndexModification {
 public:
  explicit CIndexModification(CIndexFile& index) : m_index(&index) { index.BeginAccess(kAccessModeModify, 0); }
  // Ends the bracket once the change is complete: a failure to publish it
  // is raised, the bracket being closed.
  void End() {
    if (CIndexFile* index = std::exchange(m_index, nullptr)) index->EndModification();
  }
  // A bracket not ended is left by an error: it ends quietly, the error in
  // flight being the one reported.
  ~CIndexModification() {
    try {
      End();
    } catch (...) {
    }
  }
  CIndexModification(const CIndexModification&) = delete;
  CIndexModification& operator=(const CIndexModification&) = delete;

 private:
  CIndexFile* m_index;
};
