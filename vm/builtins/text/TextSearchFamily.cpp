/*
 * Binds the text functions' rows to thin handlers that unpack arguments, hand the work to routines
 * of the other text headers and store the answer in the call's result. Two tables joined by
 * element number drive it: one gives the names, the other pairs argument patterns with handlers. A
 * handler shared by several patterns reads missing trailing arguments as defaults, while single
 * texts and lists mostly have handlers of their own. The field function instead picks its
 * extraction by the syntax index and then corrects the stored result, so there the extraction must
 * come first.
 */
#include "vm/builtins/text/TextSearchFamily.h"

#include <string_view>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextArguments.h"
#include "vm/builtins/text/TextCounting.h"
#include "vm/builtins/text/TextDelimited.h"
#include "vm/builtins/text/TextParts.h"
#include "vm/builtins/text/TextSearch.h"

namespace {

// The downcast is unchecked: a handler may only be entered with a library that really is a
// CVMLibraryObject.
STextCall& CallOf(CComponentBase* library) noexcept { return *static_cast<CVMLibraryObject*>(library); }

// An integer argument, or a default when the call gives none.
int32_t nIntOr(void* const* arguments, uint32_t position, int32_t byDefault) noexcept {
  // The slot is read even for a syntax that lacks the argument, so the array must hold a null
  // there. A position call with just two texts finds slots 2 and 3 null and gets start 1 and
  // options 0.
  return arguments && arguments[position] ? nIntArgument(arguments, position) : byDefault;
}
// Missing options mean 0, no option set; the cast keeps the bit pattern of a negative integer.
uint32_t nOptions(void* const* arguments, uint32_t position) noexcept {
  return uint32_t(nIntOr(arguments, position, 0));
}

// 22: occurrences of a text or of any text of a list.
void Count(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReturnInteger(CallOf(library), TextCount(TextArgument(*call, arguments, 0), TextArgument(*call, arguments, 1),
                                           nOptions(arguments, 2)));
}
void CountAny(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The list takes slot 1, where the single pattern would be, so the options stay in slot 2 for
  // both forms.
  const CTextListArgument list(arguments, 1);
  ReturnInteger(CallOf(library), TextCountAny(TextArgument(*call, arguments, 0), list.List(), nOptions(arguments, 2)));
}

// 33: the part from a position, to the end or of a length.
void Middle(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The start has no default because both syntaxes carry it. TextMiddle stores the text result
  // itself, which is why nothing is returned here.
  TextMiddle(CallOf(library), TextArgument(*call, arguments, 0), nIntArgument(arguments, 1),
             nIntOr(arguments, 2, kLengthToEnd));
}

// 36: the position of a text or of any text of a list from a start.
void Position(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  // Options sit behind the start, so a caller who wants options must give a start too; 1 is the
  // value that changes nothing.
  const int32_t found = TextPosition(text, TextArgument(*call, arguments, 0), TextArgument(*call, arguments, 1),
                                     nIntOr(arguments, 2, 1), nOptions(arguments, 3));
  ReturnInteger(text, found);
}
void PositionAny(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  const CTextListArgument list(arguments, 1);
  const int32_t found = TextPositionAny(text, TextArgument(*call, arguments, 0), list.List(),
                                        nIntOr(arguments, 2, 1), nOptions(arguments, 3));
  ReturnInteger(text, found);
}

// 41: the length in units of the text's width.
void Length(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = TextArgument(*call, arguments, 0);
  // An argument that is not a string counts as length 0 and raises no error here.
  ReturnInteger(CallOf(library), text.bIsString() ? text.nLength() : 0);
}

// 79: comparison; 80: the text normalised by the comparison options.
void Compare(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReturnInteger(CallOf(library), TextCompare(TextArgument(*call, arguments, 0), TextArgument(*call, arguments, 1),
                                             nOptions(arguments, 2)));
}
void Normalise(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // With just one text in front, the options are in slot 1 here, not in slot 2 as in the
  // comparison.
  TextNormalise(CallOf(library), TextArgument(*call, arguments, 0), nOptions(arguments, 1));
}

// 163: the length of the common start (or end).
void CommonLength(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReturnInteger(CallOf(library), TextCommonLength(TextArgument(*call, arguments, 0),
                                                  TextArgument(*call, arguments, 1), nOptions(arguments, 2)));
}

// 216 and 217: the matched length of the start or the end.
void StartsWith(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReturnInteger(CallOf(library), TextStartsWith(TextArgument(*call, arguments, 0), TextArgument(*call, arguments, 1),
                                                nOptions(arguments, 2)));
}
void StartsWithAny(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CTextListArgument list(arguments, 1);
  ReturnInteger(CallOf(library),
                TextStartsWithAny(TextArgument(*call, arguments, 0), list.List(), nOptions(arguments, 2)));
}
void EndsWith(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReturnInteger(CallOf(library), TextEndsWith(TextArgument(*call, arguments, 0), TextArgument(*call, arguments, 1),
                                              nOptions(arguments, 2)));
}
void EndsWithAny(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CTextListArgument list(arguments, 1);
  ReturnInteger(CallOf(library),
                TextEndsWithAny(TextArgument(*call, arguments, 0), list.List(), nOptions(arguments, 2)));
}

// 283: whether one of the texts of a list occurs.
void ContainsAny(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  const CTextListArgument list(arguments, 1);
  // The result is a truth value, matching the b: of this element's rows; the position of the match
  // is not handed on.
  ReturnTruth(text, TextContainsAny(text, TextArgument(*call, arguments, 0), list.List(), nOptions(arguments, 2)));
}

// 285 and 286: the start of a line, the line of a position.
void LineStart(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  ReturnInteger(text, TextLineStart(text, TextArgument(*call, arguments, 0), nIntArgument(arguments, 1)));
}
void LineOfPosition(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  ReturnInteger(text, TextLineOfPosition(text, TextArgument(*call, arguments, 0), nIntArgument(arguments, 1)));
}

// 85: the position of an occurrence of a number or of a walk's request.
void Occurrence(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The number in slot 2 is compulsory and passed on unchanged, since it may be a walk's request
  // and not a count. The options therefore move to slot 3.
  STextCall& text = CallOf(library);
  ReturnInteger(text, TextOccurrence(text, TextArgument(*call, arguments, 0), TextArgument(*call, arguments, 1),
                                     nIntArgument(arguments, 2), nOptions(arguments, 3)));
}
void OccurrenceAny(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  const CTextListArgument list(arguments, 1);
  ReturnInteger(text, TextOccurrenceAny(text, TextArgument(*call, arguments, 0), list.List(),
                                        nIntArgument(arguments, 2), nOptions(arguments, 3)));
}

// 296: the n-th line.
void Line(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  TextLine(CallOf(library), TextArgument(*call, arguments, 0), nIntArgument(arguments, 1));
}

// Syntaxes of element 28.
enum : uint32_t {
  // The values 0 to 4 follow the order of the five rows of element 28 in kSyntaxes, because
  // nSyntax is compared with them. Inserting or moving one of those rows means changing this list
  // as well.
  kFieldByTabulation,
  kFieldBySeparator,
  kFieldBySeparatorWithOptions,
  kFieldByList,
  kFieldByListWithOptions,
};

// One row per element, with its French and English names. The number ties it to its rows in
// kSyntaxes, so both tables must use the same one.
const SBuiltinNameRow kNames[] = {
    {22, u"TexteCompte", u"TextCount"},
    {28, u"TexteChamp", u"TextField"},
    {33, u"TexteMilieu", u"TextMiddle"},
    {36, u"TextePosition", u"TextPosition"},
    {41, u"TexteLongueur", u"TextLength"},
    {79, u"TexteCompare", u"TextCompare"},
    {80, u"TexteNormalise", u"TextNormalise"},
    {85, u"TexteOccurrence", u"TextOccurrence"},
    {163, u"TexteDébutCommun", u"TextCommonLength"},
    {216, u"TexteCommencePar", u"TextStartsWith"},
    {217, u"TexteFinitPar", u"TextEndsWith"},
    {283, u"TexteContientUnDe", u"TextContainsAny"},
    {285, u"TexteDébutLigne", u"TextLineStart"},
    {286, u"TexteLigneDePosition", u"TextLineOfPosition"},
    {296, u"TexteLigne", u"TextLine"},
};

}  // namespace

