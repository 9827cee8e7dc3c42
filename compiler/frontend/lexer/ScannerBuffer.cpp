// The scanner's input buffer: creation, refills from the source input,
// growth for tokens that do not fit, and bytes given back.
#include <cstdlib>
#include <cstring>

#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/tree/SyntaxErrors.h"
#include "compiler/source/SourceInput.h"

namespace {

constexpr int32_t kEndMarks = 2;
// The least room a read is given, so that the start word line and any one
// converted character always fit.
constexpr int32_t kMinimumReadRoom = 64;

void WriteEndMarks(CInputBuffer& buffer) noexcept {
  buffer.bytes[buffer.held] = 0;
  buffer.bytes[buffer.held + 1] = 0;
}

}  // namespace

bool CScanner::pCreateBuffer(int32_t size) noexcept {
  char* bytes = static_cast<char*>(std::malloc(size_t(size) + kEndMarks));
  if (!bytes) return false;
  if (buffer.ownMemory) std::free(buffer.bytes);
  buffer = CInputBuffer{};
  buffer.bytes = bytes;
  buffer.size = size;
  WriteEndMarks(buffer);
  return true;
}

void CScanner::Restart() noexcept {
  if (!buffer.bytes && !pCreateBuffer(kBufferSize)) return;
  buffer.held = buffer.cursor = buffer.tokenStart = 0;
  buffer.atLineStart = true;
  buffer.status = kBufferNew;
  WriteEndMarks(buffer);
}

void CScanner::SetInput(CSourceInput* input) noexcept {
  m_input.reset(input);
  inputErrorReported = false;
}

int32_t CScanner::nReadInput(char* destination, int32_t maximum) noexcept {
  return m_input ? m_input->nRead(destination, maximum) : 0;
}

// A token that does not fit makes the buffer twice as large (9/8 when
// doubling would pass the limit); past the limit, or without memory, the
// input ends with an error instead of writing past the buffer.
bool CScanner::bGrowBuffer(int32_t needed) noexcept {
  int32_t size = buffer.size;
  while (size - buffer.held < needed) {
    int32_t next = size <= maxBufferSize / 2 ? size * 2 : size + size / 8;
    if (next <= size || next > maxBufferSize) return false;
    size = next;
  }
  char* bytes = static_cast<char*>(std::realloc(buffer.bytes, size_t(size) + kEndMarks));
  if (!bytes) return false;
  buffer.bytes = bytes;
  buffer.size = size;
  return true;
}

void CScanner::ReportInputFailure(const char* message) noexcept {
  if (inputErrorReported) return;
  inputErrorReported = true;
  ReportScanError(message);
}

void CScanner::nPreviousState() noexcept {
  // The matcher keeps its place as offsets from the token's start, so after
  // the unfinished token moved to the buffer's start only the end marks are
  // to be rewritten.
  WriteEndMarks(buffer);
}

int32_t CScanner::nFillBuffer() noexcept {
  if (buffer.status == kBufferEndPending || !buffer.bytes) return 0;
  if (buffer.tokenStart > 0) {
    int32_t keep = buffer.held - buffer.tokenStart;
    std::memmove(buffer.bytes, buffer.bytes + buffer.tokenStart, size_t(keep));
    buffer.cursor -= buffer.tokenStart;
    buffer.held = keep;
    buffer.tokenStart = 0;
  }
  if (buffer.size - buffer.held < kMinimumReadRoom && !bGrowBuffer(kMinimumReadRoom)) {
    buffer.status = kBufferEndPending;
    ReportInputFailure(kMsgTokenTooLong);
    return 0;
  }
  int32_t room = buffer.size - buffer.held;
  int32_t read = nReadInput(buffer.bytes + buffer.held, room < kReadBlock ? room : kReadBlock);
  if (read <= 0) {
    buffer.status = kBufferEndPending;
    if (m_input && m_input->bFailed()) ReportInputFailure(kMsgSourceUnreadable);
    WriteEndMarks(buffer);
    return 0;
  }
  buffer.held += read;
  buffer.status = kBufferNormal;
  nPreviousState();
  return read;
}

bool CScanner::bRefillFor(int32_t offset) noexcept {
  while (buffer.cursor + offset >= buffer.held)
    if (nFillBuffer() == 0) return false;
  return true;
}

int32_t CScanner::nInputChar() noexcept {
  if (!bHasByte(0)) return -1;
  return uint8_t(buffer.bytes[buffer.cursor++]);
}

// The byte becomes the next one read. Giving back what was just read only
// moves the read position; any other byte is written in front of it, the
// held bytes moving up (and the buffer growing) when there is no room.
void CScanner::Unput(char byte) noexcept {
  if (!buffer.bytes) return;
  if (buffer.cursor > buffer.tokenStart && buffer.bytes[buffer.cursor - 1] == byte) {
    --buffer.cursor;
    return;
  }
  if (buffer.cursor == 0) {
    if (buffer.held == buffer.size && !bGrowBuffer(1)) return;
    std::memmove(buffer.bytes + 1, buffer.bytes, size_t(buffer.held));
    ++buffer.held;
    ++buffer.cursor;
    ++buffer.tokenStart;
    WriteEndMarks(buffer);
  }
  buffer.bytes[--buffer.cursor] = byte;
  if (buffer.tokenStart > buffer.cursor) buffer.tokenStart = buffer.cursor;
}
