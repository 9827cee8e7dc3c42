#pragma once
// The descriptors callers build for the drawing surface.
#include "common/component/DrawingRecords.h"

// The pen's style once its colour and width are taken into account: none
// for a transparent colour or a width below 1.
int32_t nEffectivePenStyle(const PenDesc& pen) noexcept;
