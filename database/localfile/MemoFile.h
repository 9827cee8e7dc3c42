#pragma once
// CMemoFile: the memo file (".mmo") beside a data file. After the common
// header and the file block it keeps a version word and fourteen lists of
// free blocks, one per size class (2^7 to 2^20 bytes); memo values are
// chains of blocks, each with a 21-byte header (class, flags, stored and
// data lengths, the class and position of the next block, a checksum).
// One write of a run stores a contiguous stretch of a value; the runs of a
// value are linked into one chain. Callers hold the local file's lock.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/foundation/EngineFileStream.h"
#include "database/localfile/DataFile.h"
#include "database/records/TextMemo.h"

inline constexpr uint32_t kMemoFileType = 0x70003;
inline constexpr uint32_t kMemoVersion = 0x20001;
inline constexpr int64_t kMemoAreaPosition = 94;
inline constexpr int64_t kMemoFirstBlock = 210;
inline constexpr uint32_t kMemoBlockHeader = 21;
inline constexpr uint32_t kSmallestMemoClass = 7;
inline constexpr uint32_t kLargestMemoClass = 20;
inline constexpr uint32_t kMemoClassCount = kLargestMemoClass - kSmallestMemoClass + 1;

// Flags of a block.
enum : uint8_t {
  kMemoBlockHeadRun = 0x80,
  kMemoBlockTailRun = 0x40,
  kMemoBlockFirstOfRun = 0x20,
  kMemoBlockLastOfRun = 0x10,
  kMemoBlockInUse = 0x04,
};

// The size class for n data bytes.
uint32_t nMemoSizeClass(uint64_t n) noexcept;

// One block in memory: its header fields, position and whether it goes at
// the end of the file.
class CMemoBlock {
 public:
  uint8_t sizeClass = 0;
  uint8_t flags = 0;
  uint32_t storedLength = 0;
  uint32_t dataLength = 0;
  uint8_t nextClass = 0;
  int64_t next = -1;
  int64_t position = -1;
  bool appended = false;
  std::vector<uint8_t> data;

  void Encode(uint8_t header[kMemoBlockHeader]) const noexcept;
  // False when the checksum differs.
  bool bDecode(const uint8_t header[kMemoBlockHeader]) noexcept;
};

class CMemoFile final : public IMemoBlockFile {
 public:
  CMemoFile() { ResetFreeLists(); }
  CMemoFile(const CMemoFile&) = delete;
  CMemoFile& operator=(const CMemoFile&) = delete;

  // A new empty memo file at the path (replacing one there) that carries
  // the data file's names.
  void Create(const std::u16string& path, const SIdentificationNames& names = {});
  void Open(const std::u16string& path, bool readOnly);
  void Close() noexcept;
  bool bIsOpen() noexcept { return m_stream.bIsOpen(); }
  const std::u16string& Path() const noexcept { return m_path; }
  const SIdentificationNames& IdentificationNames() const noexcept { return m_names; }
  // The names of another data file replaced in the file block.
  void TakeIdentificationNames(const SIdentificationNames& names);

  // Header: version 0x20000 to 0x2FFFF read (71402 otherwise), the free
  // list area remembered; the position advances past the area.
  void ReadHeader(int64_t* position);
  void WriteHeader(int64_t* position);
  void SetMemoWord(uint32_t word) noexcept { m_memoWord = word; }
  uint32_t GetMemoWord() const noexcept { return m_memoWord; }
  void ResetFreeLists() noexcept;
  // Every value dropped: the free lists reset, the file cut after the header.
  void EmptyFile();
  int64_t llFreeListHead(uint32_t sizeClass) const noexcept { return m_heads[sizeClass - kSmallestMemoClass]; }

  // The first block of the free list of the class, or none (a damaged
  // head empties the list).
  std::optional<CMemoBlock> TakeFreeBlock(uint32_t sizeClass);
  // Every block of the chain at the address back on the list of its class.
  void FreeChain(const SAccessContext& context, int64_t address);
  // Every free list cut at its first bad block.
  void RepairFreeLists();
  // The chain followed from the address and cut after its last kept block
  // at the first bad block: the address, or -1 when no block was kept.
  int64_t TrimChain(int64_t address);
  // Stores a memo value anew (its old chain stays) through its writer,
  // which answers its new address: the free lists read before, written
  // after.
  int64_t StoreMemoValue(const SAccessContext& context, const std::function<int64_t()>& write);
  int64_t StoreMemoValue(const SAccessContext& context, CTextMemo& memo);

  // Runs: all bytes stored as one run (its first block's address); the run
  // at the address read (the address of the next run, -1 at the end).
  int64_t llWriteMemoRun(const uint8_t* bytes, uint32_t n, bool head, bool tail);
  int64_t llReadMemoRun(std::vector<uint8_t>& out, int64_t address, uint8_t* nextClass);
  void SetOwnerRecord(int64_t recordNumber) noexcept { m_ownerRecord = recordNumber; }
  // A new value is read: the walk's block count starts again.
  void BeginValue() noexcept { m_blocksRead = 0; }
  [[noreturn]] void RaiseBrokenBlock() const;
  // The error met by the last failed block read or write of a memo value,
  // raised again (nothing when none).
  void RethrowFailure();

  // The block reads and writes of the memo values.
  int64_t nGetSize() noexcept override;
  bool bReadChain(int64_t position, std::vector<uint8_t>* bytes, int64_t* next) noexcept override;
  int64_t nWriteChain(const uint8_t* bytes, uint32_t n, uint32_t sizeClass, bool first, bool last) noexcept override;
  bool bWriteAt(int64_t position, const void* bytes, uint32_t n) noexcept override;
  bool bReadAt(int64_t position, void* bytes, uint32_t n) noexcept override;
  const std::u16string& Name() const noexcept override { return m_path; }

 private:
  void ReadArea();
  void WriteArea();
  void Flush(const SAccessContext& context);
  void WriteRaw(int64_t position, const void* bytes, uint32_t n);
  CMemoBlock pAllocateMemoBlock(uint32_t n);
  void SubmitMemoBlock(CMemoBlock block);
  void WriteMemoBlock(const CMemoBlock& block);
  void RewriteMemoBlockHeader(const CMemoBlock& block);
  // The block at the position; its class known from the one before (0:
  // read from its header).
  CMemoBlock ReadMemoBlock(int64_t position, uint8_t knownClass);
  bool ReadMemoBlockHeader(int64_t position, CMemoBlock* block);
  // The most blocks a walk can meet in a file of this length.
  int64_t llBlockLimit() noexcept;

  CEngineFileStream m_stream;
  std::u16string m_path;
  SIdentificationNames m_names;
  uint32_t m_memoWord = 0;
  int64_t m_heads[kMemoClassCount];
  int64_t m_areaPosition = -1;
  bool m_largeFile = false;
  std::optional<CMemoBlock> m_pending;
  int64_t m_ownerRecord = -1;
  // The continuation expected by the next chain read of the same value.
  int64_t m_expectedNext = -1;
  uint8_t m_expectedClass = 0;
  int64_t m_blocksRead = 0;
  std::exception_ptr m_failure;
};
