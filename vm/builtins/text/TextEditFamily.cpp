/*
 * Carries out the text functions of the language by connecting rows of a dispatch table to the
 * text editing, searching, case and character set operations. A call enters through the handler
 * that kSyntaxes pairs with its function number and signature. The handler reads its arguments by
 * 0-based position, brings the texts to one type where several must agree, builds the result in a
 * local string and stores it through one of the Return helpers. nSyntax tells a handler shared by
 * several signatures which arguments exist, so it is tested before an optional argument is read.
 * Handlers keep no state between calls; some depend on the Unicode mode of the context or on the
 * current character set of the machine.
 */
#include "vm/builtins/text/TextEditFamily.h"

#include <vector>

#include "common/strings/RefStringOperations.h"
#include "common/text/CodePages.h"
#include "common/text/TextService.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextArguments.h"
#include "vm/builtins/text/TextCharacters.h"
#include "vm/builtins/text/TextCharsets.h"
#include "vm/builtins/text/TextEdit.h"
#include "vm/builtins/text/TextNumbers.h"
#include "vm/builtins/text/TextParts.h"
#include "vm/builtins/text/TextSearch.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// Used when the call gives no flags: 0x1 | 0x2 = 0x3, so the blanks or set characters inside the
// text stay. Removing those too takes kStripInside, which only an explicit flags argument can
// bring.
constexpr uint32_t kDefaultStripFlags = kStripBothEnds;

// The cast is unchecked: a handler must be called with a library that really is a
// CVMLibraryObject. The reference is the same object seen as the STextCall that the Return helpers
// work on.
STextCall& CallOf(CComponentBase* library) noexcept { return *static_cast<CVMLibraryObject*>(library); }
STextArg Text(const SBuiltinCall* call, void** arguments, uint32_t position) noexcept {
  return TextArgument(*call, arguments, position);
}

// The search of the replacing operations: forwards from a 0-based start.
int32_t nFindForwards(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options,
                      bool wide) noexcept {
  // nTextFind counts positions from 1 and the replacing operations count from 0, so start goes in
  // as start + 1 and a hit comes out less 1: start 0 searches from position 1, a hit at 4 gives 3,
  // and 0 gives -1. The backward flag is masked out because a replacement walks the text from left
  // to right and needs the next occurrence after start. The other options pass through unchanged.
  const int32_t position = nTextFind(text, pattern, start + 1, options & ~kSearchBackward, wide);
  return position > 0 ? position - 1 : -1;
}

// --- Stripping and folder separators (40, 253, 298, 299, 25, 165).

// The text stripped of the characters of a set (null: the blank).
void TextStrip(STextCall& call, const STextArg& text, const STextArg* set, uint32_t flags) noexcept {
  // Holds the arguments in their common type; the references and pointers taken from it below are
  // good only while it lives, that is until the end of this function.
  SUnifiedArgs block;
  const uint16_t type = set ? nUnifyStringArgs2(block, text, *set) : nUnifyStringArgs1(block, text);
  // Arguments with no common text type are not an error here: the call answers with the empty
  // 16-bit text.
  if (!bIsTextType(type)) return ReturnEmpty(call, kTextWide);
  CRefString out;
  // Null and empty mean different things to the trimming functions: null strips blanks, an empty
  // set strips nothing. The pointer therefore stays null only when no set was given, and a given
  // set is passed on even if it is empty.
  const CRefString* given = set ? &block[1] : nullptr;
  if (block.bWide()) TextTrimSetWide(&out, block[0], given, flags);
  else TextTrimSetAnsi(&out, block[0], given, flags);
  // The result carries the common type of text and set, which need not be the type the text came
  // in with.
  ReturnText(call, out, type);
}
void TextTrim(STextCall& call, const STextArg& text, uint32_t flags) noexcept { TextStrip(call, text, nullptr, flags); }
void TextTrimSet(STextCall& call, const STextArg& text, const STextArg& set, uint32_t flags) noexcept {
  TextStrip(call, text, &set, flags);
}

void StripBlanks(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // Argument 1 exists only from the second signature on, so nSyntax is tested before it is read.
  TextTrim(CallOf(library), Text(call, arguments, 0),
           call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 1)) : kDefaultStripFlags);
}

void StripSet(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The set takes argument 1, which moves the flags to argument 2, one further than in
  // StripBlanks.
  TextTrimSet(CallOf(library), Text(call, arguments, 0), Text(call, arguments, 1),
              call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 2)) : kDefaultStripFlags);
}

