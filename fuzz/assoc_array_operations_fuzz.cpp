// Runs a sequence of associative array operations read from the input
// (adding, removing, sorting, copying, walking with deletions and additions
// during the walk) and checks after each one that the chains, the insertion
// order and the count agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeCursor.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

CAssociativeArray* pNewArray(uint32_t nOptions) {
  auto* pDescription = new CAssociativeArray(CValueType(kTypeInt32, 0), kTypeInt32, nOptions, 0);
  pDescription->AddRef();
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  if (pArray) pArray->bInitialise(nullptr);
  return pArray;
}

CTypedValue Key(uint8_t b) {
  CTypedValue key;
  key.SetInt32(int32_t(b % 64) - 16);
  return key;
}

// The order holds exactly the counted entries, linked both ways, and the
// keys find them all: each distinct key (there are 64) is looked up once,
// and the entries its lookups count add up to the whole array.
void Check(const CAssociativeArray& array) {
  uint32_t n = 0, nFound = 0;
  uint64_t nKeysLookedUp = 0;
  int32_t nPrevious = -1;
  for (int32_t i = array.nFirst(); i >= 0; i = int32_t(array.pEntry(i)->nOrderNext) - 1) {
    SAssocEntry* p = array.pEntry(i);
    if (p->bIsFree() || int32_t(p->nOrderPrev) - 1 != nPrevious || ++n > array.nCount()) std::abort();
    int32_t nKey = 0;
    p->pKey()->nGetInt32(&nKey);
    const uint64_t nKeyBit = uint64_t(1) << ((nKey + 16) & 63);
    if (!(nKeysLookedUp & nKeyBit)) {
      nKeysLookedUp |= nKeyBit;
      int32_t nMatches = 0;
      array.nFindKey(*p->pKey(), -1, &nMatches);
      if (nMatches < 1) std::abort();
      nFound += uint32_t(nMatches);
    }
    nPrevious = i;
  }
  if (n != array.nCount() || nFound != n || nPrevious != array.nLast()) std::abort();
}

// A walk stops after this many steps: enough to grow the array through
// several sizes while it is walked, few enough to keep inputs fast.
constexpr uint32_t kWalkSteps = 300;

void Walk(CAssociativeArray& array, uint8_t b, CExecContext* pContext) {
  CTypedValue filter = Key(b);
  CAssociativeCursor* pCursor = CAssociativeCursor::pCreate(&array, b & 1, nullptr, (b & 2) ? &filter : nullptr,
                                                            nullptr, nullptr);
  if (!pCursor) return;
  uint32_t nSteps = 0;
  for (int r = pCursor->nFirst(pContext, nullptr); r == 0 && nSteps < kWalkSteps; r = pCursor->nNext(pContext, nullptr)) {
    CStackEntry value{};
    if (!pCursor->pCurrent()->bGetPropriete(&value, pContext, nullptr, 0)) std::abort();
    if (++nSteps % 3 == 0) array.bDeleteCurrent(pCursor, pContext, nullptr);
    if (b & 4) {
      CStackEntry added{};
      added.SetInt32(int32_t(nSteps));
      array.bSetPair(Key(uint8_t(b + nSteps)), Key(uint8_t(b + nSteps)), added, pContext, nullptr);
    }
  }
  pCursor->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  BindOwnValueOperations();
  if (nSize < 1) return 0;
  CExecContext context;
  CAssociativeArray* pArray = pNewArray((pData[0] & 1) ? kAssocDuplicateKeys : 0);
  if (!pArray) return 0;
  for (size_t i = 1; i + 1 < nSize; i += 2) {
    const uint8_t op = pData[i], b = pData[i + 1];
    CStackEntry value{};
    value.SetInt32(b);
    switch (op % 7) {
      case 0: case 1: pArray->bSetPair(Key(b), Key(b), value, &context, nullptr); break;
      case 2: pArray->nRemoveKey(Key(b), &context); break;
      case 3: pArray->bSortByValue(b & 1, 0, &context, nullptr); break;
      case 4: pArray->bSortByKey(b & 1, 0, &context); break;
      case 5: Walk(*pArray, b, &context); break;
      default: {
        CAssociativeArray* pCopy = pArray->pClone(-1);
        if (pCopy && pCopy->bInitialise(nullptr) && pCopy->bCopyFrom(*pArray, u"", &context, nullptr)) Check(*pCopy);
        if (pCopy) pCopy->Release();
        if (b == 0) pArray->Clear(&context);
        break;
      }
    }
    Check(*pArray);
  }
  pArray->Release();
  return 0;
}
