#pragma once
// EXTERNE "Element": the code of another element of the project compiled
// in place. The element is named by a text constant.
class CCodeGenerator;
struct CNod;

void CompileExternalInclusion(CCodeGenerator& generator, const CNod* statement) noexcept;
