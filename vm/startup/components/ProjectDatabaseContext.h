#pragma once
// The database context the machine holds for the project: made through the
// component manager (class 72 of component 7) when first asked for, shared
// by every execution context, given back when the components unload. The
// execution contexts see it as their database context; the language
// functions of the engine reach the engine's own context through it.
#include <cstdint>

class CXError;
struct IDatabaseContextFace;

// Installs the machine's provider of database contexts (library start).
void InstallProjectDatabaseContext() noexcept;

// The engine's context of the project, made when needed; null when the
// engine cannot make one (the reason in *pError when given).
IDatabaseContextFace* pProjectDatabaseContext(CXError* pError) noexcept;

// Ties a context the host made to the machine: the engine's library object
// becomes its link (the context's SetVMLink). False when the engine is not
// loaded or has no library object (the reason in *pError).
bool bLinkHostDatabaseContext(IDatabaseContextFace* pContext, CXError* pError) noexcept;
