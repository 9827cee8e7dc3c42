/*
 * Offers archive reading and zlib inflation as reference-counted objects. The reader holds at most
 * one archive: bCreate and bOpen both go through bMake, which replaces it, and the queries and the
 * extraction work on it until Close or the next open. Folder queries compare upper-cased names, so
 * case does not matter. The factory hands out new readers and inflaters. The reader reports
 * failures on the caller's error object, while the inflater answers zlib status codes.
 */
#include "archives/component/ArchiveServices.h"

#include <zlib.h>

#include <cwctype>
#include <new>

#include "archives/callbacks/ArchiveCallbacks.h"
#include "archives/component/ArchiveMessages.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/objects/ArchiveBase.h"

namespace archives {

namespace {

constexpr uint32_t kFolderRoom = 260;

// Upper-cased, stripped of trailing white space, at most 260 characters.
std::u16string Prepared(const char16_t* text) {
  std::u16string out = text ? std::u16string(text) : std::u16string();
  if (out.size() > kFolderRoom) out.resize(kFolderRoom);
  for (char16_t& c : out) c = char16_t(std::towupper(wint_t(c)));
  while (!out.empty() && std::iswspace(wint_t(out.back()))) out.pop_back();
  return out;
}

std::u16string PreparedFolder(const char16_t* folder) {
  // The closing backslash keeps a folder from matching longer names: docs becomes DOCS\, which
  // fits Docs\a.txt but not docs2\a.txt. An empty folder stays empty and fits every entry.
  std::u16string out = Prepared(folder);
  if (!out.empty() && out.back() != u'\\') out += u'\\';
  return out;
}

class CArchiveReader final : public IArchiveReader {
 public:
  uint32_t nKind() noexcept override { return 1; }
  uint32_t nVersion() noexcept override { return 1; }
  uint32_t nComponent() noexcept override { return 42; }
  void Reserved3() noexcept override {}
  void Reserved4() noexcept override {}
  void Reserved5() noexcept override {}
  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override {
    // Kept in a local because the member is gone once the object has deleted itself.
    const int32_t left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  bool bCreate(CXError* error, const char16_t* path) noexcept override {
    return bMake(error, path, 0, true, kOptionWrite, 0);
  }
  bool bOpen(CXError* error, const char16_t* path, uint32_t flags, uint32_t low, uint32_t high) noexcept override {
    // Widening high before the shift keeps its bits: high 1 and low 16 give the offset 4294967312.
    return bMake(error, path, flags, false, flags, uint64_t(high) << 32 | low);
  }
  void Close() noexcept override { m_archive.reset(); }
  uint32_t nEntryCount() noexcept override { return m_archive ? m_archive->nGetEntryCount() : 0; }
  const char16_t* pszEntryName(uint32_t index) noexcept override {
    return m_archive && index < m_archive->nGetEntryCount() ? m_archive->Name(index).c_str() : nullptr;
  }
  uint32_t nFolderCount(const char16_t* folder) noexcept override {
    if (!m_archive) return 0;
    const std::u16string prefix = PreparedFolder(folder);
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_archive->nGetEntryCount(); ++i)
      if (bMatches(prefix, i)) ++count;
    return count;
  }
  const char16_t* pszNextEntry(const char16_t* folder, uint32_t* cursor) noexcept override {
    if (!m_archive || !cursor) return nullptr;
    const std::u16string prefix = PreparedFolder(folder);
    // The cursor holds the index to try next: from 0 with the first match at 3, the caller gets
    // entry 3 and the cursor becomes 4. When nothing is left it is set to the entry count.
    for (uint32_t i = *cursor; i < m_archive->nGetEntryCount(); ++i)
      if (!folder || bMatches(prefix, i)) {
        *cursor = i + 1;
        return m_archive->Name(i).c_str();
      }
    *cursor = m_archive->nGetEntryCount();
    return nullptr;
  }
  bool bExtract(CXError* error, const char16_t* entry, const char16_t* destination, uint32_t option) noexcept override {
    if (!m_archive) return nReportArchiveError(error, kManagerNotOpen), false;
    // This prompt answers 0 at once, so a request for a missing volume made through it shows no
    // message box.
    const int32_t result = m_archive->nExtractToFile(entry ? entry : u"", destination ? destination : u"",
                                                     RefusingDiskPrompt, 0, 0, 0, option);
    if (result != 0) nReportArchiveError(error, result);
    return result == 0;
  }