// Runs an operation on the text and the second argument brought to one type.
template <typename Operation>
void WithTwoTexts(STextCall& call, const STextArg& first, const STextArg& second, Operation operation) noexcept {
  // The operation receives the two unified texts, whether their units are 16-bit, and the string
  // to fill. It runs before this function returns, so lambdas may use the references they are
  // handed but must not keep them.
  SUnifiedArgs block;
  const uint16_t type = nUnifyStringArgs2(block, first, second);
  if (!bIsTextType(type)) return ReturnEmpty(call, kTextWide);
  CRefString out;
  operation(block[0], block[1], block.bWide(), &out);
  ReturnText(call, out, type);
}

// As WithTwoTexts, for stripping one end: nothing left of the text gives the
// empty 16-bit text, whatever the width.
template <typename Operation>
void WithStrippedText(STextCall& call, const STextArg& text, const STextArg& set, Operation operation) noexcept {
  // Differs from WithTwoTexts only in the check after the operation, which drops the common type
  // when nothing is left. Stripping "xx" of the set "x" in 8-bit text thus returns an empty text
  // of 16-bit type.
  SUnifiedArgs block;
  const uint16_t type = nUnifyStringArgs2(block, text, set);
  if (!bIsTextType(type)) return ReturnEmpty(call, kTextWide);
  CRefString out;
  operation(block[0], block[1], block.bWide(), &out);
  // The null test stands first so that the length is asked only of a string that exists.
  if (out.bIsNull() || nUnitLength(out, block.bWide()) == 0) return ReturnEmpty(call, kTextWide);
  ReturnText(call, out, type);
}

// The form for operations on a single text: same steps as WithTwoTexts, with the type settled by
// that text alone.
template <typename Operation>
void WithText(STextCall& call, const STextArg& text, Operation operation) noexcept {
  SUnifiedArgs block;
  const uint16_t type = nUnifyStringArgs1(block, text);
  if (!bIsTextType(type)) return ReturnEmpty(call, kTextWide);
  CRefString out;
  operation(block[0], block.bWide(), &out);
  ReturnText(call, out, type);
}

void StripSetStart(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  WithStrippedText(CallOf(library), Text(call, arguments, 0), Text(call, arguments, 1),
                   [](const CRefString& text, const CRefString& set, bool wide, CRefString* out) {
                     // The lambda turns the order round: the helper passes the output last, the
                     // editing functions take it first.
                     TextTrimSetStart(out, text, set, wide);
                   });
}

void StripSetEnd(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  WithStrippedText(CallOf(library), Text(call, arguments, 0), Text(call, arguments, 1),
                   [](const CRefString& text, const CRefString& set, bool wide, CRefString* out) {
                     TextTrimSetEnd(out, text, set, wide);
                   });
}

void EnsureFolderSeparator(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  WithText(CallOf(library), Text(call, arguments, 0),
           [](const CRefString& text, bool wide, CRefString* out) { TextEnsureFolderSeparator(out, text, wide); });
}

void DropFolderSeparator(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  WithText(CallOf(library), Text(call, arguments, 0),
           [](const CRefString& text, bool wide, CRefString* out) { TextDropFolderSeparator(out, text, wide); });
}

// --- Left and right parts with the blanks of the other end (27, 29, 295).

void StripEndBlanks(SBuiltinCall* call, CComponentBase* library, void** arguments, uint32_t flags) {
  TextTrim(CallOf(library), Text(call, arguments, 0), flags);
}

void RightPart(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // With no length given the function strips instead of cutting: the right part without a length
  // is the text less its blanks at the start. This must come first, as argument 1 does not exist
  // in that signature.
  if (call->nSyntax == 0) return StripEndBlanks(call, library, arguments, kStripStart);
  STextCall& textCall = CallOf(library);
  const STextArg text = Text(call, arguments, 0);
  const int32_t n = nIntArgument(arguments, 1);
  // Tested before the length, so a value that is not text gives the empty 16-bit text whatever n
  // is.
  if (!text.bIsString()) return ReturnEmpty(textCall, kTextWide);
  // Zero and negative lengths are both settled by ReturnForShortLength, which gets n to tell them
  // apart. Below this line n is at least 1.
  if (n <= 0) return ReturnForShortLength(textCall, n, text.nType);
  const int32_t length = text.nLength();
  CRefString out;
  // The start is the 0-based index of the last n units: with 6 units and n = 2 it is 4, which
  // leaves the last two. With n = 9 the subtraction would go negative, so the start is held at 0
  // and the whole text is returned.
  nTextPart(text.text, text.nType == kTextWide, n < length ? length - n : 0, -1, &out);
  ReturnText(textCall, out, text.nType);
}

