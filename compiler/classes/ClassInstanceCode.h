#pragma once
// The code that reaches a class instance a local holds: the instance
// becomes the current object, whose member is reached, or whose method is
// called, by its name.
#include <cstdint>

class CCodeGenerator;
struct CInstrRecord;

// Writes the local's step and the member or method step after it when the
// local holds a class instance (37, or its reference form); false, nothing
// written, otherwise. value: whether the call's result is read.
bool bEmitClassInstanceStep(CCodeGenerator& generator, const CInstrRecord& local, uint16_t slot, uint16_t type,
                            const CInstrRecord& next, bool value) noexcept;
