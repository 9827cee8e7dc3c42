#include "pcl/kit/PclSystemServices.h"

#include <cmath>
#include <cstdlib>

#include "common/errors/CXError.h"
#include "platform/Clock.h"

void* CPclSystemServices::pAllocate(uint32_t size) noexcept { return std::malloc(size); }

void CPclSystemServices::Free(void* block) noexcept { std::free(block); }

uint32_t CPclSystemServices::nGetSystemTickCount() noexcept { return platform::TickCount(); }

float CPclSystemServices::fPower(float x, float y) noexcept { return float(std::pow(double(x), double(y))); }

bool CPclSystemServices::OpenPort(const char16_t* name) noexcept {
  if (m_port.bOpen(name)) return true;
  m_error->CopyFrom(m_port.Error());
  return false;
}

int32_t CPclSystemServices::nToDevice(const uint8_t* buffer, uint32_t* count) noexcept {
  const int32_t result = m_port.Write(buffer, count);
  if (result != kKitOk) m_error->CopyFrom(m_port.Error());
  return result;
}
