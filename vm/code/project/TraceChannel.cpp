/*
 * Routes trace lines by a mode word in which the file and window bits can be combined, while three
 * other values mean that nothing is written. bSetupTrace chooses the destinations, and bTrace sets
 * them up itself on the first line if the mode is still 0. The file is opened, appended to and
 * closed again for each write, so no handle is kept between lines.
 */
#include "vm/code/project/TraceChannel.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

constexpr int32_t kModeOff = 2;
constexpr int32_t kModeOffToo = -1;
constexpr int32_t kModeNothing = 16;

bool bAppend(const std::u16string& path, const std::string& bytes, bool markNewFile, CXError& error) {
  platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessWrite, 0, platform::kOpenAlways, 0);
  if (file == platform::kInvalidFileHandle) {
    error.SetSystemError(platform::GetLastError());
    return false;
  }
  // Opening with kOpenAlways tells of an existing file through the last error even on success, so
  // it is read before another call can change it.
  const bool created = platform::GetLastError() != 183;
  uint64_t position = 0;
  std::string out = created && markNewFile ? std::string("\xEF\xBB\xBF") + bytes : bytes;
  bool written = platform::SetFilePosition(file, 0, platform::kFileEnd, &position);
  uint32_t count = 0;
  written = written && (out.empty() || platform::WriteFile(file, out.data(), static_cast<uint32_t>(out.size()), &count));
  // Read before CloseFile, which may replace the last error.
  if (!written) error.SetSystemError(platform::GetLastError());
  platform::CloseFile(file);
  return written;
}

}  // namespace

bool CTraceChannel::bSetupTrace(uint32_t flags, const std::u16string& fileName, CXError& error) {
  if (withoutWindow)
    flags &= ~uint32_t{kTraceWindow};
  else if (flags == 0)
    flags = kTraceWindow;
  if (flags & kTraceOff) {
    m_mode = kModeOff;
    return true;
  }
  // These values are not sets of destination bits (-1 has every bit set), so they are cleared
  // before bits are added. Any other mode is extended: 4 for the file, then a set-up for the
  // window, gives 12.
  if (m_mode == kModeOff || m_mode == kModeOffToo || m_mode == kModeNothing) m_mode = 0;
  if (flags & kTraceFile) {
    if (!fileName.empty())
      m_fileName = fileName;
    else if (!projectName.empty())
      m_fileName = u"\\Trace_" + projectName + u".txt";
    else
      return false;
    m_mode |= kTraceFile;
    // With flags 0x14, no file name and the project Demo, \Trace_Demo.txt is deleted here and the
    // write below creates it again with only the mark.
    if (flags & kTraceNewFile) platform::DeleteFile(m_fileName);
    if (!bWriteTraceFile(nullptr, false, error)) return false;
  }
  if (!withoutWindow && (flags & (kTraceWindow | kTraceWindowKept))) {
    m_mode |= kTraceWindow;
    if (!window || !window->bOpen((flags & kTraceWindowKept) != 0, error)) return false;
  }
  return true;
}

bool CTraceChannel::bTrace(const std::u16string& text, CXError& error) {
  if (debugger) debugger->Trace(text);
  // Mode 0 means not set up yet. kModeNothing records that there is no destination: 16 has neither
  // the file nor the window bit, so later lines reach the final return.
  if (m_mode == 0) {
    if (withoutWindow)
      m_mode = kModeNothing;
    else if (!bSetupTrace(0, u"", error))
      return false;
  }
  // This has to precede the bit tests, which -1 would pass.
  if (m_mode == kModeOff || m_mode == kModeOffToo) return true;
  if ((m_mode & kTraceFile) && !bWriteTraceFile(&text, optionMode == 1 || optionMode == 2, error)) return false;
  if (m_mode & kTraceWindow) return window && window->bWrite(text, error);
  return true;
}

bool CTraceChannel::bWriteTraceFile(const std::u16string* text, bool textMode, CXError& error) {
  if (textMode) {
    // Lines appended by the C library in text mode: 8-bit text and "\n"; a
    // file that cannot be opened is not an error.
    if (!text) return true;
    std::string line(text->size() * 2 + 1, '\0');
    const int32_t n = nWideToMultiByte(kCodePage1252, text->c_str(), static_cast<int32_t>(text->size()),
                                       line.data(), static_cast<int32_t>(line.size()));
    // A failed conversion leaves an empty line, so only the line feed is appended.
    line.resize(n > 0 ? static_cast<size_t>(n) : 0);
    CXError ignored;
    bAppend(m_fileName, line + "\n", false, ignored);
    return true;
  }
  const std::string line = text && !text->empty() ? Utf16ToUtf8(*text) + "\r\n" : std::string();
  return bAppend(m_fileName, line, true, error);
}