void LeftPart(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The mirror of RightPart: without a length, the blanks at the end are stripped.
  if (call->nSyntax == 0) return StripEndBlanks(call, library, arguments, kStripEnd);
  const STextArg text = Text(call, arguments, 0);
  int32_t n = nIntArgument(arguments, 1);
  // Only the third signature has the truth argument; the shorter ones behave as if it were true
  // and keep the first n units.
  const bool bKeepFirst = call->nSyntax < 2 || bTruthArgument(arguments, 2);
  // When it is false, n counts the units to leave off the end, and is turned into the number to
  // keep: 6 units with n = 2 keep 4, so "abcdef" gives "abcd". Leaving off as many units as there
  // are, or more, keeps 0.
  if (!bKeepFirst && n > 0) n = text.nLength() > n ? text.nLength() - n : 0;
  // A count of 0 is answered here with an empty text of the type of the argument. Negative counts
  // go on to TextLeft, as does a 0 when the first units are to be kept.
  if (!bKeepFirst && n == 0) return ReturnEmpty(CallOf(library), text.nType);
  TextLeft(CallOf(library), text, n);
}

// --- Completing, inserting, repeating (24, 297, 38).

void Complete(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  const int32_t length = nIntArgument(arguments, 1);
  // The first signature has no fill text, so null is passed and the text is filled with blanks.
  // The second passes the address of the unified fill, and an empty fill then means the code 0,
  // not the blank.
  if (call->nSyntax == 0) {
    return WithText(CallOf(library), text, [length](const CRefString& value, bool wide, CRefString* out) {
      TextComplete(out, value, length, nullptr, wide);
    });
  }
  // Text and fill are unified first because the fill unit must have the same width as the units it
  // is added to.
  WithTwoTexts(CallOf(library), text, Text(call, arguments, 2),
               [length](const CRefString& value, const CRefString& fill, bool wide, CRefString* out) {
                 TextComplete(out, value, length, &fill, wide);
               });
}

void Insert(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The position stays 1-based, as TextInsert expects it and limits it to the text; no conversion
  // to an index belongs here, unlike in ReplaceRange.
  const int32_t position = nIntArgument(arguments, 2);
  WithTwoTexts(CallOf(library), Text(call, arguments, 0), Text(call, arguments, 1),
               [position](const CRefString& text, const CRefString& inserted, bool wide, CRefString* out) {
                 TextInsert(out, text, inserted, position, wide);
               });
}

void Repeat(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  const int32_t count = nIntArgument(arguments, 1);
  if (!text.bIsString()) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  // A single text needs no unifying, so it is repeated in its own width and a buffer takes the
  // 8-bit branch. The result keeps the type of the text.
  if (text.nType == kTextWide) nRepeatWide(out, text.text, count);
  else nRepeatAnsi(out, text.text, count);
  ReturnText(CallOf(library), out, text.nType);
}

// --- Replacing and removing (37, 282).

void ReplaceSubstring(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0), pattern = Text(call, arguments, 1),
                 replacement = Text(call, arguments, 2);
  // The fourth argument exists only in the second signature; 0 stands for no options in the other.
  const uint32_t options = call->nSyntax == 1 ? uint32_t(nIntArgument(arguments, 3)) : 0;
  // The order fixes the places in block: 0 the text, 1 the pattern, 2 the replacement. All three
  // must share one type, since they are compared and joined unit by unit.
  const STextArg* args[] = {&text, &pattern, &replacement};
  SUnifiedArgs block;
  const uint16_t type = nUnifyStringArgs(block, args, 3);
  if (!bIsTextType(type)) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  // The finder has to be named: the default one ignores options, so leaving it out would silently
  // drop those of the caller.
  TextReplace(&out, block[0], block[1], block[2], options, block.bWide(), &nFindForwards);
  ReturnText(CallOf(library), out, type);
}

// The text, the replacement (null: a removal) and the candidates of a list
// brought to one type, then every occurrence replaced or removed.
void ReplaceCandidates(STextCall& call, const STextArg& text, const STextList& list, const STextArg* replacement,
                       uint32_t options) noexcept {
  try {
    // Fills the replacement's place for a removal, so that the candidates begin at index 2 in both
    // cases.
    const STextArg nothing;
    std::vector<const STextArg*> all{&text, replacement ? replacement : &nothing};
    for (int32_t i = 0; i < list.nCount; ++i) all.push_back(&list.pItems[i]);
    // The type is chosen over the text, the replacement and every candidate together, so one entry
    // of the list can change the type of the result.
    const uint16_t type = nCommonTextType(all.data(), int32_t(all.size()));
    if (!bIsTextType(type)) return ReturnEmpty(call, kTextWide);
    // Sized once and not grown afterwards, because the pointers collected below point at its
    // elements and would dangle after a reallocation.
    std::vector<CRefString> unified(all.size());
    // An entry that is not a string keeps a default CRefString at its own index, so the places of
    // the others do not shift.
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i]->bIsString()) nToTextType(*all[i], type, &unified[i]);
    std::vector<const CRefString*> candidates;
    for (size_t i = 2; i < unified.size(); ++i) candidates.push_back(&unified[i]);
    CRefString out;
    const bool bWide = type == kTextWide;
    // With the candidates "ab" and "abc" and the replacement "-", "xabcd" gives "x-d": both match
    // at the same place and the longer one wins. The order of the list therefore does not decide
    // between them.
    if (replacement) TextReplaceAny(&out, unified[0], candidates, unified[1], options, bWide, &nFindForwards);
    else TextRemoveAny(&out, unified[0], candidates, options, bWide, &nFindForwards);
    ReturnText(call, out, type);
  } catch (...) {
    // The function is noexcept, so an allocation failure of the vectors leaving it would end the
    // program. It is turned into the empty 16-bit text instead.
    ReturnEmpty(call, kTextWide);
  }
}

