#pragma once
// Exchange of the contents of two class instances (the swap of two object
// references of one class).
class CExecContext;
class CInstance;
class CXError;

// Exchanges the members of two instances of one class under a lock of
// both, through a copy of the first; the same instance twice changes
// nothing. False with the error set (2401 for a null instance, 2402 for a
// destroyed one, or the error of a failed copy).
bool bSwapInstances(CExecContext* pContext, CInstance* pFirst, CInstance* pSecond, CXError* pError) noexcept;
