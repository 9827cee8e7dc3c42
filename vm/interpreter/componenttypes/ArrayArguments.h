#pragma once
// A language array given to a component's function (signature code 112):
// the handler receives the address of the array's face, through which it
// counts the elements and reads each one as the object it holds. The face
// is made when the arguments are prepared and lives among the context's
// call temporaries.
#include <cstdint>

class CExecContext;
class CStackEntry;
class CXError;

// The face on the array the slot holds (a dynamic array or an array
// object), for a call of the component's function; null with the error
// set when the slot holds no array or no memory is left. The slot must
// stay in place through the call.
void* pArrayArgumentFace(CExecContext* pContext, uint32_t nComponent, const CStackEntry& slot,
                         CXError* pError) noexcept;
