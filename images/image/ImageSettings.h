#pragma once
// The display settings of an image: how drawing places the picture in its
// destination (display mode 1 natural size at the top-left, 3 stretched;
// 0 and 100 are read as 1), the second mode word, the cell counts and
// the current cell, and the transparency mode. Its stored words are the
// appearance settings' words and record, so a display state keeps them in
// the control library's format.
#include <atomic>

#include "common/component/ImageInterfaces.h"
#include "common/imagesettings/ImageSettingsRecord.h"

class CImageSettingsObject final : public CImageSettings {
 public:
  static CImageSettingsObject* pCreate() noexcept;
  CImageSettings* pIdentity() noexcept override;
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  CImageSettings* pIdentity3() noexcept override;
  uint32_t SetDisplayMode(uint32_t mode) noexcept override;
  uint32_t nDisplayMode() noexcept override;
  uint32_t SetSecondMode(uint32_t mode) noexcept override;
  uint32_t nSecondMode() noexcept override;
  void SetCellCounts(int32_t columns, int32_t rows) noexcept override;
  int32_t nFirstCellCount() noexcept override;
  int32_t nSecondCellCount() noexcept override;
  uint32_t nFlags() noexcept override { return m_flags; }
  int32_t SetTransparencyMode(int32_t mode) noexcept override;
  int32_t nTransparencyMode() noexcept override { return m_transparencyMode; }
  int32_t SetCurrentCell(int32_t number) noexcept override;
  int32_t nCurrentCell() noexcept override { return m_currentCell; }
  bool bFillsArea() noexcept override;
  void SetFlags(uint32_t flags) noexcept { m_flags = flags; }
  bool bWriteRecord(CBinaryStream& stream) noexcept override;
  bool bReadRecord(CBinaryStream& stream) noexcept override;

 private:
  // A new object's display mode is 0, read as 1 when drawn.
  CImageSettingsObject() noexcept { m_words.nDisplayMode = 0; }
  ~CImageSettingsObject() = default;

  std::atomic<int32_t> m_references{1};
  ImageSettingsWords m_words;
  uint32_t m_flags = 0;
  int32_t m_transparencyMode = 1;
  int32_t m_currentCell = 0;
};
