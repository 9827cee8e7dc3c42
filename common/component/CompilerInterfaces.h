#pragma once
// The run-time compiler's objects as the compiler library hands them out
// (component 26) and the machine calls them: the compiler object and its
// compile service, with what a compilation passes through them. Both sides
// use these one declarations, so the objects keep one type across the two
// libraries. Every table is in slot order (the numbers in the comments).
#include <cstdint>

struct CLineRecord;

class ICompilerInterface {
 public:
  virtual uint32_t nInterfaceVersion() noexcept = 0;                                          // 0
  virtual uint32_t nBaseVersion() noexcept = 0;                                               // 1
  virtual uint32_t nComponentNumber() noexcept = 0;                                           // 2
  virtual void Reserved3() noexcept {}                                                        // 3
  virtual void Reserved4() noexcept {}                                                        // 4
  virtual void Reserved5() noexcept {}                                                        // 5
  virtual int32_t Release() noexcept = 0;                                                     // 6
  virtual int32_t AddRef() noexcept = 0;                                                      // 7
  virtual void* pGetInterface(uint32_t kind) noexcept = 0;                                    // 8
  virtual uint32_t nCodeVersion() noexcept = 0;                                               // 9
  virtual int32_t bAttachEnvironment(void* environment) noexcept = 0;                         // 10
  virtual int32_t bSetLanguageLevel(uintptr_t a, uintptr_t b) noexcept = 0;                   // 11
  virtual void Reserved12() noexcept {}                                                       // 12
  virtual int32_t bIsReservedWord(const char16_t* name) noexcept = 0;                         // 13
  virtual int32_t bPrepare(void* objectService, void* project) noexcept = 0;                  // 14
  virtual int32_t bPrepareMode(void* objectService, void* project, uint32_t mode,
                               const char16_t* productName) noexcept = 0;                     // 15
  virtual void EndCompilation() noexcept = 0;                                                 // 16
  virtual int32_t nReserved17() noexcept { return 0; }                                        // 17
  virtual void Reserved18() noexcept {}                                                       // 18
  virtual int32_t nReserved19() noexcept { return 0; }                                        // 19
  virtual void* GetTables(uintptr_t* record) noexcept = 0;                                    // 20
  virtual int32_t nFindWord(const char16_t* text, int32_t* token) noexcept = 0;               // 21
  virtual intptr_t CollectProjectNames(void* project) noexcept = 0;                           // 22
  virtual int32_t bClassifyLine(const CLineRecord* line) noexcept = 0;                        // 23
  virtual void* EnableIdeographicKeywords() noexcept = 0;                                     // 24
  virtual uint32_t nInterfaceKind() noexcept = 0;                                             // 25
  virtual void* pNewEditorParser() noexcept = 0;                                              // 26
  virtual void* pNewParser() noexcept = 0;                                                    // 27
  virtual int32_t ResetCompileStatistics() noexcept = 0;                                      // 28
  virtual void ShowCompileStatistics() noexcept = 0;                                          // 29

 protected:
  ~ICompilerInterface() = default;
};

// The interface of the compiler object of kind 100.
class ICompilerProxy {
 public:
  virtual int32_t nOperation0() noexcept = 0;                // 0: answers 1
  virtual int32_t nOperation1() noexcept = 0;                // 1: answers 1
  virtual int32_t nComponentNumber() noexcept = 0;           // 2: answers 26
  virtual void Reserved3() noexcept {}                       // 3
  virtual void Reserved4() noexcept {}                       // 4
  virtual void Reserved5() noexcept {}                       // 5
  virtual void Delete() noexcept = 0;                        // 6: deletes the proxy, not the compiler
  virtual ICompilerInterface* pCompiler() noexcept = 0;      // 7
  // 8: a keyword's token number, -1 (and a null text) when the name is
  // none or empty; canonical (may be null) gets the keyword as spelt.
  virtual int32_t nFindKeyword(const char16_t* name, const char16_t** canonical) noexcept = 0;
  // 9: the code of a built-in name, 0 (and a null text) when it is none.
  virtual int32_t nFindBuiltinName(const char16_t* name, const char16_t** canonical) noexcept = 0;
  // 10: the value the compiler asked of its project when it prepared.
  virtual uintptr_t nProjectValue() noexcept = 0;

 protected:
  ~ICompilerProxy() = default;
};

// A global of the running application's project code as its compilation
// declared it: its name and type code.
struct SRunningGlobal {
  const char16_t* name;
  uint16_t typeCode;
};

// The compiled code of a successful request; freed by FreeCompiledCode.
struct CompiledCodeBuffer {
  uint8_t* data;  // malloc'd
  uint32_t length;
};

// One compilation, as the virtual machine lays it out.
// The generator flag a compile request sets when its owner asks for the
// watch form: a watched expression's leading full stop names a member of
// the WITH subject of the code it watches.
inline constexpr uint32_t kGeneratorWatchedWithSubject = 0x20;

struct CompileRequest {
  uint32_t size;
  const char16_t* elementName;
  const char16_t* displayName;
  const char16_t* source;  // zero-terminated
  uint32_t mode;
  uint32_t requestFlags;
  CompiledCodeBuffer* result;  // set on success only
  uint32_t unused28;
  int32_t identifier1;
  int32_t identifier2;
  int32_t identifier3;
  uint32_t generatorFlags;  // kGeneratorWatchedWithSubject when an owner asks for the watch form
  void* contextOverride;
  // The machine's element dictionary (its elements interface), through
  // which names of language elements resolve; null: none.
  void* elementDictionary;
  // The globals of the running application's project code, which a
  // compilation made while the application runs sees as the packed
  // elements saw them; null (count 0): none given.
  const SRunningGlobal* runningGlobals;
  uint32_t runningGlobalCount;
};
static_assert(sizeof(void*) != 4 || sizeof(CompileRequest) == 64);
// Request flag: the source is the project's own code, whose globals every
// element compiled after it sees.
inline constexpr uint32_t kRequestProjectCode = 0x2;

// A variable description query of the host.
struct VariableQuery {
  uint32_t word0;
  const char16_t* name;
  uint8_t unused8[26];
  uint16_t typeCode;
  int32_t dimensions;
  int32_t elementSize;
  int32_t indexByte;
  char16_t* errorText;  // malloc'd on failure
  uint32_t flags;
  uint32_t ansiTable;
};
static_assert(sizeof(void*) != 4 || sizeof(VariableQuery) == 60);

// The compile service of the compiler object (its interface 5).
class ICompileService {
 public:
  virtual void Destroy() noexcept = 0;                                         // 0
  virtual void SetContextObject(void* object) noexcept = 0;                    // 1
  virtual void FreeCompiledCode(CompiledCodeBuffer* code) noexcept = 0;        // 2
  virtual int32_t Compile(CompileRequest* request, uintptr_t ignored) noexcept = 0;  // 3
  virtual const char16_t* GetErrorText() noexcept = 0;                         // 4
  virtual int32_t DescribeVariable(VariableQuery* query) noexcept = 0;         // 5
  virtual void FreeMemory(void* block) noexcept = 0;                           // 6
  virtual void AttachHost(void* host) noexcept = 0;                            // 7

 protected:
  ~ICompileService() = default;
};
