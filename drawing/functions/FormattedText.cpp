/*
 * Draws a text through the parser component: the gate is created, parses the text in the system
 * code page, and only then is a DrawCall opened, so a text that does not parse never reaches the
 * destination. Layout and drawing share one renderer made over the call's surface. Parsed text,
 * renderer and gate are each released by the function that obtained them.
 */
#include "drawing/functions/FormattedText.h"

#include <cstdlib>

#include "common/component/ComponentManager.h"
#include "common/component/DrawingInterfaces.h"
#include "common/text/CodePages.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/DrawCall.h"

namespace {

constexpr int32_t kFirstRendererVersion = 3;

void LayOutAndDraw(const DrawCall& call, IFormattedTextGate& gate, IParsedText& parsed, int32_t x, int32_t y,
                   int32_t width, int32_t height) noexcept {
  IFormattedTextRenderer* renderer = gate.pRenderer(&call.Surface());
  if (!renderer) return;
  IDrawingDestination& destination = call.Destination();
  if (width < 0) width = destination.nWidth() - x;
  if (height < 0) height = destination.nHeight() - y;
  // Layout takes edges, not a size, so x and y are added back: at x = 30 on a destination 200
  // wide, width -1 becomes 170 and the right edge 200.
  parsed.Layout(renderer, int32_t(int64_t(x) + width), int32_t(int64_t(y) + height));
  parsed.Draw(renderer, x, y);
  call.RefreshAll();
  renderer->Release();
}

}  // namespace

void DrawFormattedTextFunction(CDrawingLibrary& library, int32_t x, int32_t y, const char16_t* text, int32_t width,
                               int32_t height) noexcept {
  auto* manager = static_cast<IComponentManager*>(library.manager());
  if (!manager || !text) return;
  auto* gate = static_cast<IFormattedTextGate*>(
      manager->pclCreateObject(kParserGateClass, kParserComponent, kParserGateName, library.pGetError()));
  if (!gate) return;
  char* bytes = nullptr;
  int32_t length = 0;
  IParsedText* parsed = nullptr;
  if (bWideToNewAnsi(text, 0, &bytes, &length, kCodePageSystem)) parsed = gate->pParse(bytes, 0, -1);
  // std::free accepts null, so a failed conversion needs no path of its own.
  std::free(bytes);
  if (parsed) {
    const DrawCall call(library);
    if (call.bReady() && gate->nVersion() >= kFirstRendererVersion)
      LayOutAndDraw(call, *gate, *parsed, x, y, width, height);
    parsed->Release();
  }
  gate->Release();
}
