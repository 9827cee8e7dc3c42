#include "compiler/source/SourceInput.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/files/FileHelpers.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/support/AnsiToUtf8.h"
#include "platform/Files.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int32_t kLineEndBytes = 2;
constexpr uint8_t kByteOrderMark[] = {0xFF, 0xFE};

bool bIsHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }

// A readable file (not a folder) at the path.
bool bIsFile(const char16_t* path) noexcept {
  uint32_t attributes = 0, lastError = 0;
  return bGetFileAttributes(path, &attributes, &lastError, nullptr) &&
         !(attributes & platform::kFileAttributeDirectory);
}

// The folder joined with the name (a backslash between them unless the
// folder ends with one); false when the path would not fit.
bool bJoin(char16_t (&out)[kMaxPathChars], const char16_t* folder, const char16_t* name) noexcept {
  size_t lf = 0, ln = 0;
  while (folder[lf]) ++lf;
  while (name[ln]) ++ln;
  bool separator = lf > 0 && folder[lf - 1] != u'\\';
  if (lf + separator + ln + 1 > kMaxPathChars) return false;
  std::memcpy(out, folder, lf * sizeof(char16_t));
  if (separator) out[lf++] = u'\\';
  std::memcpy(out + lf, name, (ln + 1) * sizeof(char16_t));
  return true;
}

}  // namespace

CSourceInput::~CSourceInput() { std::free(m_startToken); }

bool CSourceInput::bSetStartToken(const char16_t* startToken) noexcept {
  std::free(m_startToken);
  m_startToken = nullptr;
  if (!startToken) return true;
  int32_t length = 0;
  return bWideToNewAnsi(startToken, 0, &m_startToken, &length, kCodePage1252);
}

int32_t CSourceInput::nDeliverStartToken(char* buffer, int32_t size) noexcept {
  if (!m_startTokenPending || !m_startToken) return 0;
  int32_t length = int32_t(std::strlen(m_startToken));
  if (length + kLineEndBytes > size) return 0;
  std::memcpy(buffer, m_startToken, size_t(length));
  std::memcpy(buffer + length, kLineEnd, kLineEndBytes);
  m_startTokenPending = false;
  return length + kLineEndBytes;
}

bool CMemorySourceInput::bSetText(const char16_t* text, int32_t count) noexcept {
  m_text.Release();
  m_cursor = m_length = 0;
  if (count <= 0) return true;
  int32_t bytes = nUtf16ToUtf8(text, count, nullptr, 0);
  if (m_text.nAllocBytes(bytes, nullptr, 0) != 0) return false;
  nUtf16ToUtf8(text, count, m_text.pText(), bytes);
  m_text.SetByteLength(uint32_t(bytes));
  m_length = uint32_t(bytes);
  return true;
}

int32_t CMemorySourceInput::nRead(char* buffer, int32_t size) noexcept {
  if (int32_t delivered = nDeliverStartToken(buffer, size)) return delivered;
  uint32_t left = m_length - m_cursor;
  uint32_t count = size > 0 && uint32_t(size) < left ? uint32_t(size) : left;
  if (count) std::memcpy(buffer, m_text.pText() + m_cursor, count);
  m_cursor += count;
  return int32_t(count);
}

bool CFileSourceInput::bOpenSourceFile(const char16_t* name, const char16_t* firstFolder,
                                       const char16_t* secondFolder) noexcept {
  if (!name || !*name) return false;
  char16_t path[kMaxPathChars];
  const char16_t* chosen = name;
  if (!bIsFile(name)) {
    chosen = nullptr;
    for (const char16_t* folder : {firstFolder, secondFolder}) {
      if (!folder) break;
      if (bJoin(path, folder, name) && bIsFile(path)) {
        chosen = path;
        break;
      }
    }
    if (!chosen) return false;
  }
  if (!m_stream.bOpen(chosen, GENERIC_READ, 0, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) return false;
  uint8_t mark[2];
  uint32_t read = 0;
  if (!m_stream.bRead(mark, sizeof mark, &read) || read == 0) return false;
  m_utf16 = read == 2 && mark[0] == kByteOrderMark[0] && mark[1] == kByteOrderMark[1];
  return m_utf16 || m_stream.bSeek(0, kSeekBegin);
}

int32_t CFileSourceInput::nFail() noexcept {
  m_failed = true;
  m_endReached = true;
  return 0;
}

int32_t CFileSourceInput::nConvertChunk(const uint8_t* bytes, int32_t count, char* destination,
                                        int32_t room) noexcept {
  if (!m_utf16) {
    int32_t needed = nAnsiToUtf8Length(reinterpret_cast<const char*>(bytes), count);
    if (needed > room) return -1;
    return nAnsiToUtf8(reinterpret_cast<const char*>(bytes), count, destination, needed);
  }
  int32_t units = count / 2;
  char16_t wide[kChunkBytes / 2];
  for (int32_t i = 0; i < units; ++i) wide[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  int32_t needed = nUtf16ToUtf8(wide, units, nullptr, 0);
  if (needed > room) return -1;
  return nUtf16ToUtf8(wide, units, destination, room);
}

int32_t CFileSourceInput::nRead(char* buffer, int32_t size) noexcept {
  if (int32_t delivered = nDeliverStartToken(buffer, size)) {
    m_endReached = false;
    return delivered;
  }
  if (m_endReached) return 0;
  int32_t total = 0;
  int32_t chunk = kChunkBytes;
  uint8_t bytes[kChunkBytes];
  while (total < size) {
    uint32_t read = 0;
    if (!m_stream.bRead(bytes, uint32_t(chunk), &read)) return nFail();
    if (read == 0) {
      if (size - total < kLineEndBytes) return total;  // CR LF on the next call
      std::memcpy(buffer + total, kLineEnd, kLineEndBytes);
      m_endReached = true;
      return total + kLineEndBytes;
    }
    int32_t count = int32_t(read);
    if (m_utf16) {
      // A unit cut by the chunk's end, or a surrogate pair cut in two, waits
      // for the next chunk; an odd byte at the end of the file never converts.
      int32_t keep = count & ~1;
      if (keep == 0) return nFail();
      if (bIsHighSurrogate(char16_t(bytes[keep - 2] | (bytes[keep - 1] << 8))) && read == uint32_t(chunk) &&
          keep > 2)
        keep -= 2;
      if (keep != count && !m_stream.bSeek(keep - count, kSeekCurrent)) return nFail();
      count = keep;
    }
    int32_t converted = nConvertChunk(bytes, count, buffer + total, size - total);
    if (converted > 0) {
      total += converted;
      continue;
    }
    // The chunk does not fit the room left: read it again, or a smaller one.
    if (!m_stream.bSeek(-int64_t(count), kSeekCurrent)) return nFail();
    if (total > 0) return total;
    chunk /= 2;
    if (m_utf16 && chunk < 4) chunk = 0;
    if (chunk == 0) return nFail();
  }
  return total;
}

bool SetSourceInput(CScanner& scanner, const char16_t* text, int32_t count, const char16_t* startToken) noexcept {
  auto* input = new (std::nothrow) CMemorySourceInput;
  if (!input) return false;
  if (!input->bSetStartToken(startToken) || !input->bSetText(text, count)) {
    delete input;
    return false;
  }
  scanner.SetInput(input);
  return true;
}
