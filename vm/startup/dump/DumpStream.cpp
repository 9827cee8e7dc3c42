/*
 * Assembles a dump from three enciphered streams: the body, a header and a prefix. The body and
 * then the queued items go into the data stream; when the dump is asked for, bBuildParts encodes
 * the data, builds the header and finally the prefix, which needs the stored sizes of the other
 * two. The parts then go either to a framed string or to a file. Body and items must therefore be
 * complete before the bytes are requested.
 */
#include "vm/startup/dump/DumpStream.h"

#include <algorithm>
#include <new>

#include "common/errors/ModuleMessages.h"
#include "common/security/Secrets.h"
#include "common/strings/CRefString.h"
#include "platform/LastError.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// Indexed by item kind, a lower value being written earlier. A project (kind 7, priority 1) thus
// precedes a link (3, priority 10), the main context (4, priority 20) and other contexts (5,
// priority 30).
constexpr uint8_t kKindPriority[] = {0, 5, 6, 10, 20, 30, 40, 1};
constexpr uint32_t kUnknownKindPriority = 1000;
constexpr uint32_t kErrorBlockVersion = 1;

uint32_t nPriority(uint32_t kind) noexcept { return kind < 8 ? kKindPriority[kind] : kUnknownKindPriority; }

// Body, header and prefix all start from this one setup. bLoadFrom depends on it too, since it
// puts bytes already stored by another stream into a stream prepared here.
void InitEnciphered(CBinaryStream& stream) noexcept {
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::DumpPassword().c_str());
}

bool bWriteTexts(CBinaryStream& stream, const std::u16string (&texts)[3]) noexcept {
  for (const std::u16string& text : texts)
    if (!stream.WriteStringRecord(text)) return false;
  return true;
}

bool bWriteErrorBlock(const SDumpErrorRecord& record, CBinaryStream& out) noexcept {
  const uint32_t block = out.nBeginSizedBlock();
  bool written = out.WriteInt32(kErrorBlockVersion);
  for (uint32_t value : record.values) written = written && out.WriteInt32(value);
  written = written && out.WriteStringRecord(record.text);
  // Without an error an empty one is written, so the block has the same layout in both cases.
  const CXError none;
  written = written && (record.error ? *record.error : none).WriteToStream(out);
  out.nEndSizedBlock(block);
  return written;
}

}  // namespace

void NoteSystemError(CXError& error) noexcept {
  error.SetSystemError(platform::GetLastError());
  error.nLevel = kErrorLevelError;
}

// Priorities lie between 0 and 1000, so the subtraction cannot overflow. Two unknown kinds compare
// equal.
int nCompareItemKinds(uint32_t a, uint32_t b) noexcept { return int(nPriority(a)) - int(nPriority(b)); }

CDumpStream::CDumpStream(CExecContext* context, uint32_t mode) noexcept
    : m_error(VmModuleInfo()), m_context(context), m_mode(mode) {
  InitEnciphered(m_data);
}

