#pragma once
// The compiler object that the virtual machine obtains from this library:
// it owns the keyword tables and the compile message list, is prepared for
// a project, and hands out the compile service and parser instances. Its
// interface is the one the machine calls (common/component/CompilerInterfaces.h).
#include <atomic>
#include <cstdint>
#include <memory>

#include "common/component/CompilerInterfaces.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/service/CompileService.h"

// What a project presents of one element to the name collector.
struct ProjectElementNames {
  const char16_t* name;
  const char16_t* secondName;  // offered by operation 5 only; may be null
};

// The collector of project names (the compiler's second interface): each of
// operations 1 to 7 offers the names of one element to the ideographic names
// table.
class INameCollector {
 public:
  virtual int32_t nKind() noexcept { return 1; }                                           // 0
  virtual int32_t OfferFirstKindName(const ProjectElementNames* element) noexcept = 0;     // 1
  virtual int32_t OfferSecondKindName(const ProjectElementNames* element) noexcept = 0;    // 2
  virtual int32_t OfferSecondKindName2(const ProjectElementNames* element) noexcept = 0;   // 3
  virtual int32_t OfferDisplayName(const ProjectElementNames* element) noexcept = 0;       // 4
  virtual int32_t OfferBothNames(const ProjectElementNames* element) noexcept = 0;         // 5
  virtual int32_t OfferItemName(const ProjectElementNames* element) noexcept = 0;          // 6
  virtual int32_t OfferItemName2(const ProjectElementNames* element) noexcept = 0;         // 7

 protected:
  ~INameCollector() = default;
};

class CCompiler final : public ICompilerInterface, private INameCollector {
 public:
  static constexpr uint32_t kInterfaceVersion = 0xD0007;
  static constexpr uint32_t kBaseVersion = 0x20004;
  static constexpr uint32_t kComponent = 26;
  static constexpr uint32_t kCodeVersionWritten = 600;
  static constexpr uint32_t kKind = 15;
  static constexpr uint32_t kDefaultMode = 6;

  CCompiler() noexcept;
  CCompiler(const CCompiler&) = delete;
  CCompiler& operator=(const CCompiler&) = delete;

  uint32_t nInterfaceVersion() noexcept override { return kInterfaceVersion; }
  uint32_t nBaseVersion() noexcept override { return kBaseVersion; }
  uint32_t nComponentNumber() noexcept override { return kComponent; }
  int32_t Release() noexcept override;
  int32_t AddRef() noexcept override;
  void* pGetInterface(uint32_t kind) noexcept override;
  uint32_t nCodeVersion() noexcept override { return kCodeVersionWritten; }
  int32_t bAttachEnvironment(void* environment) noexcept override;
  int32_t bSetLanguageLevel(uintptr_t a, uintptr_t b) noexcept override;
  int32_t bIsReservedWord(const char16_t* name) noexcept override;
  int32_t bPrepare(void* objectService, void* project) noexcept override;
  int32_t bPrepareMode(void* objectService, void* project, uint32_t mode, const char16_t* productName) noexcept override;
  void EndCompilation() noexcept override;
  void* GetTables(uintptr_t* record) noexcept override;
  int32_t nFindWord(const char16_t* text, int32_t* token) noexcept override;
  intptr_t CollectProjectNames(void* project) noexcept override;
  int32_t bClassifyLine(const CLineRecord* line) noexcept override;
  void* EnableIdeographicKeywords() noexcept override;
  uint32_t nInterfaceKind() noexcept override { return kKind; }
  void* pNewEditorParser() noexcept override;
  void* pNewParser() noexcept override;
  int32_t ResetCompileStatistics() noexcept override;
  void ShowCompileStatistics() noexcept override;

  int32_t nRefCount() const noexcept { return m_refCount.load(); }
  LanguageColumn Column() const noexcept { return m_column; }
  const CKeywordTables& Tables() const noexcept { return m_tables; }
  uintptr_t ProjectValue() const noexcept { return m_projectValue; }
  CKeywordTables& Tables() noexcept { return m_tables; }
  CCompileMessageList* pMessages() const noexcept { return m_messages.get(); }
  INameCollector* pNameCollector() noexcept { return this; }
  bool bLanguageLevel() const noexcept { return m_languageLevel; }
  uintptr_t nProjectValue() const noexcept { return m_projectValue; }
  CCompileEnvironment& Environment() noexcept { return m_language; }
  CCompileService* pService() const noexcept { return m_service.get(); }
  // The origin of the compilation under way (null outside one); it is the
  // current element of message creation.
  void SetOrigin(const CompileOrigin* origin) noexcept {
    m_origin = origin;
    m_language.currentElement = origin;
  }
  const CompileOrigin* pOrigin() const noexcept { return m_origin; }
  IVariableRegistry* pVariableRegistry() const noexcept { return m_variableRegistry; }

 private:
  ~CCompiler();
  bool bBuildTables() noexcept;
  // The tables and the message list a parse needs; false when either
  // cannot be made.
  bool bReadyToParse() noexcept;
  int32_t OfferNames(const char16_t* first, const char16_t* second) noexcept;

  int32_t OfferFirstKindName(const ProjectElementNames* element) noexcept override;
  int32_t OfferSecondKindName(const ProjectElementNames* element) noexcept override;
  int32_t OfferSecondKindName2(const ProjectElementNames* element) noexcept override;
  int32_t OfferDisplayName(const ProjectElementNames* element) noexcept override;
  int32_t OfferBothNames(const ProjectElementNames* element) noexcept override;
  int32_t OfferItemName(const ProjectElementNames* element) noexcept override;
  int32_t OfferItemName2(const ProjectElementNames* element) noexcept override;

  std::atomic<int32_t> m_refCount{1};
  CKeywordTables m_tables;
  std::unique_ptr<CCompileMessageList> m_messages;
  CCompileEnvironment m_language{nullptr};
  std::unique_ptr<CCompileService> m_service;
  const CompileOrigin* m_origin = nullptr;
  IVariableRegistry* m_variableRegistry = nullptr;
  void* m_environment = nullptr;
  void* m_environmentPart16 = nullptr;
  void* m_environmentPart17 = nullptr;
  void* m_project = nullptr;
  void* m_objectService = nullptr;
  uintptr_t m_projectValue = 0;
  bool m_languageLevel = false;
  LanguageColumn m_column;
};

// A small object around the library's latest kind-15 compiler, holding one
// reference to it.
class CCompilerProxy final : public ICompilerProxy {
 public:
  explicit CCompilerProxy(CCompiler* compiler) noexcept;
  int32_t nOperation0() noexcept override { return 1; }
  int32_t nOperation1() noexcept override { return 1; }
  int32_t nComponentNumber() noexcept override { return CCompiler::kComponent; }
  void Delete() noexcept override;
  ICompilerInterface* pCompiler() noexcept override { return m_compiler; }
  int32_t nFindKeyword(const char16_t* name, const char16_t** canonical) noexcept override;
  int32_t nFindBuiltinName(const char16_t* name, const char16_t** canonical) noexcept override;
  uintptr_t nProjectValue() noexcept override { return m_compiler->ProjectValue(); }

 private:
  ~CCompilerProxy() = default;
  const CKeywordTables& Tables() noexcept;
  CCompiler* m_compiler;
};
