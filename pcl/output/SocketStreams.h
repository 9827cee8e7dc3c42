#pragma once
// The socket channels of a printer port, streams of the common byte-stream
// interface: the infrared printer port (IrLPT over the infrared socket
// family) and a TCP connection to a network printer. Only open, close,
// write and read do something; a failure leaves its reason in the
// channel's error object.
#include <cstdint>

#include "common/streams/StreamBase.h"
#include "pcl/output/PortNames.h"
#include "platform/TcpSockets.h"

inline constexpr uint32_t kPortNameCapacity = 261;
inline constexpr uint32_t kInfraredSendUnit = 1024;

class CIrDAStream : public CStreamBase {
 public:
  CIrDAStream() noexcept;
  ~CIrDAStream() override;

  bool Close() noexcept override;
  bool bReopen(uint32_t, uint32_t, uint32_t, uint32_t) noexcept override { return true; }
  bool bWriteAt(int64_t, const void*, uint32_t, uint32_t*) noexcept override { return false; }
  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t, void*, uint32_t, uint32_t*) noexcept override { return false; }
  bool bSeek(int64_t, uint32_t) noexcept override { return false; }
  int64_t nGetLength() noexcept override { return 0; }
  int64_t nSeekToEnd() noexcept override { return 0; }
  bool bFlush() noexcept override { return false; }
  bool bSetLength(int64_t, uint32_t) noexcept override { return false; }
  bool bGrowBy(int64_t) noexcept override { return false; }
  bool bLock(int64_t, int64_t) noexcept override { return false; }
  bool bUnlock(int64_t, int64_t) noexcept override { return false; }
  const char16_t* pszPath() noexcept override { return m_name; }
  int64_t nGetPosition() noexcept override { return -1; }
  bool bIsOpen() noexcept override { return true; }  // also when closed: a write then fails
  bool bSetPath(const char16_t*) noexcept override { return true; }
  uint32_t nGetAccessMode() noexcept override { return 0; }
  // Called between building the address and connecting.
  virtual bool bPrepare() noexcept { return true; }

  uint32_t nSendUnit() const noexcept { return m_sendUnit; }

 protected:
  void StoreName(const char16_t* name) noexcept;
  // The failure report: level 3, this component, the system error, the
  // handle line, the messages in front (port name as their parameter).
  void Fail(uint32_t message, uint32_t outerMessage = 0) noexcept;

  platform::SocketHandle m_socket = platform::kNoSocket;
  char16_t m_name[kPortNameCapacity] = {};
  uint32_t m_sendUnit = kInfraredSendUnit;
};

// The infrared printer port. This platform has no infrared socket family,
// so discovery finds no device and the open fails as with none in range.
class CIrLptStream final : public CIrDAStream {
 public:
  bool bOpen(const char16_t* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created) noexcept override;
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;
};

class CTcpStream final : public CIrDAStream {
 public:
  bool bOpen(const char16_t* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created) noexcept override;
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;

  uint16_t nPort() const noexcept { return m_port; }
  uint32_t nWaitMs() const noexcept { return m_waitMs; }

 private:
  uint16_t m_port = kDefaultPrinterPort;
  uint32_t m_waitMs = kDefaultConnectWaitMs;
};
