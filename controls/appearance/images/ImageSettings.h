#pragma once
// CImageSettings: how a field or a part of an appearance description shows
// an image (display mode, second mode, cell counts, transparent colour,
// zoom factors and further words), with an image object it may own, and
// its versioned record in descriptions.
#include <atomic>
#include <cstdint>

#include "common/imagesettings/ImageSettingsRecord.h"

class CBinaryStream;

// The image object settings may own: released through its own operation.
class IOwnedImage {
 public:
  virtual void Release() noexcept = 0;

 protected:
  ~IOwnedImage() = default;
};

class CImageSettings : public ImageSettingsWords {
 public:
  static constexpr int32_t kMaxCells = 65535;
  static constexpr uint32_t kMaxSecondMode = 5;

  CImageSettings() noexcept = default;
  // Copies words 1 to 21 only: the current cell, the zoomed flag, the
  // ownership word and the image object stay this object's own.
  CImageSettings(const CImageSettings& other) noexcept { *this = other; }
  CImageSettings& operator=(const CImageSettings& other) noexcept;
  ~CImageSettings();

  void SetSecondMode(uint32_t mode) noexcept {
    if (mode <= kMaxSecondMode) nSecondMode = mode;
  }
  void SetCellCounts(int32_t first, int32_t second) noexcept;
  // Stores n - 1 (not below 0); answers the previous index + 1.
  int32_t SetCurrentCell(int32_t n) noexcept;
  // 0 when the display mode's low 16 bits are 4 or the mode is exactly 1.
  int32_t nModeTest() const noexcept { return nModeTest(nDisplayMode); }
  static int32_t nModeTest(uint32_t displayMode) noexcept;
  void SetTransparentColour(uint32_t colour) noexcept;
  void SetZoom(double x, double y) noexcept;
  // Gives the settings an image object they own (released with them).
  void SetOwnedImage(IOwnedImage* image) noexcept;

  bool bWrite(CBinaryStream& stream) const noexcept;
  void Read(CBinaryStream& stream) noexcept;

  int32_t nCurrentCell = 0;
  uint32_t bZoomed = 0;
  int32_t nOwnership = -1;
  IOwnedImage* pImage = nullptr;
};

// Image settings shared between owners, with an interlocked count that
// starts at 1; the last release destroys them with their owned image.
class CImageSettingsRef final : public CImageSettings {
 public:
  CImageSettingsRef() noexcept = default;
  void AddRef() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept {
    const int32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~CImageSettingsRef() = default;
  std::atomic<int32_t> references_{1};
};