void ReplaceList(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // Must outlive the call below, which keeps pointers to the items of the list while it works.
  const CTextListArgument list(arguments, 1);
  const STextArg replacement = Text(call, arguments, 2);
  // The options are read for nSyntax 3 because the list forms are the third and fourth signatures
  // of function 37; the first two belong to ReplaceSubstring.
  ReplaceCandidates(CallOf(library), Text(call, arguments, 0), list.List(), &replacement,
                    call->nSyntax == 3 ? uint32_t(nIntArgument(arguments, 3)) : 0);
}

void RemoveList(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CTextListArgument list(arguments, 1);
  // The null replacement is what selects removal. The list form of function 282 with options is
  // its second signature, hence nSyntax 1 here where ReplaceList tests 3.
  ReplaceCandidates(CallOf(library), Text(call, arguments, 0), list.List(), nullptr,
                    call->nSyntax == 1 ? uint32_t(nIntArgument(arguments, 2)) : 0);
}

// The count units at a 1-based position replaced by the inserted text (none
// for a removal).
void ReplaceRange(STextCall& call, const STextArg& text, int32_t position, int32_t count,
                  const STextArg& inserted) noexcept {
  // The position is resolved on the text as given, before it is unified with the inserted text.
  const int32_t index = nPositionToIndex(call, position, text);
  // A negative index ends the call without a result stored here; nPositionToIndex was given the
  // call to deal with a bad position.
  if (index < 0) return;
  // With "abcdef", position 3, count 2 and "X", the index is 2: "ab" is kept, "cd" goes and the
  // result is "abXef". A negative count counts as 0, which makes it a plain insertion.
  WithTwoTexts(call, text, inserted,
               [index, count](const CRefString& value, const CRefString& part, bool wide, CRefString* out) {
                 if (wide) TextReplaceRangeWide(out, value, index, count, part);
                 else TextReplaceRangeAnsi(out, value, index, count, part);
               });
}

void ReplaceAtPosition(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReplaceRange(CallOf(library), Text(call, arguments, 0), nIntArgument(arguments, 1), nIntArgument(arguments, 2),
               Text(call, arguments, 3));
}

void RemoveAtPosition(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  STextArg nothing;
  // The empty insertion takes on the type of the text so that it has no type of its own to bring
  // into the unifying.
  nothing.nType = Text(call, arguments, 0).nType;
  ReplaceRange(CallOf(library), Text(call, arguments, 0), nIntArgument(arguments, 1), nIntArgument(arguments, 2),
               nothing);
}

// --- Units: reverse, complement, first code (281, 31, 20).

void Reverse(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  if (!bIsTextType(text.nType)) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  // Units are reversed, not characters: the two halves of a surrogate pair change places in 16-bit
  // text.
  TextReverse(&out, text.text, text.nType == kTextWide);
  ReturnText(CallOf(library), out, text.nType);
}

void Complement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  if (!text.bIsString()) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  // Works on the bytes whatever the width, so no wide flag is passed: 0x41 becomes 0xBE. A second
  // call on the result gives the first text back.
  TextComplement(&out, text.text);
  ReturnText(CallOf(library), out, text.nType);
}

void FirstCode(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  // Stays 0 for an empty text and for a value that is not text, so the caller cannot tell these
  // from a text that begins with the code 0.
  int32_t code = 0;
  if (text.bIsString() && text.nLength() > 0)
    code = text.nType == kTextWide ? int32_t(text.text.pszGet()[0]) : int32_t(text.text.pBytes()[0]);
  ReturnInteger(CallOf(library), code);
}

// --- Characters and case (21, 245, 32, 34, 39, 284, 289, 290, 83).

void CharacterOfCode(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CRefString out;
  // The type of the result is chosen by TextCharFromCode, which is told the Unicode mode, and not
  // by this handler.
  const uint16_t type = TextCharFromCode(bUnicodeStringMode(call->pContext), uint32_t(nIntArgument(arguments, 0)),
                                         library, &out);
  ReturnText(CallOf(library), out, type);
}

