#pragma once
// The drawing component's objects as other deliverables call them
// (component 61): the gate object "KelscriptPNT" (class id 48), which
// ends drawing on a destination that goes away. Tables in slot order.
#include <cstdint>

inline constexpr uint32_t kDrawingComponentNumber = 61;
inline constexpr uint32_t kEndDrawingGateClass = 48;
inline constexpr char16_t kEndDrawingGateName[] = u"KelscriptPNT";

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

class CImageInterface;

// The count face of the drawing component's surface, its first entries
// (the whole interface: ISurface, DrawingSurfaceInterface.h).
class ISurfaceCount {
 public:
  virtual int32_t AddRef() noexcept = 0;   // 1: the new count
  virtual int32_t Release() noexcept = 0;  // 2: the new count; 0 frees the surface

 protected:
  ~ISurfaceCount() = default;
};

class IDrawingFont;
class ISurface;
class IPicture;
class ITargetOwner;

inline constexpr uint32_t kDrawingFactoryClass = 47;
inline constexpr char16_t kDrawingFactoryName[] = u"MainPnt";

// The gate "MainPnt" (class 47): no state and no count; the caller frees
// it with Destroy. Every caller uses this order; reserved entries answer 0.
// Made surfaces and targets come with one reference for the receiver.
// Fonts: drawing/targets/DrawingFont.h.
// Target modes: bit 3 is ignored; a device-context target takes 0, any
// mode with bit 1, or bit 0 without bit 2; a bitmap target 0, 1 or 2.
// Bitmap kinds: drawing/targets/BitmapTarget.h. Refused modes give null.
class IDrawingObjectFactory {
 public:
  virtual int32_t AddRef() noexcept = 0;                                             // 1: 1
  virtual int32_t Release() noexcept = 0;                                            // 2: 1
  virtual int32_t nComponent() noexcept = 0;                                         // 3: 61
  virtual IDrawingObjectFactory* pIdentity4() noexcept = 0;                                // 4-6: the gate
  virtual IDrawingObjectFactory* pIdentity5() noexcept = 0;
  virtual IDrawingObjectFactory* pIdentity6() noexcept = 0;
  virtual void Destroy() noexcept = 0;                                               // 7
  // 8: a surface over the device context (none when it is 0).
  virtual ISurface* pCreateSurfaceOnDc(uint32_t dc, uint32_t mode) noexcept = 0;
  virtual uintptr_t Reserved9() noexcept { return 0; }                               // 9
  // 10: a surface over a new bitmap of {width, height} and the kind.
  virtual ISurface* pCreateSurfaceOnBitmap(const int32_t* size, int32_t kind, uint32_t mode) noexcept = 0;
  virtual ITargetOwner* pCreateDcTarget(uint32_t dc, uint32_t mode) noexcept = 0;     // 11
  virtual uintptr_t Reserved12() noexcept { return 0; }                              // 12
  // 13: a target owning a bitmap of {width, height} and the kind.
  virtual ITargetOwner* pCreateBitmapTarget(const int32_t* size, int32_t kind, uint32_t mode) noexcept = 0;
  virtual IPicture* pCreatePicture() noexcept = 0;                                   // 14: an empty raster picture
  virtual uintptr_t Reserved15() noexcept { return 0; }                              // 15
  // 16: a raster picture that takes the image; null for no image.
  virtual IPicture* pCreatePictureFromImage(CImageInterface* image) noexcept = 0;
  // 17: operation 21 with no source and option word 0.
  virtual IPicture* pCreateDefaultMultiFormatPicture() noexcept = 0;
  virtual uintptr_t Reserved18() noexcept { return 0; }                              // 18
  virtual uintptr_t Reserved19() noexcept { return 0; }                              // 19
  virtual uintptr_t Reserved20() noexcept { return 0; }                              // 20
  // 21: a new multi-format picture; its vector flag from the source.
  virtual IPicture* pCreateMultiFormatPicture(ISurface* source, uint32_t options) noexcept = 0;
  virtual uintptr_t Reserved22() noexcept { return 0; }                              // 22
  // 23: the device colour of a colour value (-1 for none or omitted).
  virtual uint32_t nDeviceColour(const uint32_t* colour) noexcept = 0;
  // 24: a surface over the first device context that keeps a target over
  // the second as its companion (for measuring).
  virtual ISurface* pCreateSurfaceWithMeasuring(uint32_t dc, uint32_t measuringDc, uint32_t mode) noexcept = 0;
  virtual uintptr_t Reserved25() noexcept { return 0; }                              // 25
  virtual uintptr_t Reserved26() noexcept { return 0; }                              // 26
  virtual uintptr_t Reserved27() noexcept { return 0; }                              // 27
  // 28: a new font, black text and no font description yet.
  virtual IDrawingFont* pCreateFont() noexcept = 0;
  virtual uintptr_t Reserved29() noexcept { return 0; }                              // 29
  virtual uintptr_t Reserved30() noexcept { return 0; }                              // 30

 protected:
  ~IDrawingObjectFactory() = default;
};

class CXError;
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
  virtual bool bCanSaveItself() noexcept { return false; }                    // 27
  // 28: saves its own image under the name with the save options record
  // (drawing/pictures/SaveOptions.h) at the depth; the answer into *result.
  virtual bool bSaveItself(const char16_t* /*name*/, const void* /*options*/, uint32_t /*bits*/, void* /*result*/,
                           CXError* /*error*/) noexcept {
    return false;
  }
  virtual void Place29() noexcept {}                                          // 29
  // 30: the zoom the destination shows its image at; asked when place 8
  // answers above 8.
  virtual double dZoomFactor() noexcept { return 1.0; }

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
