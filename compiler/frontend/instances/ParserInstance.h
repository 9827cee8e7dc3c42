#pragma once
// Parser instances: objects that the compiler object hands out to parse a
// source file for the editor (kind 51) or a text in one of six modes (kind
// 52) without compiling it. The holder walks the tree or has the errors
// reported to its sink, and frees the instance through operation 6. An
// instance keeps a reference on its compiler, whose tables it reads.
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

class CCompiler;

// The modes of bSetSource.
enum ParserSourceMode : int32_t {
  kSourceEditor = 0,
  kSourceWatch = 1,
  kSourceIfLines = 2,
  kSourceValue = 3,
  kSourceDeclaration = 4,
  kSourceLine = 5,
};

// The operations both kinds share, slots 0 to 6.
class IParserInstanceBase {
 public:
  virtual int32_t nInterfaceKind() noexcept = 0;   // 0: 4 for kind 51, 3 for kind 52
  virtual int32_t nOperation1() noexcept = 0;      // 1: answers 1
  virtual int32_t nComponentNumber() noexcept = 0;  // 2: answers 26
  virtual void Reserved3() noexcept {}             // 3
  virtual void Reserved4() noexcept {}             // 4
  virtual void Reserved5() noexcept {}             // 5
  virtual void Destroy() noexcept = 0;             // 6

 protected:
  ~IParserInstanceBase() = default;
};

// Slots 8 to 14, declared after each kind's slot 7.
#define KP_PARSER_INSTANCE_SLOTS                                                        \
  virtual int32_t bParse() noexcept = 0;                          /* 8 */             \
  virtual CNod* pSyntaxRoot() noexcept = 0;                       /* 9 */             \
  virtual int32_t nOperation10() noexcept { return 0; }           /* 10 */            \
  virtual void Reserved11() noexcept {}                           /* 11 */            \
  virtual int32_t nOperation12() noexcept { return 0; }           /* 12 */            \
  virtual IValueHolder* pValueHolder() noexcept = 0;              /* 13 */            \
  virtual int32_t bParseReporting(ICompileMessageSink* sink) noexcept = 0; /* 14 */

class IEditorParser : public IParserInstanceBase {
 public:
  // 7: the source file: the name, else the first folder joined with it,
  // else the second.
  virtual int32_t bOpenSourceFile(const char16_t* name, const char16_t* firstFolder,
                                  const char16_t* secondFolder) noexcept = 0;
  KP_PARSER_INSTANCE_SLOTS

 protected:
  ~IEditorParser() = default;
};

class ISourceParser : public IParserInstanceBase {
 public:
  // 7: the text, behind the start word of the mode.
  virtual int32_t bSetSource(const char16_t* text, int32_t mode) noexcept = 0;
  KP_PARSER_INSTANCE_SLOTS

 protected:
  ~ISourceParser() = default;
};
#undef KP_PARSER_INSTANCE_SLOTS

// The scanner state of one instance and what both kinds do with it.
class CParserInstanceCore {
 public:
  explicit CParserInstanceCore(CCompiler& compiler) noexcept;
  CParserInstanceCore(const CParserInstanceCore&) = delete;
  CParserInstanceCore& operator=(const CParserInstanceCore&) = delete;
  ~CParserInstanceCore();

  int32_t bParse() noexcept;
  int32_t bParseReporting(ICompileMessageSink* sink) noexcept;
  CScanner& Scanner() noexcept { return m_scanner; }

 private:
  // Parses once; a second request, or one without source, is abandoned.
  int32_t nRunParser() noexcept;

  CCompiler& m_compiler;
  CScanner m_scanner;
  bool m_parsed = false;
};

class CEditorParser final : public IEditorParser {
 public:
  static constexpr int32_t kInterfaceKind = 4;
  explicit CEditorParser(CCompiler& compiler) noexcept : m_core(compiler) {}

  int32_t nInterfaceKind() noexcept override { return kInterfaceKind; }
  int32_t nOperation1() noexcept override { return 1; }
  int32_t nComponentNumber() noexcept override;
  void Destroy() noexcept override { delete this; }
  int32_t bOpenSourceFile(const char16_t* name, const char16_t* firstFolder,
                          const char16_t* secondFolder) noexcept override;
  int32_t bParse() noexcept override { return m_core.bParse(); }
  CNod* pSyntaxRoot() noexcept override { return m_core.Scanner().pSyntaxRoot; }
  IValueHolder* pValueHolder() noexcept override { return &m_core.Scanner().valueHolder; }
  int32_t bParseReporting(ICompileMessageSink* sink) noexcept override { return m_core.bParseReporting(sink); }

 private:
  ~CEditorParser() = default;
  CParserInstanceCore m_core;
};

class CSourceParser final : public ISourceParser {
 public:
  static constexpr int32_t kInterfaceKind = 3;
  explicit CSourceParser(CCompiler& compiler) noexcept : m_core(compiler) {}

  int32_t nInterfaceKind() noexcept override { return kInterfaceKind; }
  int32_t nOperation1() noexcept override { return 1; }
  int32_t nComponentNumber() noexcept override;
  void Destroy() noexcept override { delete this; }
  int32_t bSetSource(const char16_t* text, int32_t mode) noexcept override;
  int32_t bParse() noexcept override { return m_core.bParse(); }
  CNod* pSyntaxRoot() noexcept override { return m_core.Scanner().pSyntaxRoot; }
  IValueHolder* pValueHolder() noexcept override { return &m_core.Scanner().valueHolder; }
  int32_t bParseReporting(ICompileMessageSink* sink) noexcept override { return m_core.bParseReporting(sink); }

 private:
  ~CSourceParser() = default;
  CParserInstanceCore m_core;
};

// The start word's token of a bSetSource mode, or 0 for an unknown mode.
int32_t nStartTokenOfMode(int32_t mode) noexcept;
