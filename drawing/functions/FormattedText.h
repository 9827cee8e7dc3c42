#pragma once
// Formatted text: the outside parser component (gate "ParseurFactory",
// class 2 of component 5) parses the text, lays it out in a rectangle of
// the current destination and draws it through a renderer over the
// destination's surface. Without the component, or when the text does not
// parse, nothing is drawn and nothing is reported.
#include <cstdint>

class CDrawingLibrary;
class CDrawingSurface;

// A renderer of the parser component over one surface.
class IFormattedTextRenderer {
 public:
  virtual int32_t Release() noexcept = 0;

 protected:
  ~IFormattedTextRenderer() = default;
};

// A parsed text: laid out up to a right and bottom edge, then drawn.
class IParsedText {
 public:
  virtual int32_t Release() noexcept = 0;
  virtual void Layout(IFormattedTextRenderer* renderer, int32_t right, int32_t bottom) noexcept = 0;
  virtual void Draw(IFormattedTextRenderer* renderer, int32_t x, int32_t y) noexcept = 0;

 protected:
  ~IParsedText() = default;
};

// The parser component's gate.
class IFormattedTextGate {
 public:
  virtual int32_t nVersion() noexcept = 0;  // renderers from version 3 on
  virtual int32_t Release() noexcept = 0;
  // The parsed text (null: it does not parse).
  virtual IParsedText* pParse(const char* text, int32_t start, int32_t length) noexcept = 0;
  virtual IFormattedTextRenderer* pRenderer(CDrawingSurface* surface) noexcept = 0;

 protected:
  ~IFormattedTextGate() = default;
};

inline constexpr uint32_t kParserGateClass = 2;
inline constexpr uint32_t kParserComponent = 5;
inline constexpr char16_t kParserGateName[] = u"ParseurFactory";

// The text at (x, y) in a box of width × height; a negative width or
// height reaches the destination's right or bottom edge.
void DrawFormattedTextFunction(CDrawingLibrary& library, int32_t x, int32_t y, const char16_t* text, int32_t width,
                               int32_t height) noexcept;