void CharacterOfWideCode(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const uint32_t code = uint32_t(nIntArgument(arguments, 0));
  CRefString out;
  // Outside Unicode mode a code above 0xFFFF is refused; a negative integer falls there too, as -1
  // becomes 0xFFFFFFFF. In Unicode mode the code is accepted and only its low 16 bits are used:
  // 0x10041 gives the unit 0x0041.
  if (bUnicodeStringMode(call->pContext) || code <= 0xFFFF) InitWideChar(&out, char16_t(code));
  else SetHeldError(library, kErrCharacterCodeOutOfRange, code, 0xFFFFu);
  ReturnText(CallOf(library), out, kTextWide);
}

void MapCase(SBuiltinCall* call, CComponentBase* library, void** arguments, const CaseTable& table,
             uint32_t serviceFlags) {
  const STextArg text = Text(call, arguments, 0);
  if (!text.bIsString()) return ReturnEmpty(CallOf(library), kTextWide);
  const bool bWide = text.nType == kTextWide;
  CRefString out;
  // Unicode mode maps through the given table, the other mode through the text service with its
  // flags. The callers must pass a table and flags for the same direction, since either may be
  // used.
  if (bUnicodeStringMode(call->pContext))
    bWide ? TextMapWideByTable(text.text, table, &out) : TextMapAnsiByTable(text.text, table, &out);
  else
    bWide ? TextMapWide(text.text, serviceFlags, &out) : TextMapAnsi(text.text, serviceFlags, &out);
  ReturnText(CallOf(library), out, text.nType);
}

void UpperCase(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  MapCase(call, library, arguments, UpperCaseTable(), kTextUpperCase);
}

void LowerCase(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  MapCase(call, library, arguments, LowerCaseTable(), kTextLowerCase);
}

void RemoveAccents(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  if (!text.bIsString()) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  TextRemoveAccents(text.text, text.nType == kTextWide, &out);
  ReturnText(CallOf(library), out, text.nType);
}

// The text as 16-bit text (8-bit text read through code page 1252).
CRefString WideText(const STextArg& text) noexcept {
  // Stays a default string for a value that is not text, so the callers below see it as having no
  // units.
  CRefString wide;
  if (text.bIsString()) nToTextType(text, kTextWide, &wide);
  return wide;
}

void CharacterClass(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString wide = WideText(Text(call, arguments, 0));
  // With no first unit the class of code 0 is returned, which keeps the read of index 0 away from
  // an empty text.
  ReturnInteger(CallOf(library), int32_t(nCharClass(wide.nWideLength() ? wide.pszGet()[0] : 0)));
}

void WordCount(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString wide = WideText(Text(call, arguments, 0));
  WordCounter counter;
  // The walk reports the words to counter, whose count is read only after it has ended.
  TextForEachWord(counter, wide.pszGet(), wide.nWideLength());
  ReturnInteger(CallOf(library), counter.count);
}

void ClassCount(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString wide = WideText(Text(call, arguments, 0));
  const uint32_t mask = uint32_t(nIntArgument(arguments, 1));
  int32_t count = 0;
  for (uint32_t i = 0; i < wide.nWideLength(); ++i)
    if ((nCharClass(wide.pszGet()[i]) & mask) == mask) ++count;
  ReturnInteger(CallOf(library), count);
}

void TextAtAddress(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CRefString out;
  const uint16_t type =
      TextFromAddress(*call->pContext, uintptr_t(uint32_t(nIntArgument(arguments, 0))), nIntArgument(arguments, 1), &out);
  // A type of 0 means that no text was obtained; the end-of-text string is returned in place of
  // out.
  if (!type) return ReturnEot(CallOf(library), nullptr, nullptr, kTextWide);
  ReturnText(CallOf(library), out, type);
}

// --- Character sets (109, 110, 121, 122, 300, 302).

// The project's character set: the machine's current one (none when no
// machine runs, which resolves as 0).
uint32_t nProjectCharset() noexcept {
  const CVM* vm = CVM::pGet();
  return vm ? vm->nCharacterSet : kCharacterSetNone;
}

uint32_t nCodePageArgument(const SBuiltinCall* call, void** arguments, uint32_t position) noexcept {
  // The shortest signature has no character set argument; kProjectCharset then stands in and is
  // resolved to the current set of the machine. Each caller passes the position of its own
  // argument.
  const uint32_t charset = call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, position)) : kProjectCharset;
  return nResolveCharset(charset, nProjectCharset());
}

void ReturnConverted(STextCall& call, int r, const CRefString& out, uint16_t type) noexcept {
  // Only codes from kResultNoMemory upwards count as failures. Lower codes that are not 0 still
  // return what was converted.
  if (r >= kResultNoMemory) return ReturnEot(call, nullptr, nullptr, type);
  ReturnText(call, out, type);
}

