/*
 * Applies a text field's mask through up to four expressions. IsValidText checks against input_,
 * IsAcceptable against final_, and edit_ and display_ rewrite a value through their formats; where
 * one is not compiled, that step lets the text pass. nId adds rules of its own, such as key
 * helpers, template formats and the removal of quotes, so it must be set before those methods run.
 */
#include "controls/masks/regex/RegexMask.h"

#include <algorithm>

#include "common/text/CodePages.h"
#include "controls/masks/regex/KeyHelpers.h"
#include "controls/masks/regex/PredefinedMasks.h"
#include "controls/masks/regex/TemplateFormats.h"

namespace {

// An empty expression stays uncompiled, which the methods read as no rule; if compiled, an empty
// input or final would take empty text alone.
void CompileIfGiven(CRegex& expression, const std::u16string& text) {
  if (!text.empty()) expression.RegexCompile(text);
}

// Spaces at the end removed and every double space made single.
std::u16string TidySpaces(std::u16string text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  for (size_t at; (at = text.find(u"  ")) != std::u16string::npos;) text.erase(at, 1);
  return text;
}

bool bHasRefusedSign(const std::u16string& text) {
  return text.find_first_of(u"\u00B2\u00B0\u00A3\u00A4\u00A7") != std::u16string::npos;
}

}  // namespace

CRegexMask::CRegexMask(const std::u16string& input, const std::u16string& edit, const std::u16string& editFormat,
                       const std::u16string& final, const std::u16string& display,
                       const std::u16string& displayFormat, int32_t maxLength, uint32_t message) noexcept
    : editFormat_(editFormat), displayFormat_(displayFormat) {
  CompileIfGiven(input_, input);
  CompileIfGiven(edit_, edit);
  CompileIfGiven(final_, final);
  CompileIfGiven(display_, display);
  nMaxLength = maxLength;
  nMessage = message;
}

std::unique_ptr<CRegexMask> CRegexMask::CreatePredefinedMask(int32_t id) noexcept {
  const PredefinedMaskRow* row = pFindPredefinedRow(id);
  // An id without row gives a mask with nothing compiled, not null, and values pass through it
  // unchanged.
  if (!row) return std::make_unique<CRegexMask>();
  auto mask = std::make_unique<CRegexMask>(row->input, row->edit, row->editFormat, row->final, row->display,
                                           row->displayFormat, row->maxLength, row->message);
  mask->nId = id;
  return mask;
}

std::unique_ptr<CRegexMask> CRegexMask::CreateCustomRegexMask(const std::u16string& expression,
                                                              uint32_t* error) noexcept {
  *error = 0;
  auto mask = std::make_unique<CRegexMask>();
  if (expression.empty() || !mask->input_.RegexCompile(expression)) {
    *error = kErrorBadExpression;
    return nullptr;
  }
  // -1 is no predefined id, so none of the rules bound to an id applies to a custom mask.
  mask->nId = -1;
  return mask;
}

bool CRegexMask::IsInactive() noexcept {
  return !input_.bCompiled() && !edit_.bCompiled() && !final_.bCompiled() && !display_.bCompiled();
}

bool CRegexMask::bMatchesWhole(CRegex& expression, const std::u16string& text) noexcept {
  // The expression works on bytes, so with UTF-8 a letter such as 'é' counts as two characters.
  return expression.RegexFullMatch(NarrowText(text, nCodePage));
}

bool CRegexMask::IsValidText(const std::u16string& text) noexcept {
  if (!input_.bCompiled()) return true;
  if ((nId == 6 || nId == 8) && bHasRefusedSign(text)) return false;
  return bMatchesWhole(input_, text);
}

bool CRegexMask::IsAcceptable(const std::u16string& text) noexcept {
  return !final_.bCompiled() || bMatchesWhole(final_, text);
}

void CRegexMask::FormatForEdit(const std::u16string& value, std::u16string* out) noexcept {
  *out = edit_.bCompiled() ? edit_.RegexReplaceAll(value, editFormat_) : value;
}

void CRegexMask::FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept {
  // The template formats come first, so a display expression of these ids is never used.
  if (UsesTemplateFormat()) {
    *out = nId == 21 ? FormatDottedPairs(value) : FormatPhone(nId, value);
  } else if (display_.bCompiled()) {
    *out = display_.RegexReplaceAll(value, displayFormat_);
    if (nId == 30) *out = TidySpaces(*out);
  } else {
    *out = value;
  }
}

void CRegexMask::ValueFromText(const std::u16string& text, std::u16string* out) noexcept {
  *out = text;
  // Id 5 keeps digits alone: "12 34-5" becomes "12345". Ids 10 and 16 lose one pair of quotes
  // around the text, but a text of just two quotes stays.
  if (nId == 5) {
    out->erase(std::remove_if(out->begin(), out->end(), [](char16_t c) { return c < u'0' || c > u'9'; }),
               out->end());
  } else if ((nId == 10 || nId == 16) && text.size() > 2 && text.front() == u'"' && text.back() == u'"') {
    *out = text.substr(1, text.size() - 2);
  }
}

bool CRegexMask::OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
                        bool* changed) noexcept {
  *changed = false;
  // The helper works on a copy. The character is taken back in any case, as id 18 alters it
  // without setting `changed`; text and selection are taken back only with `changed`.
  KeyHelperState state{*character, *selStart, *selEnd, *text, false};
  const bool taken = bRunKeyHelper(nId, state);
  *character = state.character;
  if (state.changed) {
    *selStart = state.selStart;
    *selEnd = state.selEnd;
    *text = state.text;
    *changed = true;
  }
  return taken;
}

void CRegexMask::Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept {
  // These three ids use UTF-8 whatever code page the caller passes.
  CInputMask::Attach(client, options, (nId == 10 || nId == 16 || nId == 65) ? kCodePageUtf8 : codePage);
}

bool CRegexMask::HasKeyHelper() noexcept { return bHasKeyHelper(nId); }

// An id added here is formatted as a phone number unless FormatForDisplay gets a case for it.
bool CRegexMask::UsesTemplateFormat() noexcept { return nId == 21 || (nId >= 75 && nId <= 77); }
