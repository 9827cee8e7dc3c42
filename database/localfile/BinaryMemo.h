#pragma once
// CBinaryMemo: the value of an object memo item (a picture, a sound, a
// document) in the memo file. Its content chain starts with a 27-byte
// memo header (write counter, kind 13, owning record and item numbers,
// content length, the address of its info chain); the info chain holds a
// 13-byte attribute record (type code, attribute word, file time, name
// and comment lengths), then the name and the comment in code page 1252,
// each followed by a zero byte, and for an item that keeps thumbnails
// the thumbnail block: a kind (1 thumbnails, 2 the reason there are
// none), the payload's length and checksum, then the payload.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/localfile/MemoFile.h"
#include "database/records/RecordMemo.h"

class CMemoTargetFile;

class CBinaryMemo final : public IRecordMemo {
 public:
  static constexpr uint8_t kBinaryMemoKind = 13;
  static constexpr uint32_t kHeaderSize = 27;
  static constexpr uint32_t kAttributeSize = 13;
  static constexpr uint8_t kStreamTag = 5;
  static constexpr uint8_t kOtherContent = 3;
  static constexpr uint32_t kLongestComment = 65535;

  explicit CBinaryMemo(CMemoFile* file) noexcept;

  void AddRef() noexcept override { ++m_uses; }
  uint32_t Release() noexcept override;
  bool bAssign(const IRecordMemo& other, bool deep) noexcept override;
  IRecordMemo* pClone(bool deep) const noexcept override;
  uint32_t nMemorySize() const noexcept override;
  bool bWriteToStream(CBinaryStream& stream) const noexcept override;
  const uint8_t* pGetData(uint32_t* length) const noexcept override;
  // The bytes become the content: type 3, no name or comment.
  void SetData(const uint8_t* bytes, uint32_t length) override;
  // A file gone or unreadable leaves the value empty; one of 4 GiB or more
  // raises 71401 and leaves it empty too.
  void LoadContent() const override;
  // The value at the address, content and attributes.
  bool bLoadAt(int64_t address) override;
  bool bGetDetails(SMemoDetails* out) const override;
  void SetDetails(const SMemoDetails& details) override;
  // The content stays in the device file the details name: it is read
  // from there when first asked for, and streamed from there when stored.
  bool bLinkFile(const SMemoDetails& details) override;
  bool bIsLinked() const noexcept { return m_linked; }
  // A value with a name (and attributes at hand) gives its type text, name,
  // length, file date and time and comment; any other only "BIN" and its
  // length.
  std::u16string DescribeMemo() const override;
  // "BIN" and the length, that of the linked file while it is unread.
  std::u16string DescribeMemoContent() const override;
  // The file time in local time, as "YYYYMMDD" and "HHMMSS".
  std::u16string FormatFileDate() const;
  std::u16string FormatFileTime() const;
  // Copies the stored value from the memo file straight into the file at
  // the path (empty: the stored name, 71405 when there is none), without
  // loading it; the file takes the stored time when named after the value.
  // A failure deletes the partly written file.
  void ExportStoredValue(const std::u16string& path) const;
  // Reads the form bWriteToStream wrote.
  static CBinaryMemo* pReadFromStream(CBinaryStream& stream, CMemoFile* file) noexcept;

  void SetAttributes(const std::u16string& name, uint8_t typeCode, uint32_t attributeWord, uint32_t fileTime,
                     const std::u16string& comment);
  const std::u16string& Name() const noexcept { return m_name; }
  const std::u16string& Comment() const noexcept { return m_comment; }
  uint32_t nGetContentLength() const noexcept;
  uint8_t nGetTypeCode() const noexcept { return m_attributes[0]; }
  uint32_t nGetAttributeWord() const noexcept;
  uint32_t nGetFileTime() const noexcept;
  bool bIsFilled() const noexcept { return m_filled; }
  void SetRecordNumber(int64_t number) noexcept;
  void SetItemNumber(uint16_t number) noexcept;
  int64_t llGetRecordNumber() const noexcept;
  uint16_t nGetItemNumber() const noexcept;
  int64_t llGetInfoAddress() const noexcept;
  int64_t llGetAddress() const noexcept { return m_address; }
  // The value is stored in this memo file from now on.
  void AttachFile(CMemoFile* file) noexcept { m_file = file; }

  // Reads the content chain at the address (none past the end of the file).
  void ReadBinaryMemo(int64_t address);
  // Reads the memo header at the address and the attributes its info
  // chain holds, the content left unread (empty); false when no binary
  // memo header is there.
  // With `thumbnails` the thumbnail block is read too.
  bool bLoadPartAt(int64_t address, bool thumbnails = false);
  // Reads the attributes; with the check a damaged info address is dropped
  // and the header rewritten in place. With `thumbnails` the thumbnail
  // block that follows the comment is read when not loaded yet.
  void ReadInfoChain(bool check, bool thumbnails = false);
  // Stores the value as a new content chain and a new info chain (nothing
  // for an empty content: address -1); answers the address.
  int64_t WriteBinaryMemo();
  // The same for a value whose content is still in its device file, read
  // from it piece by piece. A file that is gone or cannot be examined
  // leaves the value without content or attributes (address -1, nothing
  // written); one of 4 GiB or more raises 71401, one that gives fewer
  // bytes than it holds 71403. On any failure the address is -1.
  int64_t WriteBinaryMemoFromFile();
  // The thumbnail data read: kind 1 and the payload, or kind 2 and the
  // reason as a UTF-16 text with its terminating zero; empty when the
  // block is missing or of another kind.
  const std::vector<uint8_t>& Thumbnails() const noexcept { return m_thumbnails; }
  bool bThumbnailsLoaded() const noexcept { return m_thumbnailsLoaded; }
  bool ReadMemoHeader();
  bool WriteMemoHeader();
  // Frees the content chain at the address and the info chain it names.
  static void FreeValue(CMemoFile& file, const SAccessContext& context, int64_t address);

 private:
  ~CBinaryMemo() = default;
  void ResetHeader() noexcept;
  void ResetAttributes() noexcept;
  int64_t WriteInfoChain();
  // The thumbnail block at `at` in the info chain's bytes (none when no
  // bytes remain); a short block or a wrong checksum is a broken chain.
  void ReadThumbnailBlock(const std::vector<uint8_t>& info, size_t at);
  void ForgetThumbnails() noexcept;
  // The content chain's bytes after the memo header, run by run.
  void CopyContentRuns(CMemoTargetFile& file) const;
  // LoadContent with every failure leaving the value empty.
  void LoadLinkedContent() const noexcept;
  // The first run (memo header and the first content bytes) and the
  // further runs of a content of n bytes, each run's content given by the
  // reader; answers the value's address.
  int64_t WriteContentRuns(uint32_t n, const std::function<void(uint8_t* into, uint32_t count)>& read);
  static uint64_t GetNumber(const uint8_t* bytes, uint32_t offset, uint32_t width) noexcept;
  static void PutNumber(uint8_t* bytes, uint32_t offset, uint64_t value, uint32_t width) noexcept;

  uint32_t m_uses = 1;
  CMemoFile* m_file;
  int64_t m_address = -1;
  bool m_modified = false;
  bool m_filled = false;
  mutable std::vector<uint8_t> m_content;
  mutable uint8_t m_header[kHeaderSize] = {};
  mutable bool m_linked = false;
  mutable uint8_t m_attributes[kAttributeSize] = {};
  std::u16string m_name;
  std::u16string m_comment;
  std::vector<uint8_t> m_thumbnails;
  bool m_thumbnailsLoaded = false;
};
