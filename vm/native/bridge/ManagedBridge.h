#pragma once
// IManagedBridge: the one object per process through which the machine
// reaches managed objects (their static and instance members, methods,
// references, comparisons and flag operators). A managed host program that
// started the machine through RunDotNet answers it through its callbacks;
// otherwise the managed gate component is asked for, which this platform
// does not deliver, so every managed operation fails with its error.
#include <cstdint>
#include <string>

class CExecContext;
class CXError;
struct CStackEntry;

// A managed object as the managed side names it (values of type 72).
using ManagedHandle = uint32_t;

// A class as the compiled code names it: three texts.
struct SManagedClass {
  const char16_t* apszTexts[3];
};

// A method: its name, argument count, managed parameter signature and a
// word the managed side may keep for the call site.
struct SManagedMethod {
  const char16_t* pszName;
  int32_t nArguments;
  const char16_t* pszSignature;
  uint32_t nCache;
};

// Error and parameter when neither a host nor the gate answers.
constexpr uint32_t kErrNoManagedBridge = 2452;
constexpr uint32_t kNoManagedBridgeParameter = 2304;

class IManagedBridge {
 public:
  virtual bool bGetStaticField(const SManagedClass& cls, const char16_t* pszMember, CStackEntry* pResult,
                               CExecContext* pContext, CXError* pError) noexcept = 0;            // 0
  virtual bool bSetStaticField(const SManagedClass& cls, const char16_t* pszMember, CStackEntry* pValue,
                               CExecContext* pContext, CXError* pError) noexcept = 0;            // 1
  virtual bool bGetStaticProperty(const SManagedClass& cls, const char16_t* pszMember, CStackEntry* pResult,
                                  CExecContext* pContext, CXError* pError) noexcept = 0;         // 2
  virtual bool bSetStaticProperty(const SManagedClass& cls, const char16_t* pszMember, CStackEntry* pValue,
                                  CExecContext* pContext, CXError* pError) noexcept = 0;         // 3
  virtual bool bCallStatic(const SManagedClass& cls, SManagedMethod& method, bool bResultWanted,
                           CExecContext* pContext, SManagedMethod& unused) noexcept = 0;         // 4
  virtual ManagedHandle nCreate(const SManagedClass& cls, SManagedMethod& constructor,
                                CExecContext* pContext) noexcept = 0;                            // 5
  virtual bool bGetField(ManagedHandle h, const char16_t* pszMember, CStackEntry* pResult, CExecContext* pContext,
                         CXError* pError) noexcept = 0;                                          // 6
  virtual bool bSetField(ManagedHandle h, const char16_t* pszMember, CStackEntry* pValue, CExecContext* pContext,
                         CXError* pError) noexcept = 0;                                          // 7
  virtual bool bGetProperty(ManagedHandle h, const char16_t* pszMember, CStackEntry* pResult,
                            CExecContext* pContext, CXError* pError) noexcept = 0;               // 8
  virtual bool bSetProperty(ManagedHandle h, const char16_t* pszMember, CStackEntry* pValue,
                            CExecContext* pContext, CXError* pError) noexcept = 0;               // 9
  virtual bool bGetMember(ManagedHandle h, const char16_t* pszMember, CStackEntry* pResult, CExecContext* pContext,
                          CXError* pError) noexcept = 0;                                         // 10
  virtual bool bSetMember(ManagedHandle h, const char16_t* pszMember, CStackEntry* pValue, CExecContext* pContext,
                          CXError* pError) noexcept = 0;                                         // 11
  virtual bool bCall(ManagedHandle h, SManagedMethod& method, bool bResultWanted,
                     CExecContext* pContext) noexcept = 0;                                       // 12
  virtual ManagedHandle nAddRef(ManagedHandle h) noexcept = 0;                                   // 13
  virtual bool bEqual(ManagedHandle a, ManagedHandle b) noexcept = 0;                            // 14
  virtual void Release(ManagedHandle h) noexcept = 0;                                            // 15
  virtual ManagedHandle nOr(ManagedHandle h, uint32_t nOther, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual ManagedHandle nXor(ManagedHandle h, uint32_t nOther, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual ManagedHandle nAnd(ManagedHandle h, uint32_t nOther, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual ManagedHandle nNot(ManagedHandle h, CExecContext* pContext, CXError* pError) noexcept = 0;  // 19
  virtual bool bToInt32(ManagedHandle h, int32_t* pnOut, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual uint32_t nReserved21() noexcept = 0;
  virtual uint32_t nReserved22() noexcept = 0;
  virtual void Destroy(bool bDelete) noexcept = 0;                                               // 23

 protected:
  ~IManagedBridge() = default;
};

// The process-wide bridge once made, or null.
IManagedBridge* pManagedBridge() noexcept;
// Makes the process-wide bridge when there is none: the hosted one when a
// host started the machine, else the gate's. False with the error set.
bool bEnsureManagedBridge(CXError* pError) noexcept;
// The library a managed host program's code lives in: the program's path
// up to the last "." of its file name, then ".dll" (only ".dll" for a path
// longer than 260 characters).
std::u16string ManagedHostLibraryPath(const std::u16string& programPath);
// Puts another bridge in the process-wide one's place (null: none) and
// answers the one it replaced, which is not destroyed.
IManagedBridge* pReplaceManagedBridge(IManagedBridge* pBridge) noexcept;
// Destroys and forgets the process-wide bridge (at the machine's end).
void EndManagedBridge() noexcept;
