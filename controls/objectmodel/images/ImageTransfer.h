#pragma once
// The transfer of an image of the image library onto the drawing surface of
// a target through a drawing object: the drawing object prepares a buffer
// for the image, then draws it on the target's surface. Operations keep
// their positions.
#include <cstdint>

#include "controls/objectmodel/images/ReservedSlots.h"


class ITransferImage {
 public:
  KP_RESERVED_SLOT(0) KP_RESERVED_SLOT(1) KP_RESERVED_SLOT(2) KP_RESERVED_SLOT(3) KP_RESERVED_SLOT(4)
  KP_RESERVED_SLOT(5) KP_RESERVED_SLOT(6)
  virtual void GetSize(int32_t* width, int32_t* height) noexcept = 0;  // 7
  KP_RESERVED_SLOT(8) KP_RESERVED_SLOT(9) KP_RESERVED_SLOT(10) KP_RESERVED_SLOT(11) KP_RESERVED_SLOT(12)
  KP_RESERVED_SLOT(13) KP_RESERVED_SLOT(14) KP_RESERVED_SLOT(15) KP_RESERVED_SLOT(16) KP_RESERVED_SLOT(17)
  KP_RESERVED_SLOT(18) KP_RESERVED_SLOT(19) KP_RESERVED_SLOT(20) KP_RESERVED_SLOT(21) KP_RESERVED_SLOT(22)
  KP_RESERVED_SLOT(23) KP_RESERVED_SLOT(24) KP_RESERVED_SLOT(25) KP_RESERVED_SLOT(26) KP_RESERVED_SLOT(27)
  KP_RESERVED_SLOT(28) KP_RESERVED_SLOT(29) KP_RESERVED_SLOT(30) KP_RESERVED_SLOT(31) KP_RESERVED_SLOT(32)
  KP_RESERVED_SLOT(33) KP_RESERVED_SLOT(34) KP_RESERVED_SLOT(35) KP_RESERVED_SLOT(36) KP_RESERVED_SLOT(37)
  KP_RESERVED_SLOT(38)
  virtual uint32_t nBitsPerPixel() noexcept = 0;  // 39

 protected:
  ~ITransferImage() = default;
};

class IDrawingSurface {
 public:
  KP_RESERVED_SLOT(0) KP_RESERVED_SLOT(1)
  virtual uintptr_t nFinish() noexcept = 0;  // 2: the answer of the transfer

 protected:
  ~IDrawingSurface() = default;
};

class ITransferTarget {
 public:
  KP_RESERVED_SLOT(0) KP_RESERVED_SLOT(1) KP_RESERVED_SLOT(2) KP_RESERVED_SLOT(3) KP_RESERVED_SLOT(4)
  KP_RESERVED_SLOT(5) KP_RESERVED_SLOT(6) KP_RESERVED_SLOT(7) KP_RESERVED_SLOT(8) KP_RESERVED_SLOT(9)
  KP_RESERVED_SLOT(10)
  virtual IDrawingSurface* pSurface() noexcept = 0;  // 11

 protected:
  ~ITransferTarget() = default;
};

class IImageDrawer {
 public:
  KP_RESERVED_SLOT(0) KP_RESERVED_SLOT(1)
  virtual void Transfer(ITransferImage* image, IDrawingSurface* surface, uint32_t flag,
                        uintptr_t argument) noexcept = 0;                                      // 2
  virtual void PrepareBuffer(ITransferImage* image, uint32_t format, uint32_t bytes) noexcept = 0;  // 3

 protected:
  ~IImageDrawer() = default;
};


// The buffer format the drawing object prepares for an image.
inline constexpr uint32_t kTransferBufferFormat = 22;

// Draws the image on the target's surface; 0 without an image, without a
// surface, or when the image's buffer would not fit 32 bits.
uintptr_t TransferImage(ITransferTarget* target, IImageDrawer* drawer, ITransferImage* image,
                        uintptr_t argument) noexcept;
