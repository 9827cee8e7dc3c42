#pragma once
// Where the binary, JSON and XML readers put a simple value they read: a
// variant takes the value as it is, a text object a new text object
// holding its text, the fixed-size forms (fixed and padded 8-bit texts,
// fixed wide texts and buffers, characters, packed numerics) go through the
// stores of the assignment, and every other code through the conversion of
// stored data. So a member reads back as an assignment would fill it.
#include <cstdint>

class CExecContext;
class CTypedValue;
class CValueType;
class CXError;

// False with the error set when the value does not convert to the type; a
// text cut to its room is stored (warning 1172 when the context reports
// warnings).
bool bStoreReadValue(const CTypedValue& value, uint8_t* pStorage, const CValueType& type, CExecContext* pContext,
                     CXError* pError) noexcept;