 private:
  bool bMatches(const std::u16string& prefix, uint32_t i) const {
    // Only the first prefix.size() characters count, so entries in subfolders match as well; a
    // name shorter than the prefix does not.
    return Prepared(m_archive->Name(i).c_str()).compare(0, prefix.size(), prefix) == 0;
  }
  bool bMake(CXError* error, const char16_t* path, uint32_t, bool create, uint32_t flags, uint64_t offset) {
    // The old archive goes first, so a failed open leaves the reader with none, and its queries
    // then answer 0 or null.
    m_archive.reset();
    const std::u16string file = path ? path : u"";
    m_archive = MakeArchiveObject(file, 0);
    if (!m_archive) return nReportArchiveError(error, 9), false;
    // A new archive is created and then opened like an existing one; if nCreate fails, the open is
    // skipped and its code is reported.
    int32_t result = create ? m_archive->nCreate(file) : 0;
    if (result == 0) result = m_archive->nOpen(file, flags, offset);
    if (result == 0) return true;
    m_archive.reset();
    nReportArchiveError(error, result);
    return false;
  }

  // Starts at 1, the creator's reference: a Release without an earlier AddRef deletes the object.
  std::atomic<int32_t> m_references{1};
  std::unique_ptr<CArchiveBase> m_archive;
};

class CBufferInflater final : public IBufferInflater {
 public:
  uint32_t nKind() noexcept override { return 1; }
  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override {
    const int32_t left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  int32_t nInflate(uint8_t* destination, uint32_t* destinationSize, const uint8_t* source,
                   uint32_t sourceSize) noexcept override {
    // Zeroed because inflateInit reads the allocator fields, where null selects zlib's own
    // functions.
    z_stream stream{};
    stream.next_in = const_cast<uint8_t*>(source);
    stream.avail_in = sourceSize;
    stream.next_out = destination;
    stream.avail_out = destinationSize ? *destinationSize : 0;
    int status = inflateInit(&stream);
    if (status != Z_OK) return status;
    // Z_FINISH asks for the whole stream in one call, so the destination must have room for all of
    // the output.
    status = inflate(&stream, Z_FINISH);
    const uint32_t produced = uint32_t(stream.total_out);
    const bool sourceUsed = stream.avail_in == 0;
    inflateEnd(&stream);
    // Only a complete stream writes the size back; after a failure it still holds the capacity.
    if (status == Z_STREAM_END) {
      *destinationSize = produced;
      return Z_OK;
    }
    // With the source used up, Z_BUF_ERROR is answered as a data error, as for a stream cut short;
    // with source left over it is passed on, which points to a destination that is too small.
    if (status == Z_NEED_DICT || (status == Z_BUF_ERROR && sourceUsed)) return Z_DATA_ERROR;
    return status;
  }

 private:
  std::atomic<int32_t> m_references{1};
};

class CArchiveServiceFactory final : public IArchiveServiceFactory {
 public:
  uint32_t nKind() noexcept override { return 1; }
  uint32_t nVersion() noexcept override { return 1; }
  uint32_t nComponent() noexcept override { return 42; }
  void Reserved3() noexcept override {}
  void Reserved4() noexcept override {}
  void Reserved5() noexcept override {}
  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override {
    const int32_t left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  IBufferInflater* pCreateInflater() noexcept override { return pCreateBufferInflater(); }
  IArchiveReader* pCreateReader() noexcept override { return pCreateArchiveReader(); }

 private:
  std::atomic<int32_t> m_references{1};
};

}  // namespace

IArchiveReader* pCreateArchiveReader() noexcept { return new (std::nothrow) CArchiveReader; }
IArchiveServiceFactory* pCreateArchiveServiceFactory() noexcept { return new (std::nothrow) CArchiveServiceFactory; }
IBufferInflater* pCreateBufferInflater() noexcept { return new (std::nothrow) CBufferInflater; }

}  // namespace archives
