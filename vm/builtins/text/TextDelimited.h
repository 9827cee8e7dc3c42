#pragma once
// Delimited parts of a text (cut by a separator or by the first of several
// candidate separators), counted from the start or from the end or walked
// step by step, and the positions of the occurrences of a substring or of
// candidates, by count or step by step. A walk keeps its place in the
// iteration table under the text's key.
#include <cstdint>

#include "vm/builtins/text/TextCall.h"
#include "vm/builtins/text/TextSearch.h"

struct SIterationEntry;

// Requests in place of a part or occurrence number.
enum : uint32_t {
  kRequestFirst = 0x80000000u,
  kRequestNext = 0x80000001u,
  kRequestPrevious = 0x80000002u,
  kRequestLast = 0x80000003u,
};
inline bool bIsIterationRequest(int32_t number) noexcept {
  return uint32_t(number) >= kRequestFirst && uint32_t(number) <= kRequestLast;
}
// Option 1 of the part functions: count from the end.
constexpr uint32_t kPartsFromEnd = 1;

// The part of a number or of a request: cut by tabulations; by one
// separator; by a list of separators.
void TextExtractDefault(STextCall& call, const STextArg& text, int32_t number) noexcept;
void TextExtract(STextCall& call, const STextArg& text, int32_t number, const STextArg& separator,
                 uint32_t options) noexcept;
void TextExtractList(STextCall& call, const STextArg& text, int32_t number, STextList separators,
                     uint32_t options) noexcept;
// The n-th line (lines cut by carriage return + line feed).
void TextLine(STextCall& call, const STextArg& text, int32_t number) noexcept;

// Part n of a unified text counted from the start or from the end (end of
// text when there is none).
void ExtractNumberedAnsi(STextCall& call, const CRefString& text, const CRefString& separator, int32_t n) noexcept;
void ExtractNumberedWide(STextCall& call, const CRefString& text, const CRefString& separator, int32_t n) noexcept;
void ExtractNumberedFromEndAnsi(STextCall& call, const CRefString& text, const CRefString& separator,
                                int32_t n) noexcept;
void ExtractNumberedFromEndWide(STextCall& call, const CRefString& text, const CRefString& separator,
                                int32_t n) noexcept;

// One step of a walk over the parts: the entry's position moves on, the
// part goes to out and its 0-based start to start (when given); the answer
// is the assignment's error code. The forward step of one separator is
// inline, in TextWalkStep.h.
int ExtractStepPreviousAnsi(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                            CRefString* out, int32_t* start) noexcept;
int ExtractStepPreviousWide(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                            CRefString* out, int32_t* start) noexcept;
int ExtractListStepNextAnsi(SIterationEntry& entry, const CRefString& text, SCandidates separators, CRefString* out,
                            int32_t* start) noexcept;
int ExtractListStepNextWide(SIterationEntry& entry, const CRefString& text, SCandidates separators, CRefString* out,
                            int32_t* start) noexcept;
int ExtractListStepPreviousAnsi(SIterationEntry& entry, const CRefString& text, SCandidates separators,
                                CRefString* out, int32_t* start) noexcept;
int ExtractListStepPreviousWide(SIterationEntry& entry, const CRefString& text, SCandidates separators,
                                CRefString* out, int32_t* start) noexcept;

// Position of the occurrence of a number or of a request (0 when none).
int32_t TextOccurrence(STextCall& call, const STextArg& text, const STextArg& pattern, int32_t number,
                       uint32_t options) noexcept;
int32_t TextOccurrenceAny(STextCall& call, const STextArg& text, STextList list, int32_t number,
                          uint32_t options) noexcept;
