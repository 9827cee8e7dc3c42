#pragma once
// A test double of an interface of the object system, which this platform
// does not have: it counts its references and answers two methods after
// the three every interface begins with (3: base + n, 4: a + 2 * b).
#include <cstdint>

#include "vm/variables/signals/VmComObject.h"

namespace comdoubles {

inline constexpr int32_t kNoInterface = int32_t(0x80004002);

struct CFakeInterface;

struct SFakeTable {
  SComInterfaceTable common;
  int32_t (*pfnAdd)(SComInterface* pSelf, int32_t n);
  int32_t (*pfnWeighted)(SComInterface* pSelf, int32_t a, int32_t b);
};

struct CFakeInterface : SComInterface {
  CFakeInterface();
  int32_t nRefs = 0;      // references held by others than the object system
  int32_t nReleases = 0;  // decrements seen, to catch one too many
  bool bRevived = false;  // counted again after its last release: a fault
  int32_t nBase = 100;
};

inline CFakeInterface* pFake(SComInterface* p) { return static_cast<CFakeInterface*>(p); }

inline const SFakeTable kFakeTable{
    {[](SComInterface*, const KGuid*, void** ppOut) {
       *ppOut = nullptr;
       return kNoInterface;
     },
     [](SComInterface* p) {
       CFakeInterface* fake = pFake(p);
       if (fake->nRefs == 0 && fake->nReleases > 0) fake->bRevived = true;
       return uint32_t(++fake->nRefs);
     },
     [](SComInterface* p) {
       ++pFake(p)->nReleases;
       return uint32_t(--pFake(p)->nRefs);
     }},
    [](SComInterface* p, int32_t n) { return pFake(p)->nBase + n; },
    [](SComInterface*, int32_t a, int32_t b) { return a + 2 * b; },
};

inline CFakeInterface::CFakeInterface() { pTable = &kFakeTable.common; }

}  // namespace comdoubles
