#pragma once
// The "KelscriptPNT" object (class id 48): no state and no count; other
// components use it to end drawing on a destination when the destination
// goes away.
#include <cstdint>

#include "common/component/DrawingInterfaces.h"

class CDrawingGate final : public KelscriptPNT {
 public:
  int32_t AddRef() noexcept override { return 1; }
  int32_t Release() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return int32_t(kDrawingComponentNumber); }
  KelscriptPNT* pIdentity3() noexcept override { return this; }
  KelscriptPNT* pIdentity4() noexcept override { return this; }
  KelscriptPNT* pIdentity5() noexcept override { return this; }
  void Destroy() noexcept override { delete this; }
  // The destination's drawing ends (a refresh, the drawing switch 1; the
  // current library object lets it go when it is its current one);
  // nothing while no library object is current.
  void EndDrawingOn(void* destination) noexcept override;

  ~CDrawingGate() = default;
};

// The objects of pQueryProxy other than the library object: 48 a new gate,
// 47 a new "MainPnt" factory; anything else null.
void* pQueryDrawingObject(uint32_t classId) noexcept;
