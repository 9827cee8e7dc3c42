#pragma once
// The drawing component's library object (class id 60): the common
// library object followed by the drawing state of the language functions
// (the raster mode and pen flag every call's pen takes), the image factory
// it reaches through the machine, and the opening of image outputs. The
// object whose init ran last is the component's current one.
#include <cstdint>
#include <string>

#include "common/component/ComponentBase.h"

class CImageFactory;
class IXStream;

// The raster mode at start: the copy mode of the two-operand raster codes.
inline constexpr int32_t kRasterCopy = 13;
// The output name of the image saves that asks for a memory buffer.
inline constexpr char16_t kMemoryOutputName[] = u"*EN MEMOIRE*";

// Image formats of the save functions, by the extension an output name gets.
enum DrawingImageFormat : int32_t {
  kFormatBitmap = 0,
  kFormatPng = 1,
  kFormatJpeg = 3,
  kFormatGif = 4,
  kFormatIcon = 5,
  kFormatTiff = 6,
};

class CDrawingLibrary final : public CComponentBase {
 public:
  // With its error object; null when memory runs out.
  static CDrawingLibrary* pCreate() noexcept;

  void Destroy(uint32_t flags) noexcept override;
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;
  void OnTerm(uintptr_t a, uintptr_t b) noexcept override;

  // The image component's factory through the gate "MainIMG" of the
  // machine's object service (one reference); null without either.
  CImageFactory* pImageFactory() noexcept;

  int32_t nRasterMode() const noexcept { return m_rasterMode; }
  void SetRasterMode(int32_t mode) noexcept { m_rasterMode = mode; }
  int32_t nPenFlag() const noexcept { return m_penFlag; }

  // The current library object, or null.
  static CDrawingLibrary* pCurrent() noexcept;

 private:
  CDrawingLibrary() noexcept = default;
  ~CDrawingLibrary() = default;

  int32_t m_rasterMode = kRasterCopy;
  int32_t m_penFlag = 0;
};

// The name an image output gets: `name` with the extension of `format`
// when it has none (formats without one: unchanged).
std::u16string ImageOutputName(std::u16string_view name, int32_t format);
// True for the exact name "*EN MEMOIRE*" (letter case counts).
bool bIsMemoryOutput(std::u16string_view name) noexcept;
