#pragma once
// Reaches the drawing component for a painting: the gate "MainPnt"
// (interface 47 of component 61) asked of the virtual machine's component
// manager, in the operation order every caller shares.
#include <string>

#include "common/component/DrawingInterfaces.h"

// The gate, or null with the reason's text. The caller destroys it.
IDrawingObjectFactory* pRequestDrawingGate(std::u16string* reason) noexcept;
