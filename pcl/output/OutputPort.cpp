/*
 * Turns a port name into one channel and sends the writes through it. bOpen() drops the old
 * channel, classifies the name, then creates and opens the matching stream; Write() uses that
 * stream until the next bOpen() or the destructor releases it. Write() does not reset m_error, so
 * an earlier reason stays there after a later success.
 */
#include "pcl/output/OutputPort.h"

#include <new>

#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "common/streams/FileStream.h"
#include "pcl/component/PclMessages.h"
#include "pcl/output/SocketStreams.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kShareReadWrite = 3;
constexpr uint32_t kOpenAlways = 4;

}  // namespace

COutputPort::COutputPort() noexcept : m_error(PclModuleInfo()) {}

COutputPort::~COutputPort() { DestroyChannel(); }

void COutputPort::DestroyChannel() noexcept {
  if (m_channel) m_channel->Release();
  m_channel = nullptr;
}

// A leading backslash or a colon anywhere marks a full path, which is left alone. Any other name
// is placed in the program's folder, not the current directory: out.prn becomes the folder, a
// backslash and out.prn.
bool COutputPort::bMakeFileName() noexcept {
  if (!m_name.empty() && (m_name[0] == u'\\' || m_name.find(u':') != std::u16string::npos)) return true;
  char16_t folder[kMaxPathChars + 2] = {};
  if (!bGetExeFolder(folder)) {
    m_error.nLevel = kErrorLevelError;
    m_error.SetModule(PclModuleInfo(), true);
    m_error.AddText(u"##(COutputPort)-the program's folder is unknown##");
    return false;
  }
  m_name = std::u16string(folder) + u"\\" + m_name;
  return true;
}

bool COutputPort::bOpen(const char16_t* name) noexcept {
  m_error.Reset();
  // Copied before m_name is cleared below, so a caller may pass Name().c_str() to reopen the same
  // port.
  const std::u16string given = name ? name : u"";
  if (given.empty() && m_name.empty()) return true;
  DestroyChannel();
  m_name.clear();
  if (given.empty()) return true;
  m_name = given;
  m_kind = ClassifyPortName(m_name);
  CStreamBase* channel = nullptr;
  if (m_kind == kPortInfrared) {
    channel = new (std::nothrow) CIrLptStream;
  } else if (m_kind == kPortTcp) {
    channel = new (std::nothrow) CTcpStream;
  } else {
    if (!bMakeFileName()) return false;
    // Every open starts an empty file.
    if (bFileExists(m_name.c_str()) && !platform::DeleteFile(m_name)) {
      m_error.nLevel = kErrorLevelError;
      m_error.SetModule(PclModuleInfo(), true);
      m_error.SetSystemError(platform::GetLastError());
      m_error.SetInfoItem(EIT_SRCFILE, m_name.c_str());
      return false;
    }
    channel = new (std::nothrow) CFileStream;
  }
  if (!channel) {
    SetPclOutOfMemory(&m_error);
    return false;
  }
  // Stored before the open, so a channel that fails to open is still released by the next
  // DestroyChannel().
  m_channel = channel;
  if (!m_channel->bOpen(m_name.c_str(), GENERIC_WRITE, kShareReadWrite, kOpenAlways, FILE_FLAG_RANDOM_ACCESS,
                        nullptr)) {
    if (m_channel->pGetError()) m_error.CopyFrom(*m_channel->pGetError());
    return false;
  }
  return true;
}

int32_t COutputPort::Write(const void* buffer, uint32_t* count) noexcept {
  if (!m_channel || !m_channel->bIsOpen()) {
    m_error.SetError(PclModuleInfo(), kErrorNoPortOpen, m_name.c_str());
    return kKitError;
  }
  // Files are appended to wherever the position was left; the socket channels cannot seek.
  if (m_kind == kPortFile) m_channel->bSeek(0, kSeekEnd);
  uint32_t written = 0;
  // On failure *count keeps the caller's value.
  if (!m_channel->bWrite(buffer, *count, &written)) {
    if (m_channel->pGetError()) m_error.CopyFrom(*m_channel->pGetError());
    return kKitError;
  }
  *count -= written;
  return kKitOk;
}
