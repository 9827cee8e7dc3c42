#include "database/records/MemoFileTransfer.h"

#include <limits>

#include "common/errors/CXError.h"
#include "common/streams/FileStream.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineFiles.h"
#include "database/foundation/EngineTime.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "platform/Files.h"

namespace {

// The longest content a memo holds.
constexpr int64_t kLongestContent = std::numeric_limits<int32_t>::max();
// A memo's source file is read while other programs may still write it.
constexpr uint32_t kSourceSharing = platform::kFileShareRead | platform::kFileShareWrite;

_CXErrorModule7 FileError(CFileStream& stream, const std::u16string& path) {
  _CXErrorModule7 error(kErrInternalFailure);
  if (const CXError* cause = stream.pGetError(); cause && cause->bIsError()) error.Error().CopyFrom(*cause);
  error.Error().SetInfoItem(EIT_PATHFIC, path.c_str());
  return error;
}

[[noreturn]] void RaiseFileError(CFileStream& stream, const std::u16string& path) { throw FileError(stream, path); }

}  // namespace

uint32_t nMemoSourceFileTime(const std::u16string& path) noexcept {
  const int64_t seconds = nGetFileTime(path.c_str());
  return seconds < 0 || seconds > int64_t(std::numeric_limits<uint32_t>::max()) ? 0 : uint32_t(seconds);
}

namespace {

void SetFileTimes(const std::u16string& path, uint32_t unixTime) noexcept {
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessWrite, platform::kFileShareRead, platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return;
  const uint64_t time = nUnixTimeToFileTime(unixTime);
  platform::SetFileTimes(file, &time, &time, &time);
  platform::CloseFile(file);
}

}  // namespace

std::vector<uint8_t> ReadMemoSourceFile(const std::u16string& path, uint32_t* unixTime) {
  CFileStream stream;
  if (!stream.bOpen(path.c_str(), platform::kFileAccessRead, kSourceSharing, platform::kOpenExisting, 0, nullptr))
    RaiseFileError(stream, path);
  const int64_t length = stream.nGetLength();
  if (length < 0) RaiseFileError(stream, path);
  if (uint64_t(length) >> 32) throw _CXErrorModule7(kErrMemoSourceTooLarge, path.c_str(), int32_t(-1));
  if (length > kLongestContent) throw _CXErrorModule7(kErrInternalFailure);
  std::vector<uint8_t> content(static_cast<size_t>(length));
  uint32_t read = 0;
  if (!content.empty() && (!stream.bReadAt(0, content.data(), uint32_t(length), &read) || read != length))
    RaiseFileError(stream, path);
  stream.Close();
  *unixTime = nMemoSourceFileTime(path);
  return content;
}

void CheckMemoSourceFile(const std::u16string& path) {
  CFileStream stream;
  if (!stream.bOpen(path.c_str(), platform::kFileAccessRead, kSourceSharing, platform::kOpenExisting, 0, nullptr))
    RaiseFileError(stream, path);
}

void WriteMemoTargetFile(const std::u16string& path, const uint8_t* bytes, uint32_t length, const uint32_t* unixTime) {
  CMemoTargetFile target(path);
  target.Write(bytes, length);
  target.Finish(unixTime);
}

CMemoTargetFile::CMemoTargetFile(const std::u16string& path) : m_path(path), m_stream(new CFileStream) {
  if (!m_stream->bOpen(path.c_str(), platform::kFileAccessRead | platform::kFileAccessWrite,
                       platform::kFileShareRead | platform::kFileShareWrite, platform::kCreateAlways, 0, nullptr))
    RaiseFileError(*m_stream, path);
}

CMemoTargetFile::~CMemoTargetFile() {
  if (m_finished) return;
  m_stream->Close();
  platform::DeleteFile(m_path);
}

void CMemoTargetFile::Write(const uint8_t* bytes, uint32_t length) {
  uint32_t written = 0;
  if (length && (!m_stream->bWriteAt(m_written, bytes, length, &written) || written != length)) Fail();
  m_written += length;
}

void CMemoTargetFile::Finish(const uint32_t* unixTime) {
  if (!m_stream->bFlush()) Fail();
  m_stream->Close();
  m_finished = true;
  if (unixTime) SetFileTimes(m_path, *unixTime);
}

// The destructor deletes the partly written file.
void CMemoTargetFile::Fail() { throw FileError(*m_stream, m_path); }

std::u16string CompletedMemoPath(const std::u16string& path) {
  char16_t full[kEnginePathChars];
  _CXErrorModule7 error;
  if (!bCompletePath(full, path.c_str(), 0, &error.Error())) throw error;
  return full;
}

void TakeMemoFile(CRecordBuffer& record, const CItemDescription& item, int32_t slot, const std::u16string& path,
                  uint8_t typeCode, uint32_t attributeWord) {
  if (!path.empty()) CheckMemoSourceFile(path);
  // The value's comment stays with the file that replaces it.
  SMemoDetails current;
  const IRecordMemo* held = record.pGetMemo(slot, item.nKind(), false);
  if (!held || !held->bGetDetails(&current)) current.comment.clear();
  record.ReleaseMemo(slot, false);
  if (!path.empty()) {
    IRecordMemo* memo = record.pGetMemo(slot, item.nKind(), true);
    if (!memo) throw _CXErrorModule7(kErrInternalFailure);
    SMemoDetails details{path, current.comment, typeCode, attributeWord, nMemoSourceFileTime(path)};
    if (!memo->bLinkFile(details)) {
      const std::vector<uint8_t> content = ReadMemoSourceFile(path, &details.fileTime);
      memo->SetData(content.data(), uint32_t(content.size()));
      memo->SetDetails(details);
    }
  }
  record.SetItemNull(item, true, slot);
  record.MarkMemoChanged(slot);
  record.MarkAllConvertedStale();
}
