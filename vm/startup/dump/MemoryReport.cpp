/*
 * Turns the blocks, links, objects and values met on a walk into records of one enciphered stream,
 * and adds up the block sizes. Every block passes through RecordBlockKeyed, where the report's
 * mode and the shared visited table decide whether a record is written. A failed write does not
 * stop the walk: the first failure stays in the report's error, which the caller has to check.
 * Open starts the stream before recording, and bGetBytes frames the result afterwards.
 */
#include "vm/startup/dump/MemoryReport.h"

#include <string_view>

#include "common/errors/ModuleMessages.h"
#include "common/security/Secrets.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// Masked off before a type code is compared, so a code is treated alike with or without this bit.
constexpr uint32_t kNullMarker = 0x0100;
constexpr uint32_t kObjectDescriptionSize = 32;
constexpr uint32_t kReportChunkVersion = 1;
constexpr uint32_t kValueCategory = 0;  // blocks of variables' values

std::u16string_view Name(const char16_t* name) noexcept {
  return name ? std::u16string_view(name) : std::u16string_view();
}

}  // namespace

CMemoryReport::CMemoryReport(CVisitedBlocks& visited, uint32_t mode, CExecContext* context) noexcept
    : m_visited(visited), m_mode(mode), m_context(context), m_error(VmModuleInfo()) {
  m_stream.Init(1, 1, 0, 0, nullptr);
  m_stream.SetPassword(secrets::MemoryReportPassword().c_str());
}

void CMemoryReport::NoteWriteFailure() noexcept {
  // Only the first failure is noted; later ones leave the error as it is.
  if (m_error.nCode == 0) SetVmErrorNumber(&m_error, kErrNoMemory);
}

template <class Fields>
void CMemoryReport::WriteRecord(uint32_t kind, Fields fields) noexcept {
  const uint32_t outer = m_stream.nBeginSizedBlock();
  bool written = m_stream.WriteInt32(kind);
  const uint32_t inner = m_stream.nBeginSizedBlock();
  // The fields are called first, so they run even when the kind could not be written. Both blocks
  // are closed in every case, which keeps the nesting intact.
  written = fields() && written;
  m_stream.nEndSizedBlock(inner);
  m_stream.nEndSizedBlock(outer);
  if (!written) NoteWriteFailure();
}

void CMemoryReport::Open() noexcept {
  if (m_mode == kReportCountOnly) return;
  m_stream.Clear();
  if (!m_stream.WriteChunkHeader(kReportChunkVersion, kReportChunkVersion)) NoteWriteFailure();
}

void CMemoryReport::RecordBlockKeyed(const SBlockKey& key, uint32_t category, uint64_t size, const char16_t* name,
                                     uint32_t type) noexcept {
  const uintptr_t address = key.address;
  if (address == 0) return;
  // Added before the visited check: a 100-byte block met twice adds 200 to the total but gets one
  // record. A null address has already returned and adds nothing.
  m_total += size;
  if (m_mode == kReportCountOnly) {
    m_visited.nMarkFlags(key, kBlockCounted);
    return;
  }
  // The result is the flags from before this call. If a counting pass over the same table marked a
  // block, a write-new pass sees kBlockCounted and writes a kRecordCountedBlock; meeting the block
  // again finds kBlockWritten and stops.
  const uint32_t had = m_visited.nMarkFlags(key, kBlockWritten);
  if (had & kBlockWritten) return;
  const uint32_t kind = m_mode == kReportWriteNew && (had & kBlockCounted) ? kRecordCountedBlock : kRecordBlock;
  WriteRecord(kind, [&] {
    return m_stream.WriteInt64(address) && m_stream.WriteInt32(category) && m_stream.WriteInt64(size) &&
           m_stream.WriteStringRecord(Name(name)) && m_stream.WriteInt32(type);
  });
}

void CMemoryReport::RecordLink(uintptr_t from, uintptr_t to) noexcept {
  // Callers rely on the null test, passing 0 for values that have no block of their own. Links are
  // not checked against the visited table, so the same pair recorded twice gives two records.
  if (to == 0 || m_mode == kReportCountOnly || from == to) return;
  const uint32_t block = m_stream.nBeginSizedBlock();
  const bool written = m_stream.WriteInt32(kRecordLink) && m_stream.WriteInt64(from) && m_stream.WriteInt64(to);
  m_stream.nEndSizedBlock(block);
  if (!written) NoteWriteFailure();
}

