#pragma once
// The PCL component's system services for the printing kit: process heap
// memory, the tick count, and the output port that receives every byte of
// the printer stream. Failures go into the driver's error object.
#include <cstdint>

#include "pcl/kit/SystemServices.h"
#include "pcl/output/OutputPort.h"

class CXError;

class CPclSystemServices final : public CSystemServices {
 public:
  explicit CPclSystemServices(CXError* error) noexcept : m_error(error) {}
  using CSystemServices::Free;
  using CSystemServices::pAllocate;
  // Closes the port.
  ~CPclSystemServices() override = default;

  void* pAllocate(uint32_t size) noexcept override;
  void Free(void* block) noexcept override;
  int32_t nGetStatusByte(uint8_t*) noexcept override { return 0; }
  int32_t nToDevice(const uint8_t* buffer, uint32_t* count) noexcept override;
  int32_t nFlushIo() noexcept override { return 0; }
  uint32_t nGetSystemTickCount() noexcept override;
  float fPower(float x, float y) noexcept override;

  // Opens the output port of that name (empty: closes it); false with the
  // reason in the driver's error object.
  bool OpenPort(const char16_t* name) noexcept;

 private:
  COutputPort m_port;
  CXError* m_error;
};
