/*
 * Carries a printer port's bytes over a socket. Opens, reads and writes start with
 * BeginOperation() and report trouble through Fail(), which records the port name, the handle and
 * the system error. Close() wipes the name and the handle, so a failed open has to call Fail()
 * first. CTcpStream holds one socket at a time; the infrared open and write report failure without
 * creating one.
 */
#include "pcl/output/SocketStreams.h"

#include <algorithm>
#include <string_view>

#include "common/errors/CXError.h"
#include "pcl/component/PclMessages.h"
#include "platform/LastError.h"

CIrDAStream::CIrDAStream() noexcept {
  if (m_error) m_error->SetModule(PclModuleInfo(), true);
}

CIrDAStream::~CIrDAStream() { Close(); }

void CIrDAStream::StoreName(const char16_t* name) noexcept {
  const std::u16string_view text = name ? std::u16string_view(name) : std::u16string_view();
  // Keeps at most 260 characters, which leaves room for the terminator; a null name is stored as
  // an empty one.
  const size_t n = std::min<size_t>(text.size(), kPortNameCapacity - 1);
  std::copy_n(text.begin(), n, m_name);
  m_name[n] = 0;
}

bool CIrDAStream::Close() noexcept {
  if (m_socket != platform::kNoSocket) platform::CloseSocket(m_socket);
  m_socket = platform::kNoSocket;
  m_name[0] = 0;
  return true;
}

void CIrDAStream::Fail(uint32_t message, uint32_t outerMessage) noexcept {
  if (!m_error) return;
  m_error->nLevel = kErrorLevelError;
  m_error->SetModule(PclModuleInfo(), true);
  m_error->SetSystemError(platform::GetLastError());
  m_error->AddFormattedText(u"##(IXStream)-Handle=<%08X>##", static_cast<uint32_t>(m_socket));
  // Each message goes in front of the text so far, so the outer one ends up first; 0 means no
  // message.
  if (message) m_error->PrependResourceError(PclModuleInfo(), message, m_name);
  if (outerMessage) m_error->PrependResourceError(PclModuleInfo(), outerMessage, m_name);
  m_error->SetInfoItem(EIT_SRCFILE, m_name);
}

// All or nothing: *read is the full count or 0, with no partial figure.
bool CIrDAStream::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  BeginOperation();
  if (read) *read = 0;
  const bool ok = m_socket != platform::kNoSocket && platform::bReceiveAll(m_socket, buffer, count);
  if (ok && read) *read = count;
  if (!ok) Fail(kMsgReadFailed);
  return ok;
}

bool CIrLptStream::bOpen(const char16_t* name, uint32_t, uint32_t, uint32_t, uint32_t, bool*) noexcept {
  BeginOperation();
  StoreName(name);
  // No infrared socket family here: discovery finds no device.
  platform::SetLastError(platform::kErrorNotSupported);
  Fail(kMsgInfraredOpenFailed, kMsgNoInfraredDevice);
  Close();
  return false;
}

bool CIrLptStream::bWrite(const void*, uint32_t, uint32_t* written) noexcept {
  // Never connected on this platform (see bOpen).
  BeginOperation();
  if (written) *written = 0;
  Fail(kMsgWriteFailed);
  return false;
}

bool CTcpStream::bOpen(const char16_t* name, uint32_t, uint32_t, uint32_t, uint32_t, bool*) noexcept {
  BeginOperation();
  // Close() empties m_name, so it must run before StoreName().
  Close();
  StoreName(name);
  const TcpAddress address = ParseTcpAddress(m_name);
  m_port = address.port;
  m_waitMs = address.waitMs;
  m_socket = platform::CreateTcpSocket();
  const uint32_t host = uint32_t(address.bytes[0]) << 24 | uint32_t(address.bytes[1]) << 16 |
                        uint32_t(address.bytes[2]) << 8 | address.bytes[3];
  // Stops at the first step that fails, so bPrepare() runs with a socket made but not yet
  // connected.
  if (m_socket == platform::kNoSocket || !bPrepare() || !platform::bConnectSocket(m_socket, host, m_port)) {
    Fail(kMsgTcpOpenFailed);
    Close();
    return false;
  }
  m_sendUnit = 0x7fffffff;
  return true;
}

bool CTcpStream::bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept {
  BeginOperation();
  if (written) *written = 0;
  // An empty write succeeds even without a connection.
  if (count == 0) return true;
  if (m_socket == platform::kNoSocket || !platform::bSendAll(m_socket, buffer, count)) {
    Fail(kMsgWriteFailed);
    return false;
  }
  if (written) *written = count;
  return true;
}
