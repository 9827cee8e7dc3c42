#pragma once
// The key that code names as pending: kept by the context until its key
// handling runs.
struct CStackEntry;
class CExecContext;

// The slot's value, as UTF-16 text, becomes the context's pending key.
// False with error 1053 in the context's error when the slot holds no
// text; the slot is left as it is.
bool bSetPendingKey(CExecContext* pContext, const CStackEntry& key) noexcept;
