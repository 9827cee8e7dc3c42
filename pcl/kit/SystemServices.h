#pragma once
// The printing kit's system services: the kit touches the platform only
// through this object (memory, time, arithmetic and, above all, the device
// the printer stream goes to). The component derives its own services from
// it; the construction result is read right after construction.
#include <cstdint>

// The kit's result codes: 0 success, negative warnings, positive errors.
enum KitResultCode : int32_t {
  kKitSuccess = 0,
  kKitIoError = 2,
  kKitNoMemory = 3,
  kKitNoDeviceRead = 22,
};

class CSystemServices {
 public:
  CSystemServices() noexcept = default;
  CSystemServices(const CSystemServices&) = delete;
  CSystemServices& operator=(const CSystemServices&) = delete;

  // 0
  virtual ~CSystemServices() = default;
  // 1, 2
  virtual int32_t nReserved1() noexcept { return 0; }
  virtual int32_t nReserved2() noexcept { return 0; }
  // 3
  virtual void DisplayPrinterStatus(int32_t) noexcept {}
  // 4, 5
  virtual int32_t nBusyWait(uint32_t) noexcept { return 0; }
  virtual int32_t nGetVersion() noexcept { return 0; }
  // 6-9
  virtual void* pAllocate(uint32_t size, int32_t) noexcept { return pAllocate(size); }
  virtual void* pAllocate(uint32_t size) noexcept = 0;
  virtual void Free(void* block, int32_t) noexcept { Free(block); }
  virtual void Free(void* block) noexcept = 0;
  // 10, 11: whether a printer answers; with no status byte it is taken as there.
  virtual int32_t nPrinterIsAlive() noexcept {
    uint8_t status = 0;
    return nGetStatusByte(&status) == 0 ? 1 : 0;
  }
  virtual int32_t nGetStatusByte(uint8_t* status) noexcept = 0;
  // 12: writes the count bytes; the count is left at what was not written.
  virtual int32_t nToDevice(const uint8_t* buffer, uint32_t* count) noexcept = 0;
  // 13
  virtual int32_t nFlushIo() noexcept = 0;
  // 14
  virtual int32_t nFromDevice(uint8_t*, uint32_t* count) noexcept {
    *count = 0;
    return kKitNoDeviceRead;
  }
  // 15, 16
  virtual uint32_t nGetSystemTickCount() noexcept = 0;
  virtual float fPower(float x, float y) noexcept = 0;
  // 17: what the kit keeps of the host's view of the printer.
  virtual void SetHostInfo(bool bidirectional, bool ready, const char* text) noexcept {
    m_bidirectional = bidirectional;
    m_ready = ready;
    m_hostText = text;
  }

  int32_t nConstructorResult() const noexcept { return m_constructorResult; }

 protected:
  int32_t m_constructorResult = kKitSuccess;

 private:
  bool m_bidirectional = false;
  bool m_ready = false;
  const char* m_hostText = nullptr;
};
