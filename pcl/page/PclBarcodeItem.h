#pragma once
// A barcode on the page: on the item's top row the barcode component paints
// the element's description into the item's bitmap (through its gate
// "CodeBarre"); each page row then copies its bitmap row.
#include "barcodes/object/BarcodeDescription.h"
#include "pcl/page/PclImageItem.h"

class CPclBarcodeItem final : public CPclImageItem {
 public:
  // Keeps a copy of the description.
  CPclBarcodeItem(CXError* error, const CBarcodeDescription& description, const DotRect& box,
                  uint32_t rowWidth) noexcept;
  uint32_t nKind() const noexcept override { return kItemBarcode; }

 private:
  bool bDraw(int32_t row, const uint8_t* pageColour, uint32_t stride) noexcept override;

  CBarcodeDescription m_description;
};
