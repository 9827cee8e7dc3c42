/*
 * Asks the component manager for the drawing factory and, when that fails, turns the cause into a
 * barcode message. The reason is written only on failure, so callers must test the returned
 * pointer, not the text.
 */
#include "barcodes/painting/DrawingGate.h"

#include "barcodes/component/BarcodeMessages.h"
#include "barcodes/symbologies/BarcodeCodes.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"

IDrawingObjectFactory* pRequestDrawingGate(std::u16string* reason) noexcept {
  auto* manager = static_cast<IComponentManager*>(component::Services().manager);
  if (!manager) {
    *reason = FormatBarcodeMessage(kMsgNoDrawing, {u"no component manager"});
    return nullptr;
  }
  CXError error;
  void* gate = manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, &error);
  if (gate) return static_cast<IDrawingObjectFactory*>(gate);
  char16_t* text = nullptr;
  error.BuildFullText(&text, kFullTextAll);
  *reason = FormatBarcodeMessage(kMsgNoDrawing, {text ? std::u16string_view(text) : std::u16string_view()});
  // The message insert is a view into this heap string, so it is freed only after formatting.
  HStrFree(&text);
  return nullptr;
}
