#pragma once
// FOR EACH over the parts of a text. The loop's operands lie on the stack:
// the text three slots below the top, the separator (one text, or a list of
// texts of type 83) two below, and a slot on top that the loop only takes
// off. Both factories pop the three slots and keep their own copy of the
// text; null with the error in m_clError when the slots are missing.
#include "vm/Source/ForEachIterator.h"

// The parts of the text between separators; without a non-empty separator
// the whole text is the one part. An empty text has no parts.
IIterator* pNewSeparatedTextIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;
// The characters of the text (the bytes of an 8-bit text), one by one.
IIterator* pNewCharacterIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;