bool CDumpStream::bAddItem(IDumpItem& item) noexcept {
  try {
    m_items.push_back(&item);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int32_t CDumpStream::nWriteItems() noexcept {
  // The sort must be stable: items of equal priority, such as several contexts, stay in the order
  // they were added.
  std::stable_sort(m_items.begin(), m_items.end(), [](const IDumpItem* a, const IDumpItem* b) {
    return nCompareItemKinds(a->nKind(), b->nKind()) < 0;
  });
  int32_t result = 0;
  // An item must not call bAddItem from its nWrite, because growing the vector would invalidate
  // this loop.
  for (IDumpItem* item : m_items) {
    if (!m_data.WriteInt32(item->nKind())) result = 1;
    // Fetched before nWrite, so that CurrentWords() gives this item's words while it writes.
    item->Words(m_current);
    const uint32_t block = m_data.nBeginSizedBlock();
    // After a failed kind the block is still opened and closed, but neither identity nor contents
    // are attempted.
    if (result == 0 && !m_data.WriteInt64(item->nIdentity())) result = 1;
    if (result == 0) result = item->nWrite(*this);
    m_data.nEndSizedBlock(block);
    if (result != 0) break;
  }
  // The list is emptied after a failure too, as the items are not owned and may go away once this
  // returns. Resetting the table drops marks such as the one for contexts already met.
  m_items.clear();
  if (m_objects.nCount() != 0) m_objects.Reset();
  // The zero stands where the next item's kind would be. It is attempted even after a failure, and
  // an earlier failure code is kept.
  if (!m_data.WriteInt32(0) && result == 0) result = 1;
  return result;
}

bool CDumpStream::bLoadFrom(CBinaryStream& source, uint32_t size) noexcept {
  // The result is ignored; the call is there to bring the source into its stored form before its
  // size and bytes are used.
  source.nGetEncoded();
  if (size > source.nSize()) {
    SetVmErrorNumber(&m_error, kErrNoMemory);
    return false;
  }
  InitEnciphered(m_data);
  if (!m_data.WriteEncodedBytes(source.pData(), size)) {
    SetVmErrorNumber(&m_error, kErrNoMemory);
    return false;
  }
  m_data.bSetPosition(0);
  return true;
}

struct CDumpStream::SParts {
  CBinaryStream header;
  CBinaryStream prefix;
  uint32_t headerBytes = 0, prefixBytes = 0, dataBytes = 0;
};

bool CDumpStream::bBuildParts(SParts& parts) noexcept {
  // Encoding to 0 bytes is a failure only if there was something to encode, so this is noted
  // first; an empty body is valid.
  const bool hasData = m_data.nSize() != 0;
  parts.dataBytes = m_data.nGetEncoded();
  bool built = (!hasData || parts.dataBytes != 0) && WriteDumpHeader(m_header, parts.header);
  parts.headerBytes = built ? parts.header.nGetEncoded() : 0;
  // The header has to be encoded by now, because the prefix records its stored size.
  built = built && parts.headerBytes != 0 && WriteDumpPrefix(m_data, parts.headerBytes, parts.prefix);
  parts.prefixBytes = built ? parts.prefix.nGetEncoded() : 0;
  built = built && parts.prefixBytes != 0;
  // An error noted earlier is kept; memory is blamed only when there is none.
  if (!built && !m_error.bIsError()) SetVmErrorNumber(&m_error, kErrNoMemory);
  return built;
}

bool CDumpStream::bGetBytes(CRefString& out) noexcept {
  SParts parts;
  if (!bBuildParts(parts)) return false;
  // The total counts everything after itself, including the 4-byte prefix size. Parts of 40, 200
  // and 1000 bytes give 1244.
  const uint32_t total = parts.prefixBytes + parts.headerBytes + parts.dataBytes + 4;
  CBinaryStream frame;
  return frame.WriteInt16(kStreamFrameMark) && frame.WriteByte(kStreamFrameKind) && frame.WriteInt32(total) &&
         frame.WriteInt32(parts.prefixBytes) && out.nAppendBytes(frame.pData(), int32_t(frame.nSize())) == 0 &&
         out.nAppendBytes(parts.prefix.pData(), int32_t(parts.prefixBytes)) == 0 &&
         out.nAppendBytes(parts.header.pData(), int32_t(parts.headerBytes)) == 0 &&
         out.nAppendBytes(m_data.pData(), int32_t(parts.dataBytes)) == 0;
}

int32_t CDumpStream::nWriteFile(platform::FileHandle file) noexcept {
  SParts parts;
  if (!bBuildParts(parts)) return 1;
  // The file form has no frame mark, kind or total and begins with the prefix size: 300 is written
  // as 2C 01 00 00.
  const uint8_t count[4] = {uint8_t(parts.prefixBytes), uint8_t(parts.prefixBytes >> 8),
                            uint8_t(parts.prefixBytes >> 16), uint8_t(parts.prefixBytes >> 24)};
  uint32_t written = 0;
  const bool ok = platform::WriteFile(file, count, sizeof count, &written) &&
                  platform::WriteFile(file, parts.prefix.pData(), parts.prefixBytes, &written) &&
                  platform::WriteFile(file, parts.header.pData(), parts.headerBytes, &written) &&
                  platform::WriteFile(file, m_data.pData(), parts.dataBytes, &written);
  if (ok) return 0;
  NoteSystemError(m_error);
  return 1;
}

bool WriteDumpHeader(const SDumpHeader& header, CBinaryStream& out) noexcept {
  InitEnciphered(out);
  // Built apart from the header so that its size can be written ahead of its bytes. Without an
  // error it stays empty and the header carries a size of 0.
  CBinaryStream errorBlock;
  if (header.error && !bWriteErrorBlock(*header.error, errorBlock)) return false;
  const uint32_t block = out.nBeginSizedBlock();
  const bool written = out.WriteInt32(CDumpStream::kHeaderVersion) && bWriteTexts(out, header.texts) &&
                       out.WriteInt64(header.captureTime) && bWriteTexts(out, header.moreTexts) &&
                       out.WriteInt32(errorBlock.nSize()) && out.WriteBytes(errorBlock.pData(), errorBlock.nSize());
  out.nEndSizedBlock(block);
  return written;
}

bool WriteDumpPrefix(CBinaryStream& data, uint32_t headerBytes, CBinaryStream& prefix) noexcept {
  InitEnciphered(prefix);
  prefix.SetPlainPrefix(CDumpStream::kPrefixPlainBytes);
  const uint32_t dataBytes = data.nGetEncoded();
  const uint32_t block = prefix.nBeginSizedBlock();
  const bool written = prefix.WriteInt32(CDumpStream::kPrefixMark) &&
                       prefix.WriteChunkHeader(CDumpStream::kPrefixChunkVersion, CDumpStream::kPrefixChunkVersion) &&
                       prefix.WriteInt32(headerBytes) && prefix.WriteInt32(dataBytes);
  prefix.nEndSizedBlock(block);
  return written;
}
