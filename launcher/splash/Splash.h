#pragma once
// The splash window shown while the machine loads the application: the
// image appended to the launcher file, drawn by the image component, with
// the record's splash text and "Version %s" line over it when the record
// asks for texts.
#include <cstdint>
#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/containers/ByteBuffer.h"
#include "launcher/resources/InfoExeRecord.h"
#include "launcher/splash/WindowObjects.h"
#include "platform/gdi/Records.h"

class IComponentManager;

namespace launcher {

inline constexpr char16_t kSplashTitle[] = u"Application running...";
inline constexpr uint32_t kSplashExStyle = 0x80;

// Where the splash window lies on a screen of that size.
platform::ui::Rect SplashRect(int32_t imageWidth, int32_t imageHeight, int32_t screenWidth, int32_t screenHeight,
                              bool withTexts, bool fullScreen) noexcept;
// The font of a text style on a device of that vertical resolution.
platform::gdi::LogFont SplashFont(const TextStyle& style, int32_t pixelsPerInch) noexcept;

class CSplashWindow final : public CWindowObject {
 public:
  CSplashWindow(platform::ui::Hinstance module, IComponentManager* manager, const CByteBuffer& image,
                const InfoExeRecord& record);

  // Loads the image, then makes, places and shows the window; false (no
  // window) without a gate, a factory, an image or a window.
  bool bShow() noexcept;
  bool bHandleMessage(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result) noexcept override;

 private:
  ~CSplashWindow() override;
  bool bLoadImage() noexcept;
  void Draw() noexcept;
  void PrepareSurface() noexcept;
  void DrawText(platform::ui::Hdc dc, const TextStyle& style, const std::u16string& text) const noexcept;
  void ReleaseImage() noexcept;

  platform::ui::Hinstance module_;
  const CByteBuffer& imageBytes_;
  std::u16string imageName_;
  CImageObject* image_ = nullptr;
  CImageSettings* surface_ = nullptr;
  CImageFactory* factory_ = nullptr;
  IComponentManager* manager_;
  TextStyle splashStyle_;
  std::u16string splashText_;
  TextStyle versionStyle_;
  std::u16string versionText_;
  bool withTexts_;
  bool fullScreen_;
  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
};

struct LauncherObject;

// Reads the splash image and makes the splash object; false (no splash)
// when the image cannot be read.
bool bPrepareSplash(LauncherObject& launcher);
// Prepares and shows the splash when the record carries an image and the
// program runs with a user interface.
void ShowSplash(LauncherObject& launcher);
// Destroys the splash window, releases the object and frees the image bytes.
void CloseSplash(LauncherObject& launcher) noexcept;

}  // namespace launcher
