/*
 * Reads an analysis from its binary form into connections, files with their items, links, groups
 * and full-text indexes, and answers lookups on them by name. pOpen loads the bytes and pOpenBytes
 * checks header, version and checksum before CReader parses the body. All parsing goes through one
 * SCursor whose first failure sticks, so a damaged body ends in a single refusal and the
 * half-filled analysis is released. Name lookups compare folded names and scan the lists in stored
 * order.
 */
#include "database/descriptions/Analysis.h"

#include <algorithm>
#include <memory>
#include <new>

#include "common/errors/CXError.h"
#include "common/kvfile/FileHeader.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/Checksum.h"
#include "database/foundation/EngineError.h"
#include "platform/Files.h"

namespace {

// Info items of the raised error in which ThrowFileNotInAnalysis puts the two names.
constexpr int32_t kInfoAnalysisName = 5;
constexpr int32_t kInfoFileName = 6;
// The source module of the internal-error text of a file the analysis lacks.
constexpr uint32_t kModuleAnalysisFiles = 1;
// The smallest stored forms, to check counts against the bytes there.
constexpr size_t kSmallestConnection = 6 * 2 + 4;
// Five empty texts (a 2-byte count each), three 32-bit words and the item count: 10 + 12 + 2 = 24
// bytes.
constexpr size_t kSmallestFile = 5 * 2 + 12 + 2;
// An empty name, four 16-bit words, the attributes, precision and scale, and a one-byte component
// count: 17 bytes.
constexpr size_t kSmallestItem = 2 + 8 + 4 + 2 + 1;
// Three 16-bit words: item number, length and flags.
constexpr size_t kSmallestComponent = 6;
// Five empty texts, four 32-bit bounds and the flags: 30 bytes.
constexpr size_t kSmallestLink = 5 * 2 + 16 + 4;
constexpr size_t kSmallestGroup = 2 + 2;
// File position, empty name, identifier, item count and option count: 12 bytes.
constexpr size_t kSmallestFullTextIndex = 2 + 2 + 4 + 2 + 2;
constexpr size_t kSmallestFullTextOption = 4 + 4 + 2;

// A bounded reader: every read checks the bytes that are there; the first
// failure sticks.
class SCursor {
 public:
  // The bytes are borrowed, so they must outlive the cursor.
  SCursor(const uint8_t* bytes, size_t n) noexcept : m_bytes(bytes), m_n(n) {}
  bool bOk() const noexcept { return m_ok; }
  size_t nAt() const noexcept { return m_at; }
  size_t nLeft() const noexcept { return m_n - m_at; }
  // Reads little-endian: the bytes 34 12 give 0x1234. A failed read answers 0 and does not move,
  // so callers can read a run of fields and check bOk once before relying on them. A width above 4
  // would not fit the result.
  uint32_t Number(size_t width) noexcept {
    if (!m_ok || nLeft() < width) {
      m_ok = false;
      return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t(m_bytes[m_at + i]) << (8 * i);
    m_at += width;
    return value;
  }
  uint8_t U8() noexcept { return uint8_t(Number(1)); }
  uint16_t U16() noexcept { return uint16_t(Number(2)); }
  uint32_t U32() noexcept { return Number(4); }
  std::u16string Text() {
    const uint32_t count = U16();
    // The length is checked before the text is sized, so a false count cannot cause a large
    // allocation. A count of 3 needs 6 bytes left.
    if (count > kAnalysisTextLimit || nLeft() < size_t(count) * 2) m_ok = false;
    std::u16string text;
    if (!m_ok) return text;
    text.resize(count);
    for (uint32_t i = 0; i < count; ++i) text[i] = char16_t(Number(2));
    return text;
  }
  // A count whose elements (each at least `smallest` bytes) fit in the rest.
  uint32_t Count(size_t smallest) noexcept {
    const uint32_t count = U16();
    // Stops a false count before any loop or allocation uses it: 1000 files of at least 24 bytes
    // need 24000 bytes, and with 500 left the answer is 0 and the cursor fails.
    if (size_t(count) * smallest > nLeft()) m_ok = false;
    return m_ok ? count : 0;
  }

 private:
  const uint8_t* m_bytes;
  size_t m_n;
  size_t m_at = 0;
  bool m_ok = true;
};

// The caller may pass no error object, and then only the null result tells of the refusal. The
// version is given only when the version itself is refused.
void Refuse(CXError* error, uint32_t id, const char16_t* path, uint32_t version = 0) noexcept {
  if (error) error->SetError(DatabaseModuleInfo(), id, path ? path : u"", version);
}

bool bReadWholeFile(const char16_t* path, std::vector<uint8_t>* bytes) noexcept {
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessRead, platform::kFileShareRead, platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return false;
  uint64_t size = 0;
  // Files of 1 GiB or more are refused, which also keeps the size within the 32-bit count ReadFile
  // takes.
  bool ok = platform::GetFileSize(file, &size) && size < (uint64_t(1) << 30);
  if (ok) {
    try {
      bytes->resize(size_t(size));
    } catch (const std::bad_alloc&) {
      // The function is noexcept, so a failed allocation has to become a false here instead of
      // leaving it.
      ok = false;
    }
  }
  uint32_t read = 0;
  // A short read counts as a failure. An empty file succeeds with no bytes and is left to the
  // header check.
  ok = ok && (size == 0 || (platform::ReadFile(file, bytes->data(), uint32_t(size), &read) && read == size));
  platform::CloseFile(file);
  return ok;
}

}  // namespace

// Fills the analysis in the order the parts are stored. On failure it leaves the analysis partly
// filled, and the caller has to release it.
class CAnalysis::CReader {
 public:
  CReader(CAnalysis& analysis, SCursor& in) noexcept : m_analysis(analysis), m_in(in) {}

