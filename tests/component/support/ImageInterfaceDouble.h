#pragma once
// Stand-ins for the picture forwarders a test does not replace: a settings
// object and an image interface whose further slots answer nothing (0,
// false, null) and keep nothing.
#include <cstdint>

#include "common/component/ImageInterfaces.h"

class CImageSettingsDouble : public CImageSettings {
 public:
  int32_t SetTransparencyMode(int32_t) noexcept override { return 1; }
  int32_t nTransparencyMode() noexcept override { return 1; }
  int32_t SetCurrentCell(int32_t) noexcept override { return 1; }
  int32_t nCurrentCell() noexcept override { return 0; }
  bool bFillsArea() noexcept override { return false; }
};

class CImageInterfaceDouble : public CImageInterface {
 public:
  int32_t SetCurrentCell(int32_t) noexcept override { return 0; }
  const char16_t* DescriptionText() noexcept override { return u""; }
  uintptr_t hIcon() noexcept override { return 0; }
  int32_t SetClipRectOwnerless(const platform::gdi::Rect*) noexcept override { return -1; }
  bool Resolution(int32_t*, int32_t*) noexcept override { return false; }
  void SetClipRect(const platform::gdi::Rect*, int32_t, int32_t) noexcept override {}
  void GetClipRectAndOwner(platform::gdi::Rect*, int32_t*, int32_t*) noexcept override {}
  void SetOwnTransparency(int32_t, uint32_t) noexcept override {}
  const char16_t* EmptyText() noexcept override { return u""; }
  int32_t NotOffered43(uintptr_t, uintptr_t, uintptr_t, CXError*) noexcept override { return 0; }
  int32_t NotOffered44(uintptr_t, uintptr_t, uintptr_t, uintptr_t, CXError*) noexcept override { return 0; }
  int32_t NotOffered45(uintptr_t, uintptr_t, uintptr_t, CXError*) noexcept override { return 0; }
  bool bIsTransparent() noexcept override { return false; }
  bool bFits(int32_t, int32_t) noexcept override { return true; }
  int32_t nCellColumns() noexcept override { return 1; }
  int32_t nCellRows() noexcept override { return 1; }
  bool bSettingsFillArea() noexcept override { return false; }
  int32_t nTransparencyMode() noexcept override { return 1; }
  void GetCellRect(platform::gdi::Rect*) noexcept override {}
  bool bHasTransparency() noexcept override { return false; }
  void GetAlphaOptions(int32_t*, uint32_t*) noexcept override {}
  const void* pColourTable() noexcept override { return nullptr; }
  void FitRect(platform::gdi::Rect*) noexcept override {}
  bool bAnimationStep(platform::ui::Hwnd) noexcept override { return false; }
  uint32_t nAnimationStart(platform::ui::Hwnd, uint32_t) noexcept override { return 0; }
  int32_t nAnimationTick(uint32_t) noexcept override { return 0; }
  void AnimationStop() noexcept override {}
  bool bAnimates() noexcept override { return false; }
  bool DrawToDevice(platform::gdi::Hdc) noexcept override { return false; }
  bool DrawToDeviceWithPainter(platform::gdi::Hdc, CImageBackgroundPainter*) noexcept override { return false; }
  bool DrawDisabled(platform::gdi::Hdc) noexcept override { return false; }
  bool DrawDisabled2(platform::gdi::Hdc) noexcept override { return false; }
  CImageInterface* Thumbnail(const int32_t*, uint32_t) noexcept override { return nullptr; }
  uint64_t nPixelStamp() noexcept override { return 0; }
};
