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
class IDrawingDestination;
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
  int32_t nPenFlag() const noexcept { return m_penFlag; }
  IDrawingDestination* pDestination() const noexcept { return m_destination; }

  // Makes the destination current (the previous one is let go without
  // ending it): its drawing switch (1 unless option bit 0), its settings'
  // flags, a refresh; answers its device context when it gives direct
  // access or option bit 4 asks, else 1 for a non-empty destination, 0
  // for an empty or null one.
  uint32_t BeginDrawing(IDrawingDestination* destination, uint32_t options) noexcept;
  // Ends drawing on the destination (null: the current one): a refresh and
  // the drawing switch 1; the current one is let go.
  void EndDrawing(IDrawingDestination* destination) noexcept;
  // The raster mode of later drawings (bit 8 is the pen flag; 0 is 13);
  // nothing without a current destination.
  void SetRasterMode(int32_t mode) noexcept;

  // The current library object, or null.
  static CDrawingLibrary* pCurrent() noexcept;

 private:
  CDrawingLibrary() noexcept = default;
  ~CDrawingLibrary() = default;

  IDrawingDestination* m_destination = nullptr;
  int32_t m_rasterMode = kRasterCopy;
  int32_t m_penFlag = 0;
};

// The name an image output gets: `name` with the extension of `format`
// when it has none (formats without one: unchanged).
std::u16string ImageOutputName(std::u16string_view name, int32_t format);
// True for the exact name "*EN MEMOIRE*" (letter case counts).
bool bIsMemoryOutput(std::u16string_view name) noexcept;