// Objects bypass both the visited table and the total. Their size field is 0, and recording one
// again writes it again.
void CMemoryReport::RecordObject(uintptr_t object, uint32_t kind, uint32_t category, uint32_t tag,
                                 const char16_t* name) noexcept {
  if (m_mode == kReportCountOnly) return;
  WriteRecord(tag, [&] {
    return m_stream.WriteInt64(object) && m_stream.WriteInt32(category) && m_stream.WriteInt64(0) &&
           m_stream.WriteStringRecord(Name(name)) && m_stream.WriteInt32(kind);
  });
  // The object's description: its kind, the rest left zero.
  uint8_t description[kObjectDescriptionSize] = {};
  // Lowest byte first: kind 0x0102 gives 02 01 00 00.
  for (int i = 0; i < 4; ++i) description[i] = uint8_t(kind >> (8 * i));
  const uint32_t block = m_stream.nBeginSizedBlock();
  const bool written = m_stream.WriteBytes(description, sizeof description);
  m_stream.nEndSizedBlock(block);
  if (!written) NoteWriteFailure();
}

// For texts and buffers the block is the storage the value points to, not the variable holding it,
// so variables that share storage lead to one block.
uintptr_t CMemoryReport::nValueBlock(const void* value, uint32_t typeCode) noexcept {
  switch (typeCode & ~kNullMarker) {
    case kTypeString:
    case kTypeAnsiString:
    case kTypeBuffer:
      return value ? reinterpret_cast<uintptr_t>(static_cast<const CRefString*>(value)->pText()) : 0;
    default:
      return 0;
  }
}

void CMemoryReport::RecordElement(uintptr_t owner, uintptr_t element, uint32_t category, uint64_t size,
                                  const SReportedMember* members, uint32_t count) noexcept {
  RecordBlock(element, category, size, nullptr);
  RecordLink(owner, element);
  for (uint32_t i = 0; members && i < count; ++i) {
    const SReportedMember& member = members[i];
    RecordValue(member.value, member.typeCode, member.name);
    // Takes effect for texts and buffers only. For other types nValueBlock gives 0 and the link is
    // dropped; RecordValue has then passed the value's own address as the start of its links.
    RecordLink(element, nValueBlock(member.value, member.typeCode));
  }
}

void CMemoryReport::RecordValue(const void* value, uint32_t typeCode, const char16_t* name) noexcept {
  if (!value) return;
  const uint16_t code = uint16_t(typeCode & ~kNullMarker);
  // Read as a text only when it is one.
  const auto& text = *static_cast<const CRefString*>(value);
  switch (code) {
    case kTypeString:
      // Sizes include the terminator, 2 bytes here and 1 for an ANSI text, while a buffer has
      // none. A length of 10 bytes is recorded as 12, 11 and 10 respectively.
      RecordBlockTyped(nValueBlock(value, code), kValueCategory, uint64_t(text.nByteLength()) + 2, name, kTypeString);
      break;
    case kTypeAnsiString:
      RecordBlockTyped(nValueBlock(value, code), kValueCategory, uint64_t(text.nByteLength()) + 1, name,
                       kTypeAnsiString);
      break;
    case kTypeBuffer:
      RecordBlockTyped(nValueBlock(value, code), kValueCategory, text.nByteLength(), name, kTypeBuffer);
      break;
    default:
      // Every other value is walked as a stored value of its code, linked
      // from the value itself: structures, arrays, references and instances.
      RecordStoredValue(reinterpret_cast<uintptr_t>(value), value, CValueType(code, 0), name);
      break;
  }
}

bool CMemoryReport::bGetBytes(CRefString& out) noexcept {
  const uint32_t stored = m_stream.nGetEncoded();
  // Zero stored bytes mean a failure only if the stream holds something. A stream with nothing in
  // it, as in a count-only report, gives a frame with size 0.
  if (m_stream.nSize() != 0 && stored == 0) {
    NoteWriteFailure();
    return false;
  }
  // With 300 stored bytes the frame is 05 00 0E 2C 01 00 00.
  uint8_t frame[kStreamFrameSize] = {uint8_t(kStreamFrameMark), uint8_t(kStreamFrameMark >> 8), kStreamFrameKind,
                                     uint8_t(stored), uint8_t(stored >> 8), uint8_t(stored >> 16),
                                     uint8_t(stored >> 24)};
  return out.nAppendBytes(frame, sizeof frame) == 0 && out.nAppendBytes(m_stream.pData(), int32_t(stored)) == 0;
}
