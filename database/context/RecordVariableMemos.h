#pragma once
// The memos of record variables: a record variable's buffer holds one
// memo slot per memo item, whose values belong to no data file. They are
// made here, kept in memory, and written into a data file's memo file
// only when the variable is stored into that file's record.
class IRecordFile;

// The maker of the memo values of every record variable's buffer.
IRecordFile& RecordVariableMemoFile() noexcept;