  bool bRead() {
    m_analysis.m_number = m_in.U32();
    m_analysis.m_name = m_in.Text();
    for (uint32_t n = m_in.Count(kSmallestConnection); m_in.bOk() && n > 0; --n) ReadConnection();
    for (uint32_t n = m_in.Count(kSmallestFile); m_in.bOk() && n > 0; --n) ReadFile();
    for (uint32_t n = m_in.Count(kSmallestLink); m_in.bOk() && n > 0; --n) ReadLink();
    for (uint32_t n = m_in.Count(kSmallestGroup); m_in.bOk() && n > 0; --n) ReadGroup();
    // The full-text section is optional: a body may end after its groups. It is read last because
    // its entries refer to files by their position in m_files.
    if (m_in.bOk() && m_in.nLeft() > 0) {
      for (uint32_t n = m_in.Count(kSmallestFullTextIndex); m_in.bOk() && n > 0; --n) ReadFullTextIndex();
    }
    return m_in.bOk();
  }

 private:
  void ReadConnection() {
    // The empty slot goes in first, so a connection is owned by the analysis as soon as it exists.
    // If the allocation throws, the slot stays null and the destructor skips it.
    m_analysis.m_connections.push_back(nullptr);
    auto* connection = m_analysis.m_connections.back() = new CConnectionDescription;
    connection->name = m_in.Text();
    connection->provider = m_in.Text();
    connection->source = m_in.Text();
    connection->user = m_in.Text();
    connection->database = m_in.Text();
    connection->extended = m_in.Text();
    connection->access = m_in.U32();
  }

  void ReadFile() {
    // The entry is in the list before its description is filled, so a read that fails midway still
    // leaves the description to the analysis to release.
    m_analysis.m_files.emplace_back();
    SFile& stored = m_analysis.m_files.back();
    stored.description = new CFileDescription;
    CFileDescription& description = *stored.description;
    stored.record.name = m_in.Text();
    stored.record.physicalName = m_in.Text();
    const std::u16string extension = m_in.Text();
    const std::u16string folder = m_in.Text();
    stored.record.connection = m_in.Text();
    stored.record.number = m_in.U32();
    stored.record.flags = m_in.U32();
    description.SetOptions(m_in.U32());
    description.SetName(stored.record.name);
    description.SetPhysicalName(stored.record.physicalName);
    description.SetExtension(extension);
    description.SetFolder(folder);
    description.CompleteDefaults();
    const uint32_t items = m_in.Count(kSmallestItem);
    // Components wait here as flat triples until all items exist, since a composite key may name
    // an item stored after it.
    std::vector<std::vector<uint16_t>> components(items);
    for (uint32_t i = 0; m_in.bOk() && i < items; ++i) ReadItem(description, &components[i]);
    // Components name items of the same file by number.
    for (uint32_t i = 0; m_in.bOk() && i < items; ++i) {
      CItemDescription* item = description.pGetItem(i);
      // Each step of 3 is one component: at c = 3 the triple at 3, 4 and 5 gives component 1.
      for (size_t c = 0; c + 2 < components[i].size(); c += 3) {
        CItemDescription* part = description.pGetItem(components[i][c]);
        // A part must exist, must not be the key itself and must not be composite; otherwise the
        // whole analysis is refused.
        if (!part || part == item || part->bIsComposite()) return Damaged();
        item->AddComponent(uint32_t(c / 3), part, components[i][c + 1]);
        // The descending bit clear means ascending.
        item->SetKeyOrder((components[i][c + 2] & kKeyDescending) == 0, int32_t(c / 3));
      }
    }
    // Done only now, when the items and the components of the composite keys are all in place.
    description.FinishLayout();
    if (!description.bLayoutFits()) Damaged();
  }

