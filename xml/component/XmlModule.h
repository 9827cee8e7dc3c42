#pragma once
// This component's identity for its error objects, and how its errors are
// recorded: each with the component's message parameter after its number.
#include <cstdint>

struct ModuleInfo;
class CXError;

const ModuleInfo* XmlModuleInfo() noexcept;

// Records error `id` on the error object (none: nothing), with an optional
// text insert.
void RecordXmlError(CXError* error, uint32_t id, const char16_t* insert = nullptr) noexcept;
