#pragma once
// The pixel queries of the language: the colour of a pixel of a
// destination (red in the low byte), and its opacity.
#include <cstdint>

class IDrawingDestination;
class IPicture;
class IPictureLock;

// The pixel lock of a destination for its picture: its own lock, else one
// taken from its working picture; both let go at the end.
class ImageAccess {
 public:
  explicit ImageAccess(IDrawingDestination& destination) noexcept;
  ~ImageAccess();
  ImageAccess(const ImageAccess&) = delete;
  ImageAccess& operator=(const ImageAccess&) = delete;

  IPictureLock* pLock() const noexcept { return m_lock; }
  // The working picture, when the destination gave one.
  IPicture* pPicture() const noexcept { return m_picture; }
  // Gives the working picture back to the destination after a change.
  void Commit() noexcept;

 private:
  IDrawingDestination& m_destination;
  IPictureLock* m_lock = nullptr;
  IPicture* m_picture = nullptr;
};

// Colour: 0 without a destination, a surface or a readable pixel.
// Opacity: -1 without a destination; a destination with a window answers
// what its surface tells (255 here).
int32_t nPixelColour(IDrawingDestination* destination, int32_t x, int32_t y) noexcept;
int32_t nPixelOpacity(IDrawingDestination* destination, int32_t x, int32_t y) noexcept;
// The fill of an area of the current destination: the pixel lock of this
// component has no fill, so only the working picture is given back.
void FillAreaFunction(IDrawingDestination* destination) noexcept;
