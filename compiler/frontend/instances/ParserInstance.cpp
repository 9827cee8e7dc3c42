/*
 * Parses a source file or a piece of text into a syntax tree without compiling it. A parser is
 * first given its input, which goes to the scanner together with a start word that depends on the
 * kind of text, and then parses it through the core that both parser kinds share. The input must
 * be set before the parse, because the core runs the parser at most once in its life. The tree and
 * its values are read from the core's scanner afterwards. The core holds a reference on the
 * compiler from construction to destruction, since the scanner reads the compiler's tables all
 * that time.
 */
#include "compiler/frontend/instances/ParserInstance.h"

#include <new>

#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/Parser.h"
#include "compiler/source/SourceInput.h"

namespace {

// Pairs a mode of bSetSource with the token whose start word is put with the text.
struct ModeStart {
  int32_t mode;
  int32_t token;
};
// Has one row for each value of ParserSourceMode. A new mode needs a row here as well, or
// bSetSource refuses it.
constexpr ModeStart kModeStarts[] = {
    {kSourceEditor, KW_START_EDITOR},    {kSourceWatch, KW_START_WATCH},
    {kSourceIfLines, KW_START_LINES_I},  {kSourceValue, KW_START_VALUE},
    {kSourceDeclaration, KW_START_DECLARATION}, {kSourceLine, KW_START_LINE},
};

// Counts UTF-16 units up to the terminating zero, so a character outside the basic plane counts as
// two. The text must not be null; bSetSource checks that before it calls.
int32_t nLength(const char16_t* text) noexcept {
  int32_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

// Searches the table by value, so the order of its rows is free. Mode 4 gives
// KW_START_DECLARATION, while mode 6 has no row and gives 0. Mode 0 is a real mode (kSourceEditor)
// and must not be read as "no mode".
int32_t nStartTokenOfMode(int32_t mode) noexcept {
  for (const ModeStart& entry : kModeStarts)
    if (entry.mode == mode) return entry.token;
  // The caller takes 0 as "unknown mode", which works as long as no start token has the value 0.
  return 0;
}

// The scanner gets a pointer to the compiler's own tables, not a copy, so the compiler has to
// outlive it. The reference taken here ensures that, and the destructor gives it back.
CParserInstanceCore::CParserInstanceCore(CCompiler& compiler) noexcept
    : m_compiler(compiler), m_scanner(&compiler.Tables(), compiler.pMessages()) {
  compiler.AddRef();
}

CParserInstanceCore::~CParserInstanceCore() {
  // The tree goes before the compiler whose tables the scanner reads.
  m_scanner.ReleaseAll();
  // The scanner member itself is destroyed only after this body ends, when the compiler may
  // already be gone. Whatever needs the compiler's tables must therefore be finished before this
  // line.
  m_compiler.Release();
}

// The single way into the parser for both bParse and bParseReporting, which differ only in the
// sink and in what they answer.
int32_t CParserInstanceCore::nRunParser() noexcept {
  // A call without input leaves m_parsed false, so the parse can still be done once an input has
  // been set.
  if (m_parsed || !m_scanner.pInput()) return kParseAbandoned;
  // Set before the parse starts, so a parse that fails uses up the instance too, and a request
  // made while the parse is running is abandoned.
  m_parsed = true;
  return ParseSource(m_scanner);
}

// Parses with no sink and answers the parser's own result code, which is kParseAbandoned for a
// second call or when no input was set.
int32_t CParserInstanceCore::bParse() noexcept {
  m_scanner.SetErrorSink(nullptr);
  return nRunParser();
}

// Parses with errors going to the caller's sink and answers whether one was flagged, not the
// parser's result code. It shares the single parse with bParse: after either of them has parsed, a
// further call runs nothing and answers 0.
int32_t CParserInstanceCore::bParseReporting(ICompileMessageSink* sink) noexcept {
  m_scanner.SetErrorSink(sink);
  // Cleared so that the answer below reflects this call alone and not a flag left from earlier.
  m_scanner.errorFlag = 0;
  // The result code is dropped, so an abandoned parse looks the same to the caller as one that
  // flagged no error.
  nRunParser();
  // The sink belongs to the caller and is used only during this call, so the scanner must not keep
  // the pointer to it.
  m_scanner.SetErrorSink(nullptr);
  // Without a sink the answer is 0 even if the parse raised the flag.
  return sink && m_scanner.errorFlag ? 1 : 0;
}

// Defined here and not in the header, where CCompiler is only declared and its constants cannot be
// read.
int32_t CEditorParser::nComponentNumber() noexcept { return CCompiler::kComponent; }
int32_t CSourceParser::nComponentNumber() noexcept { return CCompiler::kComponent; }

// Builds the input completely before the scanner sees it: the file is opened, then the start word
// for editor sources is set. Any failure answers 0 and leaves the scanner's input as it was. It
// has to come before the parse, since a file opened later would not be parsed by this instance.
int32_t CEditorParser::bOpenSourceFile(const char16_t* name, const char16_t* firstFolder,
                                       const char16_t* secondFolder) noexcept {
  // A null name and an empty one are both refused before anything is allocated.
  if (!name || !*name) return 0;
  // The nothrow form gives null when memory is short; an exception could not leave this noexcept
  // method and would end the program.
  auto* input = new (std::nothrow) CFileSourceInput;
  if (!input) return 0;
  // The order matters: the start word is set only if the file could be opened, because the second
  // call is skipped when the first one fails.
  if (!input->bOpenSourceFile(name, firstFolder, secondFolder) ||
      !input->bSetStartToken(pszStartWord(KW_START_EDITOR))) {
    // The scanner has not been given the input yet, so this method is still the one that must free
    // it.
    delete input;
    return 0;
  }
  // From here on the input is in the scanner's hands, and this method must not delete it.
  m_core.Scanner().SetInput(input);
  return 1;
}

// Turns the mode into a start word and hands the text over with it. An unknown mode or a null text
// answers 0 before the scanner is touched. An empty text is not refused here; it is passed on with
// length 0.
int32_t CSourceParser::bSetSource(const char16_t* text, int32_t mode) noexcept {
  int32_t token = nStartTokenOfMode(mode);
  if (!token || !text) return 0;
  return SetSourceInput(m_core.Scanner(), text, nLength(text), pszStartWord(token)) ? 1 : 0;
}
