#include <cstddef>
#include <cstdint>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/Variable.h"

// Loads the input as a saved variable value into variables of several codes
// (an associative array among them, saved in the binary serialization
// form): malformed input must give an answer of 0, 2 or 3, never a read past
// the data. What was loaded is saved again and loaded back.
namespace {

const uint16_t kCodes[] = {kTypeBoolean, kTypeInt32,    kTypeInt64,   kTypeReal64,   kTypeCurrency,
                           kTypeNumeric, kTypeString,   kTypeAnsiString, kTypeBuffer, kTypeDateText,
                           kTypeDateTime, kTypeDuration, kTypeVariant};

// An associative array of integers under text keys, kept for the whole run
// (its description also in an aligned word, where the leak check sees it:
// the packed value type holds it unaligned).
struct SKeptType {
  CValueType type;
  IValueTypeDescription* pDescription = nullptr;
};

const CValueType& AssociativeType() {
  static const SKeptType kept = [] {
    auto* pDeclared = new CAssociativeArray(CValueType(kTypeInt32, 0), kTypeString, 0, 0);
    pDeclared->AddRef();
    SKeptType made;
    bMakeAssociativeType(pDeclared, &made.type);
    made.pDescription = made.type.pDescription();
    pDeclared->Release();
    return made;
  }();
  return kept.type;
}

int nLoadInto(const CValueType& type, const CRefString& saved, CRefString* pResaved) {
  alignas(8) uint8_t storage[64] = {};
  CVariable* pVariable = pAllocVariable(type, storage, nullptr, 0);
  if (!pVariable) return 0;
  CXError error;
  int32_t nKind = 0;
  int nAnswer = 0;
  if (pVariable->bInitVariable(0, nullptr, &error) == 1) {
    nAnswer = pVariable->nLoadValue(saved, 0, nullptr, &error, &nKind);
    if (nAnswer == 1 && pResaved) pVariable->bSaveValue(pResaved, 0, nullptr, &error, &nKind);
    pVariable->FreeVariableStorage();
  }
  pVariable->Release();
  return nAnswer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool bBound = (BindDecimalFactoryToValues(), BindOwnValueOperations(), true);
  (void)bBound;
  CRefString saved;
  if (saved.nAssignBytes(data, int32_t(size)) != 0) return 0;
  const auto load = [&](const CValueType& type) {
    CRefString resaved;
    if (nLoadInto(type, saved, &resaved) == 1 && resaved.nByteLength() != 0 && nLoadInto(type, resaved, nullptr) != 1)
      __builtin_trap();  // a value this runtime saved must load back
  };
  for (uint16_t nCode : kCodes) load(CValueType(nCode, 0));
  load(AssociativeType());
  return 0;
}
