#pragma once
// The named settings a capture filter loads itself from ("VCapName": the
// camera to capture from). Reference counted; the last release frees it.
#include <cstdint>
#include <string>

namespace platform::camera {

inline constexpr int32_t kResultInvalidArgument = int32_t(0x80070057u);
inline constexpr int32_t kResultOutOfMemory = int32_t(0x8007000Eu);

class IPropertyBag {
 public:
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  // The value of the first entry of exactly that name; an unknown name
  // answers kResultInvalidArgument and leaves the value as it was.
  virtual int32_t Read(std::u16string_view name, std::u16string* value) noexcept = 0;
  // A new entry, found before older ones of the same name.
  virtual int32_t Write(std::u16string_view name, std::u16string_view value) noexcept = 0;

 protected:
  ~IPropertyBag() = default;
};

}  // namespace platform::camera
