/*
 * Builds the higher stream operations (formatted writes, line reading, copying and error reports)
 * on the virtual bRead, bWrite and bSeek of the concrete stream. There are two line readers.
 * bReadLineW and bReadLineA read small blocks and seek back over what they did not use, so the
 * stream position stays just after the line. pszReadLineBySeparator keeps a large buffer between
 * calls, so the stream position runs ahead of the lines handed out.
 */
#include "common/streams/StreamBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "common/streams/StreamCopy.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kFormatLimit = 1025;   // characters of one formatted write
constexpr uint32_t kLineBlock = 80;       // units read per block by the line readers
constexpr uint32_t kSeparatorBuffer = 64 * 1024;

// The line reader shared by the wide and 8-bit forms.
template <class Char>
bool bReadLine(IXStream& stream, Char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) {
  if (truncated) *truncated = false;
  if (!buffer || capacity == 0) return false;
  buffer[0] = 0;
  const bool crLfOnly = (flags & kLineCrLfOnly) != 0;
  constexpr int64_t unit = sizeof(Char);
  uint32_t length = 0;
  Char block[kLineBlock + 1];
  for (bool first = true;; first = false) {
    uint32_t got = 0;
    // The out count permits a short read, which is how the last block of the stream shows itself.
    if (!stream.bRead(block, kLineBlock * unit, &got)) return false;
    uint32_t n = got / unit;
    // Nothing on the first read means there is no line left; nothing after a full block means the
    // line ended with the stream.
    if (n == 0) return !first;
    const bool fullBlock = n == kLineBlock;
    uint32_t end = n, endLength = 0;
    for (uint32_t i = 0; i < n; ++i) {
      if (block[i] == Char('\r')) {
        if (i + 1 == n && fullBlock) {
          if (crLfOnly) {
            uint32_t more = 0;
            if (!stream.bRead(block + n, unit, &more)) return false;
            if (more == unit) ++n;
          } else {
            // The CR is the last unit of a full block, so a following LF is not visible yet.
            // Stepping back one unit makes the CR start the next block; this round then takes 79
            // units.
            if (!stream.bSeek(-unit, kSeekCurrent)) return false;
            --n;
            break;
          }
        }
        if (i + 1 < n && block[i + 1] == Char('\n')) {
          end = i, endLength = 2;
          break;
        }
        if (!crLfOnly) {
          end = i, endLength = 1;
          break;
        }
      } else if (block[i] == Char('\n') && !crLfOnly) {
        end = i, endLength = 1;
        break;
      }
    }
    uint32_t take = endLength ? end : n;
    // One unit is kept for the terminator: with capacity 10 a line of 9 units fits and one of 10
    // is cut.
    if (length + take >= capacity) {
      uint32_t room = capacity - 1 - length;
      std::memcpy(buffer + length, block, room * unit);
      buffer[capacity - 1] = 0;
      if (truncated) *truncated = true;
      // Goes back to the first unit not copied, so the next call continues the same line. With
      // capacity 10, a 20-unit line and its CR LF read as one block, 9 units are copied and 13 are
      // given back.
      return stream.bSeek(-static_cast<int64_t>(n - room) * unit, kSeekCurrent);
    }
    std::memcpy(buffer + length, block, take * unit);
    length += take;
    buffer[length] = 0;
    if (endLength) {
      // Units read beyond the line end belong to the next line: for "ab", CR, LF, "cd" n is 6, end
      // 2 and endLength 2, so 2 units are given back.
      uint32_t rest = n - end - endLength;
      return rest == 0 || stream.bSeek(-static_cast<int64_t>(rest) * unit, kSeekCurrent);
    }
    if (!fullBlock) return true;  // the end of the file ends the line
  }
}

}  // namespace

// A failed allocation leaves m_error null instead of throwing, so each use of it must test for
// null.
CStreamBase::CStreamBase() noexcept : m_error(new (std::nothrow) CXError(VmModuleInfo())) {}

CStreamBase::~CStreamBase() {
  std::free(m_lineBuffer);
  if (m_error) m_error->Release();
}

void CStreamBase::BeginOperation() noexcept {
  if (m_error && m_error->nLevel != kErrorLevelNone) m_error->Reset();
}

void CStreamBase::ReportFailure(uint32_t message, uintptr_t handle) noexcept {
  // The system error is fetched before anything else runs, since later calls could replace it.
  ReportFailure(message, handle, platform::GetLastError());
}

void CStreamBase::ReportFailure(uint32_t message, uintptr_t handle, uint32_t systemError) noexcept {
  if (!m_error) return;
  // Virtual: CFileStream, for one, answers with its separate shown path.
  const char16_t* path = pszErrorPath();
  m_error->nLevel = kErrorLevelError;
  m_error->SetModule(VmModuleInfo(), true);
  m_error->SetSystemError(systemError);
  m_error->AddFormattedText(u"##(IXStream)-Handle=<%08X>##", static_cast<uint32_t>(handle));
  // Message 0 adds no resource text; the handle, system error and source file are still recorded.
  if (message) m_error->PrependResourceError(VmModuleInfo(), message, path ? path : u"");
  m_error->SetInfoItem(EIT_SRCFILE, path ? path : u"");
}

bool CStreamBase::bWriteFormatW(const char16_t* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  bool ok = bWriteFormatVW(format, arguments);
  va_end(arguments);
  return ok;
}

bool CStreamBase::bWriteFormatA(const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  bool ok = bWriteFormatVA(format, arguments);
  va_end(arguments);
  return ok;
}

