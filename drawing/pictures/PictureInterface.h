#pragma once
// The picture interface of the drawing component, in slot order: what the
// "MainPnt" gate hands out and what the control library calls. Rectangles
// are {x, y, width, height}. Entries that answer 0 keep the order whole.
#include <cstdint>

class CDrawingSurface;
class CImageDataProvider;
class CImageItemProvider;
class CImageListProvider;
class CImageInterface;
class CImageSettings;
class CXError;
class ITextSourceOwner;
class IXStream;
class IPictureLock;

struct PictureRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};
struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};
struct PicturePoint {
  int32_t x = 0;
  int32_t y = 0;
};
// Bytes to load: {ignored, data, size}.
struct PictureMemory {
  uintptr_t ignored = 0;
  const void* data = nullptr;
  uint32_t size = 0;
};

class IPicture {
 public:
  virtual int32_t AddRef() noexcept = 0;                                                              // 0
  virtual int32_t Release() noexcept = 0;                                                             // 1
  virtual bool bSaveToFile(const char16_t* path, int32_t format, CXError* error) noexcept = 0;        // 2
  virtual bool bSaveToNamedSource(void* source, const char16_t* name, const char16_t* second,
                                  CXError* error) noexcept = 0;                                      // 3
  virtual bool bSaveToStream(IXStream* stream, const void* options, CXError* error) noexcept = 0;     // 4
  virtual bool bSaveToStreamEx(IXStream* stream, const void* options, CImageSettings* settings,
                               const PictureRect* destination, const PictureRect* source,
                               CXError* error) noexcept = 0;                                         // 5
  virtual bool bLoadFromFile(const char16_t* path, uintptr_t ignored, CXError* error) noexcept = 0;   // 6
  virtual bool bLoadFromProvider(CImageDataProvider* provider, const char16_t* name, uintptr_t ignored,
                                 CXError* error) noexcept = 0;                                       // 7
  virtual bool bLoadCached(CImageDataProvider* provider, const char16_t* name, uintptr_t ignored,
                           CXError* error) noexcept = 0;                                             // 8
  virtual bool bLoadFromStream(IXStream* stream, int32_t type, CXError* error) noexcept = 0;          // 9
  virtual bool bLoadFromNamedSource(ITextSourceOwner* source, const char16_t* name, const char16_t* second,
                                    CXError* error) noexcept = 0;                                    // 10
  virtual bool bLoadFromItemProvider(CImageItemProvider* provider, const char16_t* name, CXError* error) noexcept = 0;  // 11
  virtual bool bLoadFromItemProviderCached(CImageItemProvider* provider, const char16_t* name,
                                           CXError* error) noexcept = 0;                             // 12
  virtual bool bLoadFromImageValue(void* value, CXError* error) noexcept = 0;                        // 13
  virtual bool bLoadFromResource(void* module, const char16_t* name, const char16_t* type,
                                 CXError* error) noexcept = 0;                                       // 14
  virtual int32_t nCellWidth() noexcept = 0;                                                          // 15
  virtual int32_t nCellHeight() noexcept = 0;                                                         // 16
  virtual int32_t nSettingsValue() noexcept = 0;                                                      // 17
  virtual CImageInterface* GetImage() noexcept = 0;                                                   // 18
  virtual bool bIsTransparent() noexcept = 0;                                                         // 19
  virtual bool bSecondTest() noexcept = 0;                                                            // 20
  virtual int32_t nImageCount() noexcept = 0;                                                         // 21
  virtual int32_t nSelectedImage() noexcept = 0;                                                      // 22
  virtual bool bSelectImage(int32_t index) noexcept = 0;                                              // 23
  virtual int32_t nColourTableValue() noexcept = 0;                                                   // 24
  virtual const char16_t* GetDescription() noexcept = 0;                                              // 25
  virtual int32_t nPictureQueryA() noexcept = 0;                                                      // 26
  virtual int32_t nPictureQueryB() noexcept = 0;                                                      // 27
  virtual int32_t nBitsPerPixel() noexcept = 0;                                                       // 28
  virtual IPicture* ConvertForIcon(CDrawingSurface* surface, const PictureSize* size, int32_t depth) noexcept = 0;  // 29
  virtual IPictureLock* LockPixels(const int32_t* access, int32_t count) noexcept = 0;                // 30
  virtual IPicture* GetCellRect(CImageSettings* settings, PictureRect* out, const PictureRect* part) noexcept = 0;  // 31
  virtual int32_t nFormatClass(int32_t a, int32_t b) noexcept = 0;                                    // 32
  virtual bool bSaveToBuffer(void* buffer, const void* options, CXError* error) noexcept = 0;         // 33
  virtual bool bLoadFromMemory(const PictureMemory* memory, uintptr_t ignored, CXError* error) noexcept = 0;  // 34
  virtual const char16_t* GetFormatName() noexcept = 0;                                               // 35
  virtual bool bLoadFromResourceIdDefault(void* module, uint32_t identifier, const char16_t* type,
                                          CXError* error) noexcept = 0;                              // 36
  virtual uintptr_t Zero37() noexcept { return 0; }                                                   // 37
  virtual uintptr_t Zero38() noexcept { return 0; }                                                   // 38
  virtual bool bLoadFromResourceId(uintptr_t ignored, void* module, uint32_t identifier, const char16_t* type,
                                   CXError* error) noexcept = 0;                                     // 39
  virtual uintptr_t Zero40() noexcept { return 0; }                                                   // 40
  virtual int32_t nPictureQueryC(int32_t a, int32_t b) noexcept = 0;                                  // 41
  virtual int32_t nPictureQueryD(int32_t a, int32_t b, int32_t c, int32_t d) noexcept = 0;            // 42
  virtual int32_t* GetInfoNumbers(int32_t* count, int32_t a) noexcept = 0;                            // 43
  virtual IPicture* FreeNumbers(int32_t a, int32_t* numbers) noexcept = 0;                            // 44
  virtual IPicture* ConvertForIconAuto(int32_t a, int32_t b) noexcept = 0;                            // 45
  virtual IPicture* ConvertForIconAuto2(int32_t a, int32_t b) noexcept = 0;                           // 46
  virtual void GetPlacement(PictureRect* out, CImageSettings* settings, const PictureRect* box,
                            const PictureRect* picture, const PictureSize* size) noexcept = 0;       // 47
  virtual uintptr_t Zero48() noexcept { return 0; }                                                   // 48
  virtual uintptr_t Zero49() noexcept { return 0; }                                                   // 49
  virtual bool bGetPhysicalSize(PictureSize* out) noexcept = 0;                                       // 50
  virtual uintptr_t Zero51() noexcept { return 0; }                                                   // 51
  virtual bool bLoadFromListProviderB(CImageListProvider* provider, const char16_t* name, int32_t flag,
                                      CXError* error) noexcept = 0;                                  // 52
  virtual int32_t nGetReduction() noexcept = 0;                                                       // 53
  virtual bool bLoadFromListProvider(CImageListProvider* provider, const char16_t* name, int32_t mode,
                                     CXError* error) noexcept = 0;                                   // 54
  virtual void DestroyAndFree() noexcept = 0;                                                         // 55
  virtual IPicture* DrawWithSettings(CDrawingSurface* surface, CImageSettings* settings, const PictureRect* destination,
                                     const PictureRect* source, const PictureRect* clip) noexcept = 0;  // 56
  virtual IPicture* DrawAt(CDrawingSurface* surface, const PictureRect* destination, int32_t flag) noexcept = 0;  // 57
  virtual uintptr_t Zero58() noexcept { return 0; }                                                   // 58
  virtual uintptr_t Zero59() noexcept { return 0; }                                                   // 59
  virtual bool AdoptImage(CImageInterface* image, CXError* error) noexcept = 0;                       // 60
  virtual bool GetBitmapLayout(void** pixels, uintptr_t ignored, int32_t* rowSize) noexcept = 0;      // 61
  virtual bool bQuery() noexcept = 0;                                                                 // 62
  virtual void ResetDestination() noexcept = 0;                                                       // 63
  virtual bool bSaveToStreamPlain(IXStream* stream, const void* options, CXError* error) noexcept = 0;  // 64
  virtual bool bSaveWithExtra(IXStream* stream, const void* options, CXError* error) noexcept = 0;    // 65
  virtual bool bSaveMultiPage(IXStream* stream, const void* options, CXError* error) noexcept = 0;    // 66

