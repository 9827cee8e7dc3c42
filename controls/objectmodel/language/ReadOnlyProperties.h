#pragma once
// Which properties an object refuses to have written: some ids always, some
// depending on the object.
#include <cstdint>

class ILanguageObject;

bool bIsPropertyReadOnly(ILanguageObject* object, uint32_t id) noexcept;
