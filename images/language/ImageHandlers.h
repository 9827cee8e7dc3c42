#pragma once
// The handlers of the image component's language functions. The image
// operations on a destination are the drawing component's: their handlers
// send the call on to its element. The others give their empty answers:
// the document reader they would ask is not part of this system.
#include <cstdint>

class CComponentBase;

// The drawing component's element that an image function stands for.
template <uint32_t DrawingElement>
void ForwardToDrawingHandler(void* call, CComponentBase* library, void** arguments);

void EmptyValueHandler(void* call, CComponentBase* library, void** arguments);    // an empty value
void EmptyTextHandler(void* call, CComponentBase* library, void** arguments);     // an empty text
void NothingHandler(void* call, CComponentBase* library, void** arguments);       // no result
void ZeroHandler(void* call, CComponentBase* library, void** arguments);          // the integer 0
void FalseHandler(void* call, CComponentBase* library, void** arguments);         // false
