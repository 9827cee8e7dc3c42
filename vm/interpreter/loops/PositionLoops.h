#pragma once
// FOR EACH over the positions of a text inside another. The loop's operands
// lie on the stack: the text walked three slots below the top, the text
// looked for two below, and on top the option value (when it holds a
// value: an integer whose bit 0 walks from the end). Each element is the
// 1-based position, in characters, of one place where the text looked for
// starts; the places do not overlap (the next is looked for after the end
// of the one before). An empty text looked for is found nowhere.
#include "vm/interpreter/loops/ForEachIterator.h"

// Pops the three slots; null with the error in m_clError when the slots
// are missing or an operand has no text.
IIterator* pNewPositionIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;
