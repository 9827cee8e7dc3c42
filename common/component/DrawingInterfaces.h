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

class IDrawingSettings;

// What the language draws into (an image control, an image value): the
// entries the drawing component relies on, by place (the first is 1).
// Places it does not call are kept so that the order stays whole.
class IDrawingDestination {
 public:
  virtual int32_t AddRef() noexcept = 0;                                      // 1
  virtual int32_t Release() noexcept = 0;                                     // 2
  virtual void Place3() noexcept {}                                           // 3-7
  virtual void Place4() noexcept {}
  virtual void Place5() noexcept {}
  virtual void Place6() noexcept {}
  virtual void Place7() noexcept {}
  virtual int32_t nVersion() noexcept = 0;                                    // 8
  // 9: a drawing surface of the component over the destination (one reference), or null.
  virtual void* pGetSurface(uint32_t settingsFlags, uint32_t bits) noexcept = 0;
  virtual void* pGetPicture(uint32_t flags, uint32_t bits) noexcept { return nullptr; }  // 10
  virtual void* pGetPixelLock() noexcept { return nullptr; }                  // 11
  virtual void GiveBackPicture(void* /*picture*/) noexcept {}                 // 12
  // 13: redraw the rectangle {left, top, right, bottom} (null: all); flag 1 after drawing.
  virtual void Refresh(const int32_t* rect, int32_t flag) noexcept = 0;
  virtual int32_t nWidth() noexcept = 0;                                      // 14
  virtual int32_t nHeight() noexcept = 0;                                     // 15
  virtual IDrawingSettings* pGetSettings() noexcept = 0;                      // 16
  virtual void AttachSettings(IDrawingSettings* settings) noexcept = 0;       // 17: kept from then on
  virtual uint32_t hGetDc(uint32_t settingsFlags, uint32_t bits) noexcept = 0;  // 18
  virtual void SetDrawingSwitch(int32_t on) noexcept = 0;                     // 19
  virtual uint32_t hWindow() noexcept { return 0; }                           // 20
  virtual void Place21() noexcept {}                                          // 21
  virtual bool bAllowsRotation(double /*angle*/) noexcept { return false; }   // 22
  virtual bool bKeepsAlpha() noexcept { return false; }                       // 23
  virtual void* pGetWorkingPicture(uint32_t, uint32_t, uint32_t) noexcept { return nullptr; }  // 24
  virtual bool bBackground(uint32_t* /*colour*/, uint8_t* /*alpha*/) noexcept { return false; }  // 25
  virtual bool bDirectAccess() noexcept { return false; }                     // 26: begin drawing answers the DC

 protected:
  ~IDrawingDestination() = default;
};

// The drawing settings a destination keeps for the component (its pen,
// brush and flags), made by the component on first use.
class IDrawingSettings {
 public:
  virtual void Destroy() noexcept = 0;           // 1
  virtual int32_t nOne() noexcept = 0;           // 2
  virtual int32_t AddRef() noexcept = 0;         // 3
  virtual int32_t Release() noexcept = 0;        // 4
  virtual void SetFlags(uint32_t flags) noexcept = 0;  // 5
  virtual uint32_t nFlags() noexcept = 0;        // 6

 protected:
  ~IDrawingSettings() = default;
};
