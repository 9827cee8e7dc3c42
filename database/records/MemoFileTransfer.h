#pragma once
// The device files a memo is taken from and written to: the whole content
// with the file's last write time in, the memo's bytes out. A file that
// cannot be opened, read or written raises its stream's error with the
// path as information item 8.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFileStream;
class CItemDescription;
class CRecordBuffer;

// The content of the file and its last write time (Unix seconds, 0 before
// 1970 or past 2106).
std::vector<uint8_t> ReadMemoSourceFile(const std::u16string& path, uint32_t* unixTime);
// The last write time (Unix seconds, 0 when unknown) of the file.
uint32_t nMemoSourceFileTime(const std::u16string& path) noexcept;
// Raises the error of a file that cannot be opened for reading.
void CheckMemoSourceFile(const std::u16string& path);
// The bytes into the file, made or emptied first; with a time the file's
// creation, access and write times become it.
void WriteMemoTargetFile(const std::u16string& path, const uint8_t* bytes, uint32_t length, const uint32_t* unixTime);

// A file a memo is written into piece by piece: made or emptied when
// opened, deleted again unless finished, so that a failed write leaves no
// part behind.
class CMemoTargetFile {
 public:
  explicit CMemoTargetFile(const std::u16string& path);
  ~CMemoTargetFile();
  CMemoTargetFile(const CMemoTargetFile&) = delete;
  CMemoTargetFile& operator=(const CMemoTargetFile&) = delete;

  void Write(const uint8_t* bytes, uint32_t length);
  // Closes the file; with a time its creation, access and write times
  // become it.
  void Finish(const uint32_t* unixTime);

 private:
  [[noreturn]] void Fail();

  std::u16string m_path;
  std::unique_ptr<CFileStream> m_stream;
  int64_t m_written = 0;
  bool m_finished = false;
};

// A device path completed against the program's folder; a path too long
// raises 28131.
std::u16string CompletedMemoPath(const std::u16string& path);

// The memo of the slot becomes the content of the device file at the
// path (none: the slot is emptied), with the content type, the attribute
// word, the file's path and its last write time, and the comment the value
// had; the item then has a value and the slot is changed. A memo that links
// files (an object memo) keeps only the link; any other takes the content
// now. A file that cannot be read raises its error.
void TakeMemoFile(CRecordBuffer& record, const CItemDescription& item, int32_t slot, const std::u16string& path,
                  uint8_t typeCode, uint32_t attributeWord);