namespace {

// Whether the call's result is the end-of-text string.
bool bAnswersEndOfText(const SBuiltinCall& call) noexcept {
  // Reads back the result that the extraction has just stored. A failed conversion counts as no,
  // and the length test comes first so that unit 0 is read only from a text of exactly one unit.
  CRefString text;
  if (ResultEntry(call).nToRefString(&text, 0) != 0 || text.nWideLength() != 1) return false;
  return text.pszGet()[0] == kEndOfText;
}

// Searches in the text's own width without converting it. A null pointer is swapped for an empty
// literal before a view is built on it.
bool bHasEndOfTextCharacter(const STextArg& text) noexcept {
  if (text.nType == kTextWide) {
    const std::u16string_view units(text.text.pszGet() ? text.text.pszGet() : u"", text.text.nWideLength());
    return units.find(kEndOfText) != std::u16string_view::npos;
  }
  // Any type other than kTextWide is read as bytes, and the mark is narrowed to one char to be
  // comparable.
  const std::string_view bytes(text.text.pszGetA() ? text.text.pszGetA() : "", text.text.nByteLength());
  return bytes.find(char(kEndOfText)) != std::string_view::npos;
}

void ExtractField(SBuiltinCall* call, STextCall& text, const STextArg& searched, int32_t number, void** arguments) {
  // Slot 2 holds nothing, a separator or a list depending on the syntax, so it must not be read
  // before the syntax is known.
  switch (call->nSyntax) {
    case kFieldByTabulation:
      return TextExtractDefault(text, searched, number);
    case kFieldBySeparator:
    // Both separator forms share one call, as absent options already read as 0.
    case kFieldBySeparatorWithOptions:
      return TextExtract(text, searched, number, TextArgument(*call, arguments, 2), nOptions(arguments, 3));
    // Takes both list forms; the list object is built only here, where slot 2 is known to hold a
    // list.
    default: {
      const CTextListArgument list(arguments, 2);
      return TextExtractList(text, searched, number, list.List(), nOptions(arguments, 3));
    }
  }
}

}  // namespace

