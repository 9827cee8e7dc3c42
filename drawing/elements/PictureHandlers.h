#pragma once
// The handlers of the picture operations on a destination (adjustments,
// flips, resize, rotation): the destination first, then the operation's
// values; the answer is the call's boolean result. `Count` is the
// syntax's parameter count.
#include <cstdint>

class CComponentBase;

// (destination, a, b, c [, target]).
template <uint32_t Count>
void AdjustImageHandler(void* call, CComponentBase* library, void** arguments);
// (destination, value [, target]) as the value at `Place` (0 to 2) of the three.
template <uint32_t Place, uint32_t Count>
void AdjustValueHandler(void* call, CComponentBase* library, void** arguments);
// (destination): flip 1 or 2, and the single adjustment.
template <int32_t Direction>
void FlipImageHandler(void* call, CComponentBase* library, void** arguments);
void AdjustOnceHandler(void* call, CComponentBase* library, void** arguments);
// (destination, width, height [, mode]).
template <uint32_t Count>
void ResizeImageHandler(void* call, CComponentBase* library, void** arguments);
// (destination, angle [, option]) or (destination, angle, x, y [, option]).
template <bool WithCentre>
void RotateImageHandler(void* call, CComponentBase* library, void** arguments);
