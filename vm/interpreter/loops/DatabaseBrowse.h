#pragma once
// What a FOR EACH loop over a data file asks of the database context of an
// execution context: the number of a file, the preparation of a browse with
// bounds or a condition, and the first, next and last steps of the browse.
// The database engine installs the provider of its contexts; until then no
// context can be made and the loops fail with error 1023.
#include <cstdint>

// Codes of the database engine's errors, which its context completes
// before they are read.
constexpr int32_t kFirstDatabaseErrorCode = 70000;
constexpr int32_t kLastDatabaseErrorCode = 79999;

class CExecContext;
class CRefString;
class CTypedValue;
class CXError;
struct IDatabaseContextFace;

// The condition of a prepared browse: a string of code 16 or 19 (code 19
// with no text: no condition) and the at-end flag of the loop instruction.
struct SBrowseCondition {
  const CRefString* pText = nullptr;  // the condition text, or null
  uint32_t nCode = 19;
  uint32_t nReserved = 0;
  int32_t* pAtEnd = nullptr;
};

// Answers of the browse steps.
enum : int { kBrowseFound = 0, kBrowseNoRecord = 1, kBrowseFailed = 2 };  // any other answer: no record

class IDatabaseContext {
 public:
  // The number of a data file; false (error set) when it is unknown.
  virtual bool bFindFileNumber(const char16_t* pszFile, int32_t* pnNumber, CExecContext* pContext,
                               CXError* pError) noexcept = 0;
  // Prepares the browse of the file along a key (null: the context chooses
  // one, its name then in *ppszText) between optional bounds and under the
  // condition. *ppszText is released with ReleaseText in every case.
  virtual bool bPrepareBrowse(const char16_t* pszFile, const char16_t* pszKey, const CTypedValue* pFirst,
                              const CTypedValue* pSecond, const SBrowseCondition* pCondition, char16_t** ppszText,
                              CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual void ReleaseText(char16_t* pszText) noexcept = 0;
  // The first record (direction bit 0 of the loop flags); the context keeps
  // its browse result in *pnResult.
  virtual int nBrowseFirst(uint32_t nDirection, uint32_t* pnResult, const char16_t* pszFile, const char16_t* pszKey,
                           CExecContext* pContext, CXError* pError) noexcept = 0;
  // The first record equal to a value, with the instruction's search option.
  virtual int nBrowseFirstWithValue(uint32_t nDirection, uint32_t nOption, uint32_t* pnResult,
                                    const char16_t* pszFile, const char16_t* pszKey, const CTypedValue* pValue,
                                    CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual int nBrowseNext(uint32_t nDirection, uint32_t* pnResult, CExecContext* pContext,
                          CXError* pError) noexcept = 0;
  // A loop that began with an explicit browse ended normally.
  virtual bool bEndExplicitBrowse(const char16_t* pszFile, const char16_t* pszKey, CExecContext* pContext,
                                  CXError* pError) noexcept = 0;
  // A loop was left by a return or an error: its browse is abandoned.
  virtual void AbandonBrowse(int32_t nFileNumber) noexcept = 0;
  // Frees the loop's browse record (every loop end).
  virtual bool bEndBrowse(int32_t nFileNumber, CExecContext* pContext, CXError* pError) noexcept = 0;
  // A key value built from a list of typed values (code 83).
  virtual bool bBuildKeyValue(const char16_t* pszFile, const char16_t* pszKey, const CTypedValue& list,
                              CTypedValue* pOut, CXError* pError) noexcept = 0;
  // Told of a database-engine error (70000-79999) that the application's
  // error handling took; nothing is answered.
  virtual void DatabaseErrorTaken(int32_t nCode) noexcept { (void)nCode; }
  // Completes the details of one of its errors (70000-79999) before a
  // program reads them.
  virtual void CompleteError(CXError* pError) noexcept { (void)pError; }
  // The engine's own context behind this one, through whose operation
  // table the engine's language functions work; null when there is none.
  virtual IDatabaseContextFace* pEngineContext() noexcept { return nullptr; }
  // Gives back a reference its caller was given (a context that counts no
  // references ignores it).
  virtual void Release() noexcept {}

 protected:
  ~IDatabaseContext() = default;
};

// Finds or makes the database context of an execution context; null when
// it cannot be made (the error then set).
using DatabaseContextProvider = IDatabaseContext* (*)(CExecContext* pContext, CXError* pError) noexcept;
void SetDatabaseContextProvider(DatabaseContextProvider pfnProvider) noexcept;

// The database context of the context: error 1023 (768) when none can be
// made; without an error object nothing is reported.
IDatabaseContext* pEnsureDatabaseContext(CExecContext* pContext, CXError* pError) noexcept;
// Whether the provider has given a database context to any code yet.
bool bDatabaseContextGiven() noexcept;
