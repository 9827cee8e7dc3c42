#pragma once
// The routines of the CodeBarres type record: its constructor, its copy,
// and the getters and setters of its six properties (57 to 62). A getter
// hands its value to the access record; a routine given no object does
// nothing and answers false.
#include <cstdint>
#include <span>

#include "barcodes/language/BarcodeTypeRecord.h"

namespace barcodes {

struct BarcodePropertyRow {
  uint32_t number;
  uint32_t typeCode;
  bool hidden;
  BarcodeGetter getter;
  BarcodeSetter setter;
};

std::span<const BarcodePropertyRow> BarcodeValueProperties() noexcept;

// A new empty value with one reference; null when memory runs out.
void* pConstructBarcodeValue();
// Copies every field of another value.
bool bCopyBarcodeValue(void* target, const void* source, SAccessRecord* access, CXError* error);

}  // namespace barcodes