void FromCharset(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg bytes = Text(call, arguments, 0);
  // Only bytes can be read through a character set, so 16-bit text is turned away before any
  // conversion.
  if (bytes.nType != kTextAnsi && bytes.nType != kTextBuffer) return ReturnEotFor(CallOf(library), kTextWide);
  const uint32_t flags = call->nSyntax >= 2 ? uint32_t(nIntArgument(arguments, 2)) : 0;
  CRefString out;
  const int r = TextAnsiToWide(bytes.text, nCodePageArgument(call, arguments, 1), flags, &out);
  ReturnConverted(CallOf(library), r, out, kTextWide);
}

// The 8-bit character for unmappable characters: the first of the text
// given, in code page 1252 (0: the platform's default).
char nDefaultCharacter(const STextArg& text) noexcept {
  if (!text.bIsString() || text.nLength() == 0) return 0;
  // An 8-bit character is taken as it is, without regard to the target character set.
  if (text.nType != kTextWide) return text.text.pszGetA()[0];
  uint8_t byte = 0;
  // A 16-bit character must exist in code page 1252: U+20AC gives the byte 0x80. One that does not
  // falls back to 0, the same as giving no character.
  return bWideCharTo1252(text.text.pszGet()[0], &byte) ? char(byte) : 0;
}

void ToCharset(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  CRefString wide;
  // The conversion starts from 16-bit text. A buffer is widened first, while a value of 8-bit text
  // type is turned away like one that is not text.
  if (text.nType == kTextWide) wide = text.text;
  else if (text.nType == kTextBuffer) nToTextType(text, kTextWide, &wide);
  else return ReturnEotFor(CallOf(library), kTextAnsi);
  const char defaultChar = call->nSyntax >= 2 ? nDefaultCharacter(Text(call, arguments, 2)) : 0;
  const uint32_t flags = call->nSyntax >= 3 ? uint32_t(nIntArgument(arguments, 3)) : 0;
  CRefString out;
  const int r = TextWideToAnsi(wide, nCodePageArgument(call, arguments, 1), defaultChar, flags, &out);
  ReturnConverted(CallOf(library), r, out, kTextAnsi);
}

void ToUtf8(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  // The opposite choice to ToCharset: 8-bit text is accepted and a buffer is not. The UTF-8 bytes
  // are returned as 8-bit text.
  if (text.nType != kTextWide && text.nType != kTextAnsi) return ReturnEotFor(CallOf(library), kTextAnsi);
  CRefString out;
  const int r = TextToUtf8(text.text, text.nType == kTextWide, nCodePageArgument(call, arguments, 1), &out);
  ReturnConverted(CallOf(library), r, out, kTextAnsi);
}

void ConvertFromUtf8(SBuiltinCall* call, CComponentBase* library, void** arguments,
                     int (*convert)(const CRefString&, CRefString*)) {
  const STextArg bytes = Text(call, arguments, 0);
  if (bytes.nType != kTextAnsi && bytes.nType != kTextBuffer) return ReturnEotFor(CallOf(library), kTextWide);
  CRefString out;
  // out is passed by reference, so ReturnConverted reads it after convert has filled it, whatever
  // the order in which the arguments are evaluated.
  ReturnConverted(CallOf(library), convert(bytes.text, &out), out, kTextWide);
}

// Plain conversion: malformed bytes become U+FFFD.
void FromUtf8(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ConvertFromUtf8(call, library, arguments, &TextUtf8ToWide);
}

// Checked conversion: malformed UTF-8 gives the end-of-text string.
void FromCheckedUtf8(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ConvertFromUtf8(call, library, arguments, &TextCheckedUtf8ToWide);
}

void Utf8ToCharset(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg bytes = Text(call, arguments, 0);
  if (bytes.nType != kTextAnsi && bytes.nType != kTextBuffer) return ReturnEotFor(CallOf(library), kTextAnsi);
  CRefString out;
  // Goes from UTF-8 to the 8-bit set in one operation, so both the source and the result are bytes
  // and only the result is tied to the code page.
  const int r = TextUtf8ToAnsi(bytes.text, nCodePageArgument(call, arguments, 1), &out);
  ReturnConverted(CallOf(library), r, out, kTextAnsi);
}

// --- Numbers (43, 318) and the 8-bit form of a value (61).

void ReturnValue(const SBuiltinCall& call, const CTypedValue& value) noexcept {
  CStackEntry& result = ResultEntry(call);
  // What the entry still owns is released before a new value is written over it; afterwards it
  // could no longer be reached.
  if (result.m_nOwns) result.Clear(call.pContext);
  // An empty value and one the entry cannot take both end as an empty result, so the entry is set
  // on every path.
  if (value.bIsEmpty() || !result.bFromTypedValue(value)) result.SetEmpty();
}

