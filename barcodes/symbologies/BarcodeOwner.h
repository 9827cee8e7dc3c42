#pragma once
// What a symbology asks of the barcode object that owns it: its settings, and
// where it leaves its errors and its check character.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "barcodes/symbologies/BarcodeCodes.h"

class CBarcodeOwner {
 public:
  virtual int32_t nType() const noexcept = 0;
  virtual double dRatio() const noexcept = 0;
  virtual double dRowHeight() const noexcept = 0;
  virtual int32_t nRowWidth() const noexcept = 0;
  virtual int32_t nErrorCorrectionLevel() const noexcept = 0;
  virtual BarcodeColour nForeColour() const noexcept = 0;
  virtual void GetMatrixDimensions(int32_t* rows, int32_t* columns) const noexcept = 0;
  // Formats message `number` with its inserts (%1, %2 ...) into the last
  // error.
  virtual void SetMessage(uint32_t number, std::initializer_list<std::u16string_view> inserts = {}) noexcept = 0;
  virtual void AppendToLastError(std::u16string_view text) noexcept = 0;
  virtual void AppendCheckText(std::u16string_view text) noexcept = 0;
  virtual void SetCheckValue(int32_t value) noexcept = 0;

 protected:
  ~CBarcodeOwner() = default;
};