  void ReadItem(CFileDescription& description, std::vector<uint16_t>* components) {
    const std::u16string name = m_in.Text();
    const uint16_t type = m_in.U16();
    const uint16_t size = m_in.U16();
    const uint16_t dimension = m_in.U16();
    const uint16_t keyWord = m_in.U16();
    const uint32_t attributes = m_in.U32();
    const uint8_t precision = m_in.U8();
    const uint8_t scale = m_in.U8();
    const uint8_t count = m_in.U8();
    // The count is a single byte here, so Count, which reads 16 bits, cannot be used; this is the
    // same check made by hand.
    if (size_t(count) * kSmallestComponent > m_in.nLeft()) return Damaged();
    for (uint32_t c = 0; c < count; ++c) {
      components->push_back(m_in.U16());
      components->push_back(m_in.U16());
      components->push_back(m_in.U16());
    }
    // After a failed read the fields hold zeros, and no item may be made from them.
    if (!m_in.bOk()) return;
    auto* item = new CItemDescription(name, type, size, dimension, keyWord);
    item->SetAttributes(attributes);
    item->SetPrecision(precision, scale);
    description.AddItem(item);
    // The description keeps the item; the reference from new is given up.
    item->Release();
  }

  void ReadLink() {
    CAnalysisLink link;
    link.name = m_in.Text();
    link.sourceFile = m_in.Text();
    link.sourceItem = m_in.Text();
    link.targetFile = m_in.Text();
    link.targetItem = m_in.Text();
    // Stored as 32 unsigned bits and turned back to signed: 0xFFFFFFFF reads as -1.
    link.sourceMinimum = int32_t(m_in.U32());
    link.sourceMaximum = int32_t(m_in.U32());
    link.targetMinimum = int32_t(m_in.U32());
    link.targetMaximum = int32_t(m_in.U32());
    link.flags = m_in.U32();
    // Appended even if the cursor failed on the way, since the whole analysis is then dropped.
    m_analysis.m_links.push_back(std::move(link));
  }

  void ReadGroup() {
    SAnalysisGroup group;
    group.name = m_in.Text();
    // The smallest member is an empty text of 2 bytes. Members are not matched with the files
    // here; ListElementFiles does that when asked.
    for (uint32_t n = m_in.Count(2); m_in.bOk() && n > 0; --n) group.members.push_back(m_in.Text());
    m_analysis.m_groups.push_back(std::move(group));
  }

  // One full-text index of a file, its items given by their numbers. The
  // options the engine refuses, and options that conflict, make the
  // analysis unreadable.
  void ReadFullTextIndex() {
    const uint32_t position = m_in.U16();
    const std::u16string name = m_in.Text();
    const uint32_t identifier = m_in.U32();
    // The position is 0-based in the stored order of the files, so with 3 files 3 is already
    // refused.
    if (!m_in.bOk() || position >= m_analysis.m_files.size()) return Damaged();
    CFileDescription& file = *m_analysis.m_files[position].description;
    CFullTextDescription index(name, identifier);
    for (uint32_t n = m_in.Count(2); m_in.bOk() && n > 0; --n) {
      CItemDescription* item = file.pGetItem(m_in.U16());
      if (!item) return Damaged();
      index.AddItem(item);
    }
    for (uint32_t n = m_in.Count(kSmallestFullTextOption); m_in.bOk() && n > 0; --n) {
      SFullTextOption option;
      option.identifier = int32_t(m_in.U32());
      option.value = m_in.U32();
      const uint32_t length = m_in.U16();
      // Checked before the block grows, so a false length appends nothing.
      if (length > m_in.nLeft()) return Damaged();
      for (uint32_t i = 0; i < length; ++i) option.block.push_back(m_in.U8());
      // These identifiers are refused before SetOption sees them.
      if (option.identifier >= kFullTextOption5 && option.identifier <= kFullTextOption7) return Damaged();
      try {
        index.SetOption(option, file.Name());
      } catch (const _CXErrorModule7&) {
        // The engine's exception becomes a cursor failure, the one way this reader reports bad
        // content.
        return Damaged();
      }
    }
    // The index reaches the file only when it was read completely.
    if (m_in.bOk()) file.AddFullTextIndex(index);
  }

