#pragma once
// What every picture offers the same way: placement in a box, the cell
// rectangle, loading bytes from memory, the resource-number and
// list-provider forms of loading, and the icon conversions.
#include "drawing/pictures/PictureInterface.h"

// The size factor of a reduction level: 1 gives 2/3, 2 gives 1/2, 3 gives
// 1/3, 4 gives 1/4, any other level 1.
double ReductionFactor(int32_t level) noexcept;

class CPictureBase : public IPicture {
 public:
  IPicture* GetCellRect(CImageSettings* settings, PictureRect* out, const PictureRect* part) noexcept override;
  bool bSaveToBuffer(void* buffer, const void* options, CXError* error) noexcept override;
  bool bLoadFromMemory(const PictureMemory* memory, uintptr_t ignored, CXError* error) noexcept override;
  bool bLoadFromResourceIdDefault(void* module, uint32_t identifier, const char16_t* type,
                                  CXError* error) noexcept override;
  IPicture* ConvertForIconAuto(int32_t a, int32_t b) noexcept override;
  IPicture* ConvertForIconAuto2(int32_t a, int32_t b) noexcept override;
  void GetPlacement(PictureRect* out, CImageSettings* settings, const PictureRect* box, const PictureRect* picture,
                    const PictureSize* size) noexcept override;
  bool bLoadFromListProviderB(CImageListProvider* provider, const char16_t* name, int32_t flag, CXError* error) noexcept override;
  int32_t nGetReduction() noexcept override { return m_reduction; }

 protected:
  ~CPictureBase() = default;

  int32_t m_reduction = 0;
};
