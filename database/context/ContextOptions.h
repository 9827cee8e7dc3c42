#pragma once
// The checks of the option words the context's operations take: the
// omitted mark (0x80) is dropped and a bit outside the allowed ones fails
// with internal error 72302 at the location given. And the check of the
// record numbers they take.
#include <cstdint>

inline constexpr uint32_t kOmittedOptions = 0x80;

[[noreturn]] void RefuseOption(uint32_t location);
// The options without the omitted mark; a bit outside the allowed ones is
// refused.
uint32_t CheckedOptions(uint32_t options, uint32_t allowed, uint32_t location);

// The options of a move along a key or the records: those of a move to
// the first or last record, or those of a step to the next or previous.
uint32_t CheckedMoveOptions(uint32_t options, bool toAnEnd);

// The record number when it is 0 (the current record) or positive; a
// negative one is refused with 72304 and its decimal text.
int64_t CheckRecordNumber(int64_t record);

// The rules of the list options: bit 0x01 stands for the detail lines
// (0x80) and the default choices are added where none is made; a bit
// outside the list's ones is refused. The files of an analysis file refuse
// 0x40000, those of the current analysis 0x20000.
uint32_t KeyListOptions(uint32_t options);
uint32_t ItemListOptions(uint32_t options);
uint32_t FileListOptions(uint32_t options, bool ofAnalysisFile);

// The content type of a memo kind the language gives (its high bit kept
// apart): 20 to 23 give 0 to 3, 0 gives 3; any other is refused.
inline constexpr uint32_t kKeptKindBit = 0x80000000u;
uint8_t MemoContentType(uint32_t kind);
