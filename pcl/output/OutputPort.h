#pragma once
// The output port of the printing services: the port name chooses the
// channel (a file, the infrared printer port or a TCP connection to a
// network printer), every write goes to it whole, and a failure leaves its
// reason in the port's error object. A network printer is reached only at
// the address the application names; nothing is discovered or broadcast.
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"
#include "pcl/output/PortNames.h"

class IXStream;

// The printing kit's answers to a write.
enum KitResult : int32_t { kKitOk = 0, kKitError = 2 };

class COutputPort {
 public:
  COutputPort() noexcept;
  ~COutputPort();
  COutputPort(const COutputPort&) = delete;
  COutputPort& operator=(const COutputPort&) = delete;

  // Opens the port of that name (null or empty: closes the port); false
  // with the reason in Error().
  bool bOpen(const char16_t* name) noexcept;
  // Writes the whole count; kKitOk (the count then 0) or kKitError.
  int32_t Write(const void* buffer, uint32_t* count) noexcept;

  PortKind nKind() const noexcept { return m_kind; }
  const std::u16string& Name() const noexcept { return m_name; }
  CXError& Error() noexcept { return m_error; }
  IXStream* pChannel() const noexcept { return m_channel; }

 private:
  void DestroyChannel() noexcept;
  bool bMakeFileName() noexcept;

  IXStream* m_channel = nullptr;
  PortKind m_kind = kPortFile;
  std::u16string m_name;
  CXError m_error;
};
