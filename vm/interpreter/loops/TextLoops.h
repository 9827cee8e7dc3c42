#pragma once
// FOR EACH over the parts of a text. The loop's operands lie on the stack:
// the text three slots below the top, the separator (one text, or a list of
// texts of type 83) two below, and on top the option value (when it holds a
// value: an integer whose bit 0 walks from the end). Both factories pop the
// three slots and keep their own copy of the text, 8-bit for an 8-bit text
// and UTF-16 for any other value; null with the error in m_clError when the
// slots are missing or an operand has no text.
#include <cstdint>
#include <string_view>

#include "vm/interpreter/loops/ForEachIterator.h"

class CRefString;
class CXError;

// The parts of the text between separators; without a non-empty separator
// the whole text is the one part. An empty text has no parts.
IIterator* pNewSeparatedTextIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;
// The characters of the text (the bytes of an 8-bit text), one by one.
IIterator* pNewCharacterIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;

// The next pass of the innermost loop when it walks a text, straight to
// the walk: 2 next element ready, 3 ended (the enclosing state back), 4
// failure; 0, with nothing done, when that loop walks something else.
int32_t nTextLoopNext(CExecContext* pContext) noexcept;

// The element read of the innermost loop (OP_LOOP_ELEMENT 0) done at once
// with the instruction after it when that loop walks a text: before
// OP_POP the part is not made at all; before OP_STORE_LOCAL i into a plain
// text variable of the walk's width, the part is written into the local's
// own string, in place unless the string is shared. Both instructions are
// passed. When they are followed by OP_INC_LOCAL_INT32 of a 32-bit
// integer local and OP_FOREACH_NEXT back to the read, the passes after it
// run here as well, until the walk ends or the run is stopped. False, with
// nothing changed, when the general path must run (always under the
// debugger, which sees every instruction).
bool bTakePartAtOnce(CExecContext* pContext) noexcept;

// The text loops' own paths. Debug builds count the times each is taken
// (for tests); release builds count nothing.
// kFusedPass counts the increments and next passes run in a fused body.
enum class ETextLoopPath : uint8_t { kNextPass, kStoredRead, kDroppedRead, kFusedPass };
#ifndef NDEBUG
uint32_t nTextLoopPathCount(ETextLoopPath nPath) noexcept;
#endif

// The option slot of a text walk: an empty slot keeps the direction, an
// integer whose bit 0 is set walks from the end (*pbFromTheEnd). False
// with the conversion failure reported under kUelStringOption.
bool bReadTextWalkOption(const CStackEntry& slot, CXError* pError, bool* pbFromTheEnd) noexcept;

// The text as a view of the width (char: its bytes, char16_t: its UTF-16
// units).
template <class Char>
std::basic_string_view<Char> ViewOf(const CRefString& text) noexcept;
// A plain value (references followed) as a text of the width (char or
// char16_t): shared when it has that width, converted otherwise; false
// with the conversion failure reported under the call-site number.
template <class Char>
bool bTextOf(const CStackEntry& value, CRefString* pOut, CXError* pError, int32_t nUel) noexcept;

// Call-site numbers of the operands whose conversion failed.
enum : int32_t { kUelStringOption = 104, kUelStringText = 105, kUelStringSeparator = 106 };

// What a string iterator walks: the parts between separators, or the
// characters one by one.
enum class EStringParts : uint8_t { kSeparated, kCharacters };

// The iterators over an 8-bit and over a UTF-16 text.
template <class Char>
class CStringIterator;
using CAnsiStringIterator = CStringIterator<char>;
using CWideStringIterator = CStringIterator<char16_t>;

// Read the option value, the separator and the text from the three top
// slots, each converted to the iterator's width (a failed conversion is
// reported as one, with the call-site number of the operand), and pop
// them. False with the error in m_clError; with fewer than three slots
// error 1135 and nothing popped.
bool bBeginStringIteration(CExecContext* pContext, CAnsiStringIterator* pIterator) noexcept;
bool bBeginStringIterationWide(CExecContext* pContext, CWideStringIterator* pIterator) noexcept;