// 28: the field of a number, or of a walk's request. A number beyond the
// last field answers the empty text; only a walk answers the end-of-text
// string at its end. (A text holding that character itself keeps the
// extraction's answer: the field may be that character.)
void TextField(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextCall& text = CallOf(library);
  const STextArg searched = TextArgument(*call, arguments, 0);
  const int32_t number = nIntArgument(arguments, 1);
  // Stores the result that the checks below inspect, so it has to run before them.
  ExtractField(call, text, searched, number, arguments);
  // Only a plain number from 1 up is corrected; walk requests and numbers below 1 keep what the
  // extraction answered.
  if (number < 1 || bIsIterationRequest(number)) return;
  const CXError* error = pCallError(library);
  // Asking for field 3 of a text with two fields can leave the end-of-text string as result, which
  // is then replaced by an empty text. After an error the result stays untouched. The scan of the
  // whole text comes last, so it runs only when the result really is that string.
  if ((error && error->nCode != 0) || !bAnswersEndOfText(*call) || bHasEndOfTextCharacter(searched)) return;
  // The empty text keeps the width of the searched one.
  ReturnEmpty(text, searched.nType);
}

namespace {

// The result stands before the colon and the arguments after it, in slot order. Handlers read [77]
// with TextArgument, [125] with CTextListArgument and i as an integer, so a pattern and its
// handler must change together. Optional arguments are separate, longer rows with the same
// handler, as in the three rows of Position for texts. The order within element 28 matters to
// ExtractField.
const SBuiltinSyntaxRow kSyntaxes[] = {
    {22, "i:[77][77]", &Count},
    {22, "i:[77][77]i", &Count},
    {22, "i:[77][125]", &CountAny},
    {22, "i:[77][125]i", &CountAny},
    {28, "[75]:[77]i", &TextField},
    {28, "[75]:[77]i[77]", &TextField},
    {28, "[75]:[77]i[77]i", &TextField},
    {28, "[75]:[77]i[125]", &TextField},
    {28, "[75]:[77]i[125]i", &TextField},
    {33, "[75]:[77]i", &Middle},
    {33, "[75]:[77]ii", &Middle},
    {36, "i:[77][77]", &Position},
    {36, "i:[77][77]i", &Position},
    {36, "i:[77][77]ii", &Position},
    {36, "i:[77][125]", &PositionAny},
    {36, "i:[77][125]i", &PositionAny},
    {36, "i:[77][125]ii", &PositionAny},
    {41, "i:[77]", &Length},
    {79, "i:[77][77]", &Compare},
    {79, "i:[77][77]i", &Compare},
    {80, "[75]:[77]", &Normalise},
    {80, "[75]:[77]i", &Normalise},
    {85, "i:[77][77]i", &Occurrence},
    {85, "i:[77][77]ii", &Occurrence},
    {85, "i:[77][125]i", &OccurrenceAny},
    {85, "i:[77][125]ii", &OccurrenceAny},
    {163, "i:[77][77]", &CommonLength},
    {163, "i:[77][77]i", &CommonLength},
    {216, "i:[77][77]", &StartsWith},
    {216, "i:[77][77]i", &StartsWith},
    {216, "i:[77][125]", &StartsWithAny},
    {216, "i:[77][125]i", &StartsWithAny},
    {217, "i:[77][77]", &EndsWith},
    {217, "i:[77][77]i", &EndsWith},
    {217, "i:[77][125]", &EndsWithAny},
    {217, "i:[77][125]i", &EndsWithAny},
    {283, "b:[77][125]", &ContainsAny},
    {283, "b:[77][125]i", &ContainsAny},
    {285, "i:[77]i", &LineStart},
    {286, "i:[77]i", &LineOfPosition},
    {296, "[75]:[77]i", &Line},
};

}  // namespace

// Both tables have static storage, so they stay valid for the whole run of the program.
SBuiltinFamily TextSearchFamily() noexcept { return {kNames, kSyntaxes}; }