bool CStreamBase::bWriteFormatVW(const char16_t* format, va_list arguments) noexcept {
  char16_t* text = nullptr;
  int32_t n = HStrFormatV(&text, format, arguments);
  if (n < 0) {
    // The text is freed on failure too, as the formatter may have left something in it.
    HStrFree(&text);
    return false;
  }
  // Longer text is cut, not refused: at most 1025 characters, or 2050 bytes, are written.
  uint32_t count = static_cast<uint32_t>(n) < kFormatLimit ? static_cast<uint32_t>(n) : kFormatLimit;
  bool ok = bWrite(text ? text : u"", count * sizeof(char16_t), nullptr);
  HStrFree(&text);
  return ok;
}

bool CStreamBase::bWriteFormatVA(const char* format, va_list arguments) noexcept {
  char text[kFormatLimit + 1];
  int n = std::vsnprintf(text, sizeof text, format, arguments);
  if (n < 0) return false;
  // vsnprintf returns the full length even when the text did not fit, so a result of 2000 must be
  // cut to the 1025 characters that text really holds.
  uint32_t count = static_cast<uint32_t>(n) < kFormatLimit ? static_cast<uint32_t>(n) : kFormatLimit;
  return bWrite(text, count, nullptr);
}

bool CStreamBase::bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return bReadLine(*this, buffer, capacity, truncated, flags);
}

bool CStreamBase::bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return bReadLine(*this, buffer, capacity, truncated, flags);
}

bool CStreamBase::bCopyTo(IXStream* target, int64_t count) noexcept {
  return target && bCopyStreamRange(*this, *target, count);
}

bool CStreamBase::bSetLengthAndTouch(int64_t length) noexcept {
  if (!bSetLength(length, 0)) return false;
  const uint8_t zero = 0;
  // Writes a zero into the last byte, for length 4096 at offset 4095, whatever that byte held
  // before. Length 0 has no last byte and skips the write.
  return length == 0 || bWriteAt(length - 1, &zero, 1, nullptr);
}

// Makes at least n unread characters available from m_lineCursor on. On false, fewer could be had,
// but those present remain readable. A refill moves the text and resets the cursor, so pointers
// into the buffer do not survive a call.
bool CStreamBase::bEnsureLineUnits(uint32_t n) noexcept {
  if (m_lineEnd - m_lineCursor >= n) return true;
  if (!m_lineBuffer) {
    m_lineBuffer = static_cast<char16_t*>(std::malloc((kSeparatorBuffer + 1) * sizeof(char16_t)));
    if (!m_lineBuffer) return false;
    m_lineCursor = m_lineEnd = 0;
  }
  // Carry the unread characters to the start and fill up behind them.
  uint32_t kept = m_lineEnd - m_lineCursor;
  std::memmove(m_lineBuffer, m_lineBuffer + m_lineCursor, kept * sizeof(char16_t));
  m_lineCursor = 0;
  m_lineEnd = kept;
  uint32_t got = 0;
  if (bRead(m_lineBuffer + kept, (kSeparatorBuffer - kept) * sizeof(char16_t), &got))
    m_lineEnd += got / sizeof(char16_t);
  // The buffer has one character more than kSeparatorBuffer, so this fits even when it is full.
  m_lineBuffer[m_lineEnd] = 0;
  return m_lineEnd - m_lineCursor >= n;
}

const char16_t* CStreamBase::pszReadLineBySeparator(char16_t* buffer, uint32_t capacity, char16_t** heapText,
                                                    const char16_t* separator) noexcept {
  try {
    // An empty separator has length 0 and so acts like null: CR LF, CR or LF ends the line.
    size_t separatorLength = separator ? std::char_traits<char16_t>::length(separator) : 0;
    if (!bEnsureLineUnits(1)) return nullptr;
    std::u16string line;
    while (bEnsureLineUnits(1)) {
      const char16_t c = m_lineBuffer[m_lineCursor];
      if (separatorLength) {
        // The order matters: the refill may move the text, so the address for memcmp is formed
        // only after it. With the separator "||", the text "a|b||c" gives "a|b", as the single bar
        // fails the comparison and joins the line.
        if (c == separator[0] && bEnsureLineUnits(static_cast<uint32_t>(separatorLength)) &&
            std::memcmp(m_lineBuffer + m_lineCursor, separator, separatorLength * sizeof(char16_t)) == 0) {
          m_lineCursor += static_cast<uint32_t>(separatorLength);
          break;
        }
      } else if (c == u'\r') {
        ++m_lineCursor;
        // Asking for one more character first lets a CR LF pair split between two refills still
        // count as one line end.
        if (bEnsureLineUnits(1) && m_lineBuffer[m_lineCursor] == u'\n') ++m_lineCursor;
        break;
      } else if (c == u'\n') {
        ++m_lineCursor;
        break;
      }
      line += c;
      ++m_lineCursor;
    }
    if (buffer && line.size() < capacity) {
      std::memcpy(buffer, line.c_str(), (line.size() + 1) * sizeof(char16_t));
      return buffer;
    }
    // An empty line answers with an empty text, not null, because null stands for the end.
    if (line.empty()) return u"";
    if (!heapText) return nullptr;
    HStrAssignN(heapText, line.c_str(), static_cast<int32_t>(line.size()));
    return *heapText;
  } catch (...) {
    // Growing the line can throw, and an exception leaving a noexcept function would end the
    // program.
    return nullptr;
  }
}
