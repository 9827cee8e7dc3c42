#pragma once
// The ends of a line shape moved to points of its window: the field grows
// or moves so that each end keeps a margin inside it, and the other end
// stays where it is on the screen.
#include <cstdint>

class CShapeField;

// Which end of the line moves.
enum class LineEnd { kStart, kEnd };

// Whether the shape is a line whose ends can be moved.
bool bHasLineHandles(CShapeField& shape) noexcept;
// Moves that end to the window point (x, y).
void MoveLineEnd(CShapeField& shape, LineEnd end, int32_t x, int32_t y) noexcept;