void ToNumber(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  CTypedValue value;
  // Points into text, which therefore has to stay in scope until the conversion is done.
  STextArgument argument{&text.text, text.nType};
  // The signatures are not in order of length: 1 gives the base as a letter in a text, 2 gives it
  // as an integer, and 0 gives none and means decimal.
  if (call->nSyntax == 1) {
    const STextArg letter = Text(call, arguments, 1);
    TextToNumberByLetter(&value, argument, {&letter.text, letter.nType});
  } else {
    TextToNumber(&value, argument, call->nSyntax == 2 ? uint32_t(nIntArgument(arguments, 1)) : kDecimalBase);
  }
  ReturnValue(*call, value);
}

void TextIncrementSuffix(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg text = Text(call, arguments, 0);
  const int32_t place = call->nSyntax >= 1 ? nIntArgument(arguments, 1) : kIncrementAtEndOrStart;
  // Stricter than the string test of most handlers here: the type itself must be a text type.
  if (!bIsTextType(text.nType)) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  if (text.nType == kTextWide) TextIncrementNumberWide(text.text, place, &out);
  else TextIncrementNumberAnsi(text.text, place, &out);
  ReturnText(CallOf(library), out, text.nType);
}

void AnsiTextOfValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* text = pTextArgument(arguments, 0);
  // An argument without text gives an empty string, and the result is typed as a buffer whatever
  // the argument was.
  ReturnText(CallOf(library), text ? *text : CRefString(), kTextBuffer);
}

// The model with its markers (%1 the first further argument, %2 the next
// ...) replaced by the further arguments, through the context's text
// builder: a wide model gives a wide text, a buffer or an 8-bit model a text
// of its own type.
void TextFromModel(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const STextArg model = Text(call, arguments, 0);
  if (!model.bIsString()) return ReturnEmpty(CallOf(library), kTextWide);
  CRefString out;
  CXError* error = pCallError(library);
  // Counting starts at 1 because argument 0 is the model itself; nArgCount lets the builder reach
  // however many arguments follow.
  const bool built = model.nType == kTextWide ? call->pContext->bFormatArgsW(1, call->nArgCount, &out, error)
                                              : call->pContext->bFormatArgsA(1, call->nArgCount, &out, error);
  // When building fails no result is stored here; the builder was handed the error object of the
  // call to report through.
  if (built) ReturnText(CallOf(library), out, model.nType);
}

// Each row gives a function number with its French and its English name. The number is the link to
// kSyntaxes, so a number added here needs at least one row there.
const SBuiltinNameRow kNames[] = {
    {20, u"TexteCodeCaractère", u"TextCharacterCode"},
    {21, u"TexteCaractère", u"TextCharacter"},
    {245, u"TexteCaractèreUnicode", u"TextUnicodeCharacter"},
    {24, u"TexteComplète", u"TextComplete"},
    {25, u"TexteAjouteSéparateur", u"TextAddSeparator"},
    {165, u"TexteRetireSéparateur", u"TextDropSeparator"},
    {27, u"TexteDroite", u"TextRight"},
    {29, u"TexteGauche", u"TextLeft"},
    {295, u"TexteGaucheOuReste", u"TextLeftOrRest"},
    {31, u"TexteComplémente", u"TextComplement"},
    {32, u"TexteMajuscule", u"TextUpperCase"},
    {34, u"TexteMinuscule", u"TextLowerCase"},
    {37, u"TexteRemplace", u"TextReplace"},
    {38, u"TexteRépète", u"TextRepeat"},
    {39, u"TexteSansAccent", u"TextWithoutAccent"},
    {40, u"TexteSansEspace", u"TextWithoutSpace"},
    {253, u"TexteSansCaractères", u"TextWithoutCharacters"},
    {298, u"TexteSansCaractèresDébut", u"TextWithoutCharactersAtStart"},
    {299, u"TexteSansCaractèresFin", u"TextWithoutCharactersAtEnd"},
    {43, u"TexteVersNombre", u"TextToNumber"},
    {61, u"TexteHuitBits", u"TextEightBits"},
    {81, u"TexteDepuisModèle", u"TextFromModel"},
    {83, u"TexteÀAdresse", u"TextAtAddress"},
    {109, u"TexteDepuisJeu", u"TextFromCharacterSet"},
    {110, u"TexteVersJeu", u"TextToCharacterSet"},
    {121, u"TexteVersUTF8", u"TextToUTF8"},
    {122, u"TexteDepuisUTF8", u"TextFromUTF8"},
    {300, u"TexteDepuisUTF8Contrôlé", u"TextFromUTF8Checked"},
    {302, u"TexteUTF8VersJeu", u"TextUTF8ToCharacterSet"},
    {281, u"TexteInverse", u"TextReverse"},
    {282, u"TexteSupprime", u"TextRemove"},
    {284, u"TexteClasseCaractère", u"TextCharacterClass"},
    {289, u"TexteNombreMots", u"TextWordCount"},
    {290, u"TexteNombreDeClasse", u"TextClassCount"},
    {297, u"TexteInsère", u"TextInsert"},
    {318, u"TexteIncrémente", u"TextIncrement"},
};

