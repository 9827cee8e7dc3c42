#pragma once
// The font object of the drawing component as every caller sees it: made
// by a surface (CreateFont) or the gate "MainPnt", counted plainly (one
// drawing thread), entries in their order; those answering 0 keep places.
#include <cstdint>

#include "platform/gdi/Records.h"

class ISurface;

// What GetCharInfo tells of one character.
struct CharInfo {
  uint32_t character = 0;
  int32_t available = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class IDrawingFont {
 public:
  virtual int32_t AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual int32_t bSetLogFont(const platform::gdi::LogFont* font) noexcept = 0;
  virtual void GetLogFont(platform::gdi::LogFont* out) noexcept = 0;
  virtual void SetColour(uint32_t colour) noexcept = 0;
  virtual void GetColour(uint32_t* out) noexcept = 0;
  // Measured on the surface's target, or on the screen without a surface.
  virtual int32_t GetTextMetrics(platform::gdi::TextMetric* out, ISurface* surface) noexcept = 0;
  virtual uintptr_t Zero7() noexcept { return 0; }
  virtual const char16_t* GetFaceName() noexcept = 0;
  virtual void SetValue(int32_t value) noexcept = 0;
  virtual uintptr_t Zero10() noexcept { return 0; }
  // Whether the font has the character; with mode 800000 also its size.
  virtual void GetCharInfo(ISurface* surface, uint32_t character, int32_t mode, CharInfo* out) noexcept = 0;
  virtual uintptr_t Zero12() noexcept { return 0; }
  virtual uintptr_t Zero13() noexcept { return 0; }
  virtual uintptr_t Zero14() noexcept { return 0; }
  virtual uintptr_t Zero15() noexcept { return 0; }
  virtual void SetZoom(double zoom) noexcept = 0;
  virtual double dGetZoom() noexcept = 0;  // the zoom when above 0, else dDefaultZoom
  virtual uintptr_t Zero18() noexcept { return 0; }
  virtual void DestroyAndFree() noexcept = 0;
  virtual void BeforeLogFont() noexcept {}
  virtual double dDefaultZoom() noexcept { return 1.0; }

 protected:
  ~IDrawingFont() = default;
};
