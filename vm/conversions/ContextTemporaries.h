#pragma once
// The strings a context keeps alive for the native call it prepares: text
// parameters of the copying string form get a private copy here, which the
// called function may write into, until the context releases its
// temporaries (after the call, or when it ends).
#include <cstdint>

class CExecContext;
class CRefString;

// Keeps one reference to the text among the context's temporaries; false
// when no memory is left.
bool bKeepTemporary(CExecContext* pContext, const CRefString& text) noexcept;
// Drops every temporary of the context.
void ReleaseContextTemporaries(CExecContext* pContext) noexcept;
uint32_t nContextTemporaryCount(CExecContext* pContext) noexcept;