 protected:
  ~IPicture() = default;
};

// The lock interface of a picture's pixels (CPictureLock).
class IPictureLock {
 public:
  virtual int32_t AddRef() noexcept = 0;                                                // 0
  virtual int32_t Release() noexcept = 0;                                               // 1
  virtual int32_t DrawPoint(PicturePoint point) noexcept = 0;                           // 2
  virtual uintptr_t Zero3() noexcept { return 0; }                                      // 3
  virtual bool bLock() noexcept = 0;                                                    // 4
  virtual bool Unlock() noexcept = 0;                                                   // 5
  virtual bool bGetLockedPixel(PicturePoint point, uint8_t* out) noexcept = 0;          // 6
  virtual bool bSetLockedPixel(PicturePoint point, const uint8_t* in) noexcept = 0;     // 7
  virtual uintptr_t Zero8() noexcept { return 0; }                                      // 8
  virtual uintptr_t Zero9() noexcept { return 0; }                                      // 9
  virtual int32_t FitSize(PictureSize* size, int32_t mode, int32_t a, int32_t b) noexcept = 0;  // 10
  // 11-15: the picture operations of a destination's own lock; a lock
  // without them answers 0 (no change, no picture).
  virtual int32_t Adjust(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) noexcept { return 0; }  // 11
  virtual int32_t Flip(int32_t /*direction*/) noexcept { return 0; }                        // 12: 1 or 2
  virtual int32_t AdjustOnce() noexcept { return 0; }                                       // 13
  // 14: a new picture of the size (one reference), or null.
  virtual IPicture* Resize(int32_t /*width*/, int32_t /*height*/, int32_t /*a*/, int32_t /*b*/) noexcept {
    return nullptr;
  }
  // 15: turns the picture by the angle (degrees) around the centre,
  // uncovered pixels in the fill colour.
  virtual int32_t Rotate(double /*angle*/, uint32_t /*fill*/, int32_t /*a*/, int32_t /*b*/, int32_t /*centreX*/,
                         int32_t /*centreY*/, int32_t /*c*/) noexcept {
    return 0;
  }

 protected:
  ~IPictureLock() = default;
};
