#pragma once
// The drawing component's objects as other deliverables call them
// (component 61): the gate object "KelscriptPNT" (class id 48), which
// ends drawing on a destination that goes away. Tables in slot order.
#include <cstdint>

inline constexpr uint32_t kDrawingComponentNumber = 61;
inline constexpr uint32_t kDrawingGateClass = 48;
inline constexpr char16_t kDrawingGateName[] = u"KelscriptPNT";

class KelscriptPNT {
 public:
  virtual int32_t AddRef() noexcept = 0;               // 0: 1, no count
  virtual int32_t Release() noexcept = 0;              // 1: 1
  virtual int32_t nComponent() noexcept = 0;           // 2: 61
  virtual KelscriptPNT* pIdentity3() noexcept = 0;     // 3-5: the object
  virtual KelscriptPNT* pIdentity4() noexcept = 0;
  virtual KelscriptPNT* pIdentity5() noexcept = 0;
  virtual void Destroy() noexcept = 0;                 // 6: frees the object
  virtual void EndDrawingOn(void* destination) noexcept = 0;  // 7

 protected:
  ~KelscriptPNT() = default;
};