  // Asks for more bytes than any buffer holds, which always fails and so marks the cursor for
  // good.
  void Damaged() noexcept { m_in.Number(size_t(-1)); }

  CAnalysis& m_analysis;
  SCursor& m_in;
};

// Both ends of the range are accepted.
bool bIsRefusedAnalysisVersion(uint32_t version) noexcept {
  return version < kAnalysisOldestVersion || version > kAnalysisNewestVersion;
}

// Reads only the header and checks neither the version's range nor the checksum, so true does not
// mean that pOpen will accept the file. On false the version is left untouched.
bool bReadAnalysisVersion(const char16_t* path, uint32_t* version) noexcept {
  const platform::FileHandle file =
      platform::OpenFile(path ? path : u"", platform::kFileAccessRead, platform::kFileShareRead,
                         platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return false;
  uint8_t bytes[kFileHeaderSize] = {};
  uint32_t read = 0;
  const bool ok = platform::ReadFile(file, bytes, kFileHeaderSize, &read) && read == kFileHeaderSize;
  platform::CloseFile(file);
  SFileHeader header;
  SHeaderRefusal refusal;
  if (!ok || !bCheckFileHeader(bytes, kAnalysisFileType, header, refusal, read)) return false;
  *version = header.contentVersion;
  return true;
}

// Answers null on failure, with the reason in error when one is given. On success the caller holds
// the analysis and must release it.
CAnalysis* CAnalysis::pOpen(const char16_t* path, CXError* error, bool temporary) noexcept {
  std::vector<uint8_t> bytes;
  if (!bReadWholeFile(path, &bytes)) {
    Refuse(error, kErrAnalysisUnreadable, path);
    return nullptr;
  }
  return pOpenBytes(bytes.data(), bytes.size(), path, error, temporary);
}

CAnalysis* CAnalysis::pOpenBytes(const uint8_t* bytes, size_t n, const char16_t* path, CXError* error,
                                 bool temporary) noexcept {
  SFileHeader header;
  SHeaderRefusal refusal;
  // Short input is copied into a zeroed full-size header, and the check is told how many bytes are
  // real: for 10 bytes, present is 10 and the rest are zeros.
  uint8_t head[kFileHeaderSize] = {};
  std::copy_n(bytes, std::min<size_t>(n, kFileHeaderSize), head);
  const uint32_t present = uint32_t(std::min<size_t>(n, kFileHeaderSize));
  // A header size beyond the input is refused here, because the body's address and size are
  // computed from it below.
  if (!bCheckFileHeader(head, kAnalysisFileType, header, refusal, present) || header.headerSize > n) {
    Refuse(error, kErrAnalysisUnreadable, path);
    return nullptr;
  }
  const uint32_t version = header.contentVersion;
  // Tested before the checksum, so a file of another version gets its own error carrying the
  // version number.
  const bool refused = temporary ? version < kTemporaryAnalysisOldest || version > kTemporaryAnalysisNewest
                                 : bIsRefusedAnalysisVersion(version);
  if (refused) {
    Refuse(error, kErrAnalysisVersion, path, version);
    return nullptr;
  }
  const uint8_t* body = bytes + header.headerSize;
  const size_t bodySize = n - header.headerSize;
  if (bodySize < 4) {
    Refuse(error, kErrAnalysisUnreadable, path);
    return nullptr;
  }
  SCursor tail(body + bodySize - 4, 4);
  // The last 4 bytes are the checksum of the rest of the body. In a body of 104 bytes it covers
  // the first 100, and those are what the reader gets.
  if (tail.U32() != nChecksum32(body, uint32_t(bodySize - 4))) {
    Refuse(error, kErrAnalysisUnreadable, path);
    return nullptr;
  }
  CAnalysis* analysis = new (std::nothrow) CAnalysis;
  if (!analysis) {
    Refuse(error, kErrMemory, path);
    return nullptr;
  }
  analysis->m_version = version;
  SCursor in(body, bodySize - 4);
  bool read = false;
  try {
    // Bytes left over after the last section refuse the analysis as much as missing ones do.
    read = CReader(*analysis, in).bRead() && in.nLeft() == 0;
  } catch (const std::bad_alloc&) {
    read = false;
  }
  if (!read) {
    analysis->Release();
    Refuse(error, kErrAnalysisUnreadable, path);
    return nullptr;
  }
  return analysis;
}

// File descriptions handed out by pFindFile carry their own reference and can outlive the
// analysis. Connections are handed out without one and need the analysis, or a reference of the
// caller's, to stay.
CAnalysis::~CAnalysis() {
  for (CConnectionDescription* connection : m_connections)
    if (connection) connection->Release();
  for (SFile& file : m_files)
    if (file.description) file.description->Release();
}

// Answers the first match, pointing into m_files, so the pointer is good only while the analysis
// lives.
const CAnalysis::SFile* CAnalysis::pFile(const std::u16string& name) const noexcept {
  const std::u16string folded = FoldedName(name);
  for (const SFile& file : m_files)
    if (FoldedName(file.record.name) == folded) return &file;
  return nullptr;
}

bool CAnalysis::bGetFileRecord(const std::u16string& name, SAnalysisFileRecord* record) const {
  const SFile* file = pFile(name);
  if (!file) return false;
  // The record may be null when the caller only asks whether the file exists.
  if (record) *record = file->record;
  return true;
}

CFileDescription* CAnalysis::pFindFile(const std::u16string& name) const noexcept {
  const SFile* file = pFile(name);
  if (!file) return nullptr;
  // The added reference belongs to the caller, who must release it.
  file->description->AddRef();
  return file->description;
}

CConnectionDescription* CAnalysis::pFindConnection(const std::u16string& name) const noexcept {
  const std::u16string folded = FoldedName(name);
  for (CConnectionDescription* connection : m_connections)
    if (connection && FoldedName(connection->name) == folded) return connection;
  return nullptr;
}

bool CAnalysis::bGetLink(uint32_t index, CAnalysisLink* link) const {
  if (index >= m_links.size()) return false;
  CopyLinkRecord(link, m_links[index]);
  return true;
}

const SAnalysisGroup* CAnalysis::pFindGroup(const std::u16string& name) const noexcept {
  const std::u16string folded = FoldedName(name);
  for (const SAnalysisGroup& group : m_groups)
    if (FoldedName(group.name) == folded) return &group;
  return nullptr;
}

// An element without a group is a success with an empty list. One unknown member fails the whole
// call and clears the list, so the caller never sees part of it.
bool CAnalysis::ListElementFiles(const std::u16string& element, std::vector<std::u16string>* names,
                                  CXError* error) const {
  names->clear();
  const SAnalysisGroup* group = pFindGroup(element);
  if (!group) return true;  // an element without files
  for (const std::u16string& member : group->members) {
    if (!pFile(member)) {
      if (error) error->SetError(DatabaseModuleInfo(), kErrUnknownFileInList, member.c_str());
      names->clear();
      return false;
    }
    names->push_back(member);
  }
  return true;
}

bool CAnalysis::bIsFileList(const std::u16string& text, std::vector<std::u16string>* names, CXError* error) const {
  names->clear();
  size_t start = 0;
  // The comparison includes the end of the text so that the piece after a trailing comma is
  // examined too: "A," is split into "A" and an empty name, and both are looked up. An empty text
  // gives one empty name.
  while (start <= text.size()) {
    size_t end = text.find(u',', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string name = text.substr(start, end - start);
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    while (!name.empty() && name.back() == u' ') name.pop_back();
    // The spaces around a name are gone by now, those inside it remain: "A, B C" asks for "A" and
    // "B C".
    if (!pFile(name)) {
      if (error) error->SetError(DatabaseModuleInfo(), kErrUnknownFileInList, name.c_str());
      names->clear();
      return false;
    }
    names->push_back(name);
    start = end + 1;
  }
  return true;
}

// Like pFindFile, with a reference for the caller, but a missing file raises an error instead of
// answering null.
CFileDescription* pGetAnalysisFileByName(const CAnalysis& analysis, const std::u16string& name) {
  CFileDescription* description = analysis.pFindFile(name);
  if (!description) ThrowFileNotInAnalysis(analysis, name);
  return description;
}

void ThrowFileNotInAnalysis(const CAnalysis& analysis, const std::u16string& name) {
  // The error is built first so that both names can be attached before it is thrown; the function
  // never returns.
  _CXErrorModule7 raised(InternalErrorText(kModuleAnalysisFiles, 1).c_str(), kErrFileNotInAnalysis, name.c_str());
  raised.Error().SetInfoItem(kInfoAnalysisName, analysis.Name().c_str());
  raised.Error().SetInfoItem(kInfoFileName, name.c_str());
  throw raised;
}

// The names keep their stored order and spelling, not the folded form used by the lookups.
std::vector<std::u16string> CAnalysis::FileNames() const {
  std::vector<std::u16string> names;
  for (const SFile& file : m_files) names.push_back(file.record.name);
  return names;
}
