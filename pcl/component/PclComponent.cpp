/*
 * Answers an object query: class 0 creates a driver, other ids give null.
 */
#include "pcl/component/PclComponent.h"

#include "pcl/driver/PclDriver.h"

namespace {

constexpr uint32_t kDriverClass = 0;

}  // namespace

void* pQueryPclObject(uint32_t classId) noexcept {
  return classId == kDriverClass ? CPclDriver::pCreate() : nullptr;
}
