#pragma once
// CTextMemo: the value of a text memo item, kept in the memo file of its
// data file as a chain of blocks. Its first block starts (after the memo
// file's 21-byte block prefix) with a 19-byte header: u32 write counter,
// kind byte 12, a 64-bit reference (-1 before a read), a 16-bit word, u32
// text length; the text follows, continued in further blocks. Blocks come
// in size classes of 2^7 to 2^20 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "database/records/RecordMemo.h"

// What a memo value needs of its memo file: block chains at positions.
class IMemoBlockFile {
 public:
  virtual int64_t nGetSize() noexcept = 0;
  // The bytes of the chain at the position (after the block prefix) and
  // the position of the next chain (-1 for none); false on a failure.
  virtual bool bReadChain(int64_t position, std::vector<uint8_t>* bytes, int64_t* next) noexcept = 0;
  // A new chain of blocks of the size class holding the bytes, marked as
  // a memo's first chain and as its last; the previous chain written for
  // the same memo links to it. Its position, or -1 on a failure.
  virtual int64_t nWriteChain(const uint8_t* bytes, uint32_t n, uint32_t sizeClass, bool first, bool last) noexcept = 0;
  virtual bool bWriteAt(int64_t position, const void* bytes, uint32_t n) noexcept = 0;
  virtual bool bReadAt(int64_t position, void* bytes, uint32_t n) noexcept = 0;
  virtual const std::u16string& Name() const noexcept = 0;

 protected:
  ~IMemoBlockFile() = default;
};

class CTextMemo final : public IRecordMemo {
 public:
  static constexpr uint8_t kTextMemoKind = 12;
  static constexpr uint32_t kHeaderSize = 19;
  static constexpr uint32_t kBlockPrefix = 21;
  static constexpr uint32_t kMemoTypeCode = 3;

  explicit CTextMemo(IMemoBlockFile* file) noexcept;

  void AddRef() noexcept override { ++m_uses; }
  uint32_t Release() noexcept override;
  bool bAssign(const IRecordMemo& other, bool deep) noexcept override;
  IRecordMemo* pClone(bool deep) const noexcept override;
  uint32_t nMemorySize() const noexcept override { return nSerialisedSize(); }
  bool bWriteToStream(CBinaryStream& stream) const noexcept override;
  bool bLoadAt(int64_t address) override { return Read(address); }
  const uint8_t* pGetData(uint32_t* length) const noexcept override;
  void SetData(const uint8_t* bytes, uint32_t length) override { SetText(bytes, length); }
  std::u16string DescribeMemo() const override { return DescribeMemoLength(u"TXT", nValueLength()); }
  std::u16string DescribeMemoContent() const override { return DescribeMemo(); }
  // Reads the form bWriteToStream wrote.
  static CTextMemo* pReadFromStream(CBinaryStream& stream, IMemoBlockFile* file) noexcept;

  // 77 and the text length.
  uint32_t nSerialisedSize() const noexcept { return 77 + uint32_t(m_text.size()); }
  // The header's length when not zero, else the text's.
  uint32_t nValueLength() const noexcept;
  uint32_t nTypeCode() const noexcept { return kMemoTypeCode; }
  void SetText(const uint8_t* bytes, uint32_t n);
  const std::vector<uint8_t>& Text() const noexcept { return m_text; }
  int64_t llGetPosition() const noexcept { return m_position; }
  bool bIsModified() const noexcept { return m_modified; }
  uint32_t nGetCounter() const noexcept;
  int64_t llGetReference() const noexcept;
  void SetReference(int64_t reference) noexcept;
  uint16_t nGetWord() const noexcept;
  void SetWord(uint16_t word) noexcept;

  // Reads the memo at the position; a broken chain raises 71404.
  bool Read(int64_t position);
  // Writes the text in new chains (nothing for an empty text: position -1).
  bool Write();
  bool bWriteHeader();
  bool bReadHeader();
  // The size class (7 to 20) of a first block holding the text.
  static uint32_t nFirstSizeClass(uint32_t length) noexcept;

 private:
  ~CTextMemo() = default;
  bool ReadFirstBlock(int64_t position, int64_t* next);
  bool WriteFirstBlock(bool* wholeText);
  void PutNumber(uint32_t offset, uint64_t value, uint32_t width) noexcept;
  uint64_t GetNumber(uint32_t offset, uint32_t width) const noexcept;
  void ClearHeader() noexcept;

  uint32_t m_uses = 1;
  IMemoBlockFile* m_file;
  int64_t m_position = -1;
  bool m_modified = false;
  std::vector<uint8_t> m_text;
  uint8_t m_header[kHeaderSize] = {};
};
