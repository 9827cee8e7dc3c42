#include "communication/component/tables/ComInfo.h"

#include "communication/component/object/ComVariables.h"
#include "communication/component/tables/ComNames.h"
#include "communication/component/tables/ElementTables.h"
#include "communication/component/tables/FunctionRows.h"
#include "communication/component/tables/FunctionTable.h"
#include "communication/component/tables/TypeRecords.h"

namespace com {

namespace {

// Query 13's word: 0 after load.
uintptr_t gQuery13Word = 0;

enum InfoQuery : uint32_t {
  kQueryProtocol = 0,
  kQueryComponent = 1,
  kQueryNumber2 = 2,
  kQueryNumber3 = 3,
  kQueryInformation = 4,
  kQueryWord13 = 13,
  kQueryConstants = 23,
  kQueryConstantCount = 24,
  kQueryVariables = 25,
  kQueryVariableCount = 26,
  kQueryTypeRecords = 29,
  kQueryTypeRecordCount = 30,
  kQueryDescriptors = 31,
  kQueryDescriptorCount = 32,
  kQueryFunctions = 33,
  kQueryFunctionCount = 34,
  kQueryInformationEntry = 39,
  kQueryNames = 40,
  kQueryNamesSize = 41,
};

template <class T>
uintptr_t Address(const T* p) noexcept {
  return reinterpret_cast<uintptr_t>(p);
}

}  // namespace

uintptr_t nComInfo(uint32_t query, uint32_t index) noexcept {
  switch (query) {
    case kQueryProtocol: return kComProtocol;
    case kQueryComponent: return 10;
    case kQueryNumber2: return kComNumber2;
    case kQueryNumber3: return kComNumber3;
    case kQueryInformation: return nInformationEntry(index + 3);
    case kQueryWord13: return gQuery13Word;
    case kQueryConstants: return Address(ConstantTable());
    case kQueryConstantCount: return ConstantTable() ? kConstantCount : 0;
    case kQueryVariables: return Address(VariableTable());
    case kQueryVariableCount: return VariableTable() ? kVariableCount : 0;
    case kQueryTypeRecords: return InformationList() ? Address(InformationList() + 6) : 0;
    case kQueryTypeRecordCount: return kTypeRecordCount;
    case kQueryDescriptors: return Address(TypeDescriptors());
    case kQueryDescriptorCount: return kTypeDescriptorCount;
    case kQueryFunctions: return Address(FunctionTable());
    case kQueryFunctionCount: return FunctionTable() ? kFunctionCount : 0;
    case kQueryInformationEntry: return nInformationEntry(index);
    case kQueryNames: return ComNamesBlock().empty() ? 0 : Address(ComNamesBlock().data());
    case kQueryNamesSize: return ComNamesBlock().size();
    default: return 0;
  }
}

}  // namespace com
