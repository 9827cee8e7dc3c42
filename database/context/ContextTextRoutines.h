#pragma once
// Small text routines the context's operations share.
#include <cstddef>
#include <string>

class CEngineCore;

// Field n (from 0) of a text whose fields are separated by tabs into
// *field; false, *field left as it was, when the text has fewer fields.
bool nGetField(const std::u16string& text, size_t n, std::u16string* field);

// The logical name of the core's current data source, read under the
// core's lock; empty when there is none.
std::u16string pszGetCoreCurrentName(CEngineCore& core);