// Each row ties a function number and a signature, result before the colon and arguments after it,
// to a handler. The order of rows with the same number matters: their index among themselves is
// the nSyntax the handlers test. For 37 the rows are 0 and 1 for a substring, 2 and 3 for a list,
// 4 for a position, so a row put in between would make ReplaceList miss its options. New
// signatures go after the existing ones of their number.
const SBuiltinSyntaxRow kSyntaxes[] = {
    {20, "i:[77]", &FirstCode},
    {21, "[75]:i", &CharacterOfCode},
    {24, "[75]:[77]i", &Complete},
    {24, "[75]:[77]i[77]", &Complete},
    {25, "[75]:[77]", &EnsureFolderSeparator},
    {27, "[75]:[77]", &RightPart},
    {27, "[75]:[77]i", &RightPart},
    {29, "[75]:[77]", &LeftPart},
    {29, "[75]:[77]i", &LeftPart},
    {31, "[75]:[77]", &Complement},
    {32, "[75]:[77]", &UpperCase},
    {34, "[75]:[77]", &LowerCase},
    {37, "[75]:[77][77][77]", &ReplaceSubstring},
    {37, "[75]:[77][77][77]i", &ReplaceSubstring},
    {37, "[75]:[77][125][77]", &ReplaceList},
    {37, "[75]:[77][125][77]i", &ReplaceList},
    {37, "[75]:[77]ii[77]", &ReplaceAtPosition},
    {38, "[75]:[77]i", &Repeat},
    {39, "[75]:[77]", &RemoveAccents},
    {40, "[75]:[77]", &StripBlanks},
    {40, "[75]:[77]i", &StripBlanks},
    {43, "v:[77]", &ToNumber},
    {43, "v:[77][77]", &ToNumber},
    {43, "v:[77]i", &ToNumber},
    {61, "[28]:[28]", &AnsiTextOfValue},
    {81, "[75]:[77]*", &TextFromModel},
    {83, "[75]:ii", &TextAtAddress},
    {109, "[75]:[77]", &FromCharset},
    {109, "[75]:[77]i", &FromCharset},
    {109, "[75]:[77]ii", &FromCharset},
    {110, "[75]:[77]", &ToCharset},
    {110, "[75]:[77]i", &ToCharset},
    {110, "[75]:[77]i[77]", &ToCharset},
    {110, "[75]:[77]i[77]i", &ToCharset},
    {121, "[75]:[77]", &ToUtf8},
    {121, "[75]:[77]i", &ToUtf8},
    {122, "[75]:[77]", &FromUtf8},
    {122, "[75]:[77]i", &FromUtf8},
    {165, "[75]:[77]", &DropFolderSeparator},
    {245, "[75]:i", &CharacterOfWideCode},
    {253, "[75]:[77][77]", &StripSet},
    {253, "[75]:[77][77]i", &StripSet},
    {281, "[75]:[77]", &Reverse},
    {282, "[75]:[77][125]", &RemoveList},
    {282, "[75]:[77][125]i", &RemoveList},
    {282, "[75]:[77]ii", &RemoveAtPosition},
    {284, "i:[77]", &CharacterClass},
    {289, "i:[77]", &WordCount},
    {290, "i:[77]i", &ClassCount},
    {295, "[75]:[77]", &LeftPart},
    {295, "[75]:[77]i", &LeftPart},
    {295, "[75]:[77]ib", &LeftPart},
    {297, "[75]:[77][77]i", &Insert},
    {298, "[75]:[77][77]", &StripSetStart},
    {299, "[75]:[77][77]", &StripSetEnd},
    {300, "[75]:[77]", &FromCheckedUtf8},
    {302, "[75]:[77]", &Utf8ToCharset},
    {302, "[75]:[77]i", &Utf8ToCharset},
    {318, "[75]:[77]", &TextIncrementSuffix},
    {318, "[75]:[77]i", &TextIncrementSuffix},
};

}  // namespace

// The one way in from outside: the handlers and both tables are local to this unit. The tables
// have static storage, so they remain valid after the return.
SBuiltinFamily TextEditFamily() noexcept { return {kNames, kSyntaxes}; }
