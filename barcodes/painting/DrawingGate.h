#pragma once
// Reaches the drawing component for a painting: the gate "MainPnt"
// (interface 47 of component 61) asked of the virtual machine's component
// manager.
#include <string>

#include "barcodes/painting/DrawingSurface.h"

inline constexpr uint32_t kDrawingGateInterface = 47;
inline constexpr uint32_t kDrawingComponent = 61;

// The gate, or null with the reason's text.
CDrawingFactory* pRequestDrawingGate(std::u16string* reason) noexcept;
