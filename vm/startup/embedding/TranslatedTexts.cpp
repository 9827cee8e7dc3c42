#include "vm/startup/embedding/TranslatedTexts.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectTextLookup.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/project/ProjectTexts.h"
#include "vm/startup/identity/ProjectElementWalk.h"

namespace {

constexpr uint32_t kErrNoSuchText = 2504;

CProjectTexts* pRunningProjectTexts() noexcept {
  CProject* project = pRunningProject();
  return project ? &ProjectTextsOf(*project) : nullptr;
}

bool bNoText(CXError* error, uint32_t number, const char16_t* where) {
  if (error) error->SetError(VmModuleInfo(), kErrNoSuchText, number, where);
  return false;
}

// The project whose directory holds the block's code; null for code no
// project's directory holds (made at run time).
CProject* pProjectOfCode(const SCodeBlock* code) noexcept {
  const CCodeEntry* entry = code && code->pModule ? code->pModule->pOwnerEntry() : nullptr;
  return entry && entry->source ? entry->source->pProject : nullptr;
}

// The texts of the code's project (a component project's code reads its
// own), else of the running project; language: the code's project's
// current one, or the running project's when that project has none set.
CProjectTexts& TextsOfCode(CProjectTexts& running, const SCodeBlock* code, int32_t& language) noexcept {
  CProject* own = pProjectOfCode(code);
  CProjectTexts& texts = own ? ProjectTextsOf(*own) : running;
  language = texts.nLanguage() ? texts.nLanguage() : running.nLanguage();
  return texts;
}

// The element of the running code, then its parents, in the code's project.
bool bRunningCodeText(CProjectTexts& running, CExecContext* context, uint32_t number, std::u16string& text,
                      CXError* error) {
  const CRunningCode* code = context ? context->m_pCodeInstance : nullptr;
  if (!code || !code->m_pBlock || code->m_pBlock->elementName.empty()) return bNoText(error, number, u"");
  int32_t language = 0;
  CProjectTexts& texts = TextsOfCode(running, code->m_pBlock, language);
  return texts.bElementOrParentText(code->m_pBlock->elementName, number, language, text, error);
}

// An element's own table only, in the code's project (TextsOfCode). No
// running project, or no table of the language in that project's
// libraries: the empty text.
bool bGetElementText(const SCodeBlock* code, const std::u16string& element, uint32_t number, std::u16string& text,
                     CXError* error) {
  CProjectTexts* running = pRunningProjectTexts();
  if (!running) return true;
  int32_t language = 0;
  CProjectTexts& texts = TextsOfCode(*running, code, language);
  return texts.bElementTextOrNone(element, number, language, text, error);
}

}  // namespace

// Contexts ask the running project for its texts through the same lookups.
__attribute__((constructor)) void InstallProjectTextLookup() {
  SetProjectTextLookup(bGetProjectText);
  SetElementTextLookup(bGetElementText);
}

bool bGetProjectText(CExecContext* context, std::u16string& text, uint32_t number, CXError* error) {
  CProjectTexts* found = pRunningProjectTexts();
  if (!found) return bNoText(error, number, u"");
  CProjectTexts& texts = *found;
  if (number >= 1 && number <= kLastProjectTextNumber) return texts.bLibraryText(nullptr, number, text, error);
  return bRunningCodeText(texts, context, number, text, error);
}

bool bGetLibraryText(CExecContext* context, std::u16string& text, const char16_t* library, uint32_t number,
                     CXError* error) {
  if (!library || !*library) return bGetProjectText(context, text, number, error);
  CProjectTexts* texts = pRunningProjectTexts();
  bool named = false;
  if (texts && texts->bNamedLibraryText(library, number, text, error, named)) return true;
  return named ? false : bNoText(error, number, library);
}

void SetProjectLanguage(int32_t language) noexcept {
  if (CProjectTexts* texts = pRunningProjectTexts()) texts->SetLanguage(language);
}
