#include "vm/native/calls/NativeInvoke.h"

#include <ffi.h>

#include <cstring>
#include <vector>

namespace {

// The longest row of words a call lays out (the argument area less the word
// of the result's high half).
constexpr uint32_t kMaxWords = 159;

// A structure type of n bytes: libffi needs its element list.
struct SStructureType {
  ffi_type type{};
  std::vector<ffi_type*> elements;

  explicit SStructureType(size_t nBytes) : elements(nBytes + 1, &ffi_type_uint8) {
    elements.back() = nullptr;
    type.type = FFI_TYPE_STRUCT;
    type.elements = elements.data();
  }
};

ffi_type* pResultType(ENativeResult kind) noexcept {
  switch (kind) {
    case ENativeResult::kDoubleWord: return &ffi_type_uint64;
    case ENativeResult::kReal32: return &ffi_type_float;
    case ENativeResult::kReal64: return &ffi_type_double;
    default: return &ffi_type_uint32;
  }
}

}  // namespace

bool bInvokeNative(void* pfn, const uint32_t* pWords, uint32_t nWords, ENativeResult kind, size_t nStructureSize,
                   void* pStructure, SNativeResult* pResult) noexcept {
  if (nWords > kMaxWords || !pfn) return false;
  try {
    ffi_type* argumentTypes[kMaxWords];
    void* argumentValues[kMaxWords];
    uint32_t words[kMaxWords];
    for (uint32_t i = 0; i < nWords; ++i) {
      words[i] = pWords[i];
      argumentTypes[i] = &ffi_type_uint32;
      argumentValues[i] = &words[i];
    }
    const bool bStructure = kind == ENativeResult::kStructure;
    SStructureType structure(bStructure ? nStructureSize : 0);
    ffi_type* pReturn = bStructure ? &structure.type : pResultType(kind);
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, nWords, pReturn, argumentTypes) != FFI_OK) return false;
    // libffi writes at least a full register's width of the result.
    alignas(8) unsigned char result[16] = {};
    std::vector<unsigned char> structureResult;
    void* pOut = result;
    if (bStructure) {
      structureResult.assign(cif.rtype->size < sizeof result ? sizeof result : cif.rtype->size, 0);
      pOut = structureResult.data();
    }
    ffi_call(&cif, FFI_FN(pfn), pOut, argumentValues);
    *pResult = SNativeResult{};
    switch (kind) {
      case ENativeResult::kStructure: std::memcpy(pStructure, pOut, nStructureSize); break;
      case ENativeResult::kReal32: std::memcpy(&pResult->nLow, result, 4); break;
      case ENativeResult::kWord: {
        ffi_arg word;
        std::memcpy(&word, result, sizeof word);
        pResult->nLow = uint32_t(word);
        break;
      }
      default: std::memcpy(pResult, result, 8); break;
    }
    return true;
  } catch (...) {
    return false;
  }
}
