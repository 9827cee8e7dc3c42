/*
 * Draws a barcode by asking the component manager for a barcode object, handing it the description
 * and letting it paint into the bitmap that the base class has already made. The object lives for
 * one drawing only. A failure is noted in the item's error object, and the false result then fails
 * the row.
 */
#include "pcl/page/PclBarcodeItem.h"

#include "barcodes/object/BarcodeInterface.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "pcl/component/PclMessages.h"

namespace {

constexpr uint32_t kBarcodeGateClass = 1;
constexpr uint32_t kBarcodeComponentNumber = 40;
constexpr char16_t kBarcodeGateName[] = u"CodeBarre";

}  // namespace

CPclBarcodeItem::CPclBarcodeItem(CXError* error, const CBarcodeDescription& description, const DotRect& box,
                                 uint32_t rowWidth) noexcept
    : CPclImageItem(error, kLayerPicture, box, rowWidth), m_description(description) {}

// The barcode fills its whole rectangle, its background included.
bool CPclBarcodeItem::bDraw(int32_t, const uint8_t*, uint32_t) noexcept {
  auto* manager = static_cast<IComponentManager*>(component::Services().manager);
  if (!manager) {
    m_error->SetError(PclModuleInfo(), kErrorNoBarcodeGate);
    return false;
  }
  // A refused request leaves its reason in the item's error object.
  auto* barcode = static_cast<IBarcode*>(
      manager->pclCreateObject(kBarcodeGateClass, kBarcodeComponentNumber, kBarcodeGateName, m_error));
  if (!barcode) return false;
  // The component paints in the bitmap's own coordinates, so the rectangle starts at 0, 0 and not
  // at the item's place on the page.
  m_description.SetRect(0, 0, m_width, m_height);
  const bool painted = barcode->InitFromDescription(&m_description) == 0 && barcode->Paint(reinterpret_cast<void*>(uintptr_t(m_dc)), 0.0f) == 0;
  if (!painted) {
    m_error->SetError(PclModuleInfo(), kErrorBarcodeFailed);
    // The reason is read before Release, as the object may own its text.
    if (const char16_t* reason = barcode->GetLastErrorMessage(); reason && *reason) m_error->AddText(reason);
  }
  barcode->Release();
  return painted;
}
