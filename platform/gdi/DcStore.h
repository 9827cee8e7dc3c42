#pragma once
// The device contexts behind DC handles and the drawing target they give,
// for the files of the window system and drawing layer.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/ObjectStore.h"

namespace platform::gdi {

enum class DcKind { kScreen, kWindow, kMemory };

struct MetafileRecorder;

struct DcState {
  Hgdi pen = 0;
  Hgdi brush = 0;
  Hgdi font = 0;
  Hgdi bitmap = 0;
  ColourRef textColour = 0;
  ColourRef backColour = 0xFFFFFF;
  int32_t backMode = OPAQUE;
  int32_t rop2 = 13;  // R2_COPYPEN
  int32_t polyFillMode = ALTERNATE;
  int32_t stretchMode = 1;
  uint32_t textAlign = 0;
  Point viewport;
  Point brushOrigin;
  Point current;
  bool hasClip = false;
  Region clip;  // surface coordinates
};

struct DeviceContext {
  Hdc handle = 0;
  DcKind kind = DcKind::kMemory;
  uint32_t window = 0;
  uint32_t thread = 0;
  std::shared_ptr<Surface> surface;
  // Surface position of the DC's device origin (a window's client corner).
  Point origin;
  // Window DCs: the pixels of the surface the window may draw.
  bool hasVisible = false;
  Region visible;
  DcState state;
  std::vector<DcState> saved;
  // Metafile DCs: what records the calls drawn (Metafile.h).
  std::shared_ptr<MetafileRecorder> recorder;
};

HandleSlots<DeviceContext>& DcSlots();
std::shared_ptr<DeviceContext> FindDc(Hdc dc);
// A DC on the screen surface for a window (0: the whole screen).
Hdc MakeScreenDc(DcKind kind, uint32_t window, Point origin, const Region* visible);
// Releases a window or screen DC.
bool ReleaseScreenDc(Hdc dc);
void ResetStateObjects(DcState& state);

// The screen surface and the lock of its pixels (taken by every drawing call
// on it and by the back ends that show it).
std::shared_ptr<Surface> ScreenSurface();
std::recursive_mutex& ScreenLock();
}  // namespace platform::gdi
namespace platform::display {
struct DeviceProfile;
}  // namespace platform::display
namespace platform::gdi {
// A screen of the profile's size showing the desktop colour.
std::shared_ptr<Surface> NewScreen(const display::DeviceProfile& profile);
// Installs a new screen surface (the device profile's size); null to drop it.
void SetScreenSurface(std::shared_ptr<Surface> surface);

// What a drawing call works on: the surface, the device offset of logical
// coordinates, the clip in surface coordinates, and the DC state. It holds
// the screen lock while it draws on the screen.
class DrawTarget {
 public:
  explicit DrawTarget(Hdc dc);
  bool Valid() const { return dc_ != nullptr; }
  DeviceContext& Dc() { return *dc_; }
  Surface& Target() { return *dc_->surface; }
  const Region& Clip() const { return clip_; }
  // Logical -> surface coordinates.
  int32_t X(int32_t x) const { return x + offset_.x; }
  int32_t Y(int32_t y) const { return y + offset_.y; }
  Point Offset() const { return offset_; }
  Rect ToSurface(const Rect& r) const { return r.Offset(offset_.x, offset_.y); }

 private:
  std::shared_ptr<DeviceContext> dc_;
  std::unique_lock<std::recursive_mutex> screenLock_;
  Point offset_;
  Region clip_;
};

// Called with every screen rectangle drawn on, so back ends show it.
void NoteScreenDrawn(const Rect& rect);
void SetScreenDrawnListener(std::function<void(const Rect&)> listener);

}  // namespace platform::gdi
