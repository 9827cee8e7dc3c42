#pragma once
// The machine's conversion object (object query class id 102), which every
// component takes when it binds the machine's value conversions: the
// conversion of a value between two type codes and the end of a converted
// value.
#include <cstdint>

class IConversionObject {
 public:
  virtual int32_t nConvert(const void* source, uint32_t sourceType, void* destination, uint32_t destinationType,
                           uint32_t flags, const uint32_t* codePage) noexcept = 0;  // 0
  virtual void EndConversion(void* destination, uint32_t destinationType) noexcept = 0;  // 1

 protected:
  ~IConversionObject() = default;
};

IConversionObject& VmConversionObject() noexcept;
