#pragma once
// The display settings of an image: how drawing places the picture in its
// destination (display mode 1 natural size at the top-left, 3 stretched;
// 0 and 100 are read as 1) and the tiling pair.
#include <atomic>

#include "common/component/ImageInterfaces.h"

class CImageSettingsObject final : public CImageSettings {
 public:
  static CImageSettingsObject* pCreate() noexcept;
  void Destroy() noexcept override;
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  uint32_t SetDisplayMode(uint32_t mode) noexcept override;
  uint32_t nDisplayMode() noexcept override;
  void SetTiling(int32_t across, int32_t down) noexcept override;

 private:
  CImageSettingsObject() noexcept = default;
  ~CImageSettingsObject() = default;

  std::atomic<int32_t> m_references{1};
  uint32_t m_displayMode = 0;
  int32_t m_tilesAcross = 0;
  int32_t m_tilesDown = 0;
};
