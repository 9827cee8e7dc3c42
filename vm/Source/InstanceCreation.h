#pragma once
// Creation and copying of class instances for the interpreter and the
// collections: a new instance of a class with its members initialised, a
// clone of an instance, and the copy of one instance's contents into
// another.
class CClassDescription;
class CExecContext;
class CInstance;
class CXError;

// A new instance of the class (one reference), its members initialised and
// named after the class; null with the error set (no class: 1081).
CInstance* pNewDefaultInstance(CExecContext* pContext, CClassDescription* pClass, CXError* pError) noexcept;
// A new instance of the instance's class holding a copy of its members;
// null with the error set (2401 null, 2402 destroyed, or the error of the
// creation or of the copy, the new instance then released).
CInstance* pCloneInstance(CExecContext* pContext, CInstance* pInstance, CXError* pError) noexcept;
// Copies the source's members into the destination under a lock of both;
// the same instance twice copies nothing. False with the error set when
// the source is not usable or the classes do not agree (2406).
bool bCopyInstance(CExecContext* pContext, CInstance* pDestination, CInstance* pSource, CXError* pError) noexcept;
