#pragma once
#include <cstdint>

// The value operations that the typed value calls live in the virtual
// machine; each library's copy is bound to them by name when it is attached
// (the virtual machine binds its own copy). Until then the operations that
// need them answer 105. The function types are those of the exports
// nConversionDepassementExt, FinConversion and nDivisionEx.
using PFN_nConversion = int32_t (*)(const void* pSource, uint32_t nSourceType, void* pDestination,
                                    uint32_t nDestinationType, uint32_t nFlags, const uint32_t* pCodePage);
using PFN_FinConversion = void (*)(void* pDestination, uint32_t nDestinationType);
using PFN_nDivision = int32_t (*)(const void* pLeft, uint32_t nLeftType, const void* pRight, uint32_t nRightType,
                                  void* pResult, uint16_t* pResultType, uint32_t nFlags, uint32_t* pReport);

struct SValueOperationLink {
  PFN_nConversion pConversion = nullptr;
  PFN_FinConversion pFinConversion = nullptr;
  PFN_nDivision pDivision = nullptr;
};

void BindValueOperations(const SValueOperationLink& link) noexcept;
const SValueOperationLink& BoundValueOperations() noexcept;
