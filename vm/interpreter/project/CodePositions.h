#pragma once
// The database context of an execution context, made on first use.
class CExecContext;
class CXError;
class IDatabaseContext;

// The context's database context; when it has none yet the installed
// maker of database contexts makes it and the context keeps it. Null when
// none can be made (nothing is reported).
IDatabaseContext* pGetDatabaseContext(CExecContext* pContext, CXError* pError) noexcept;
