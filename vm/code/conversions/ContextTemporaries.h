#pragma once
// The strings and objects a context keeps alive for the native call it
// prepares: text parameters of the copying string form get a private copy
// here, which the called function may write into, texts passed as value
// objects the object made for them, arrays the face made for them, and
// values handed over as typed values their copy, until the context
// releases its temporaries (after the call, or when it ends).
#include <cstdint>
#include <memory>

class CExecContext;
class CRefString;
class CTypedValue;

// Keeps one reference to the text among the context's temporaries; false
// when no memory is left.
bool bKeepTemporary(CExecContext* pContext, const CRefString& text) noexcept;
// Takes over one reference to an object handle (given back through the
// element services); false when no memory is left (the reference stays
// with the caller).
bool bKeepTemporaryObject(CExecContext* pContext, void* pObject) noexcept;
// Keeps an object of the machine's own made for the call (an array's face)
// until the temporaries go; false when no memory is left.
bool bKeepTemporaryOwned(CExecContext* pContext, std::shared_ptr<void> pOwned) noexcept;
// A new empty typed value kept among the context's temporaries; null when
// no memory is left.
CTypedValue* pNewTemporaryValue(CExecContext* pContext) noexcept;
// Drops every temporary of the context.
void ReleaseContextTemporaries(CExecContext* pContext) noexcept;
uint32_t nContextTemporaryCount(CExecContext* pContext) noexcept;
