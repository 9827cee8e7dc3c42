#pragma once
// The write sequences: the order of the unique-key check, the record
// write, the key updates and the full-text updates of an add, re-add, modify, delete and cross
// out, and how each step is undone when a later one fails (in reverse
// order, the first error raised again; a failed undo step is swallowed).
// They run inside the caller's file lock.
#include <cstdint>

#include "database/localfile/RecordStore.h"

// A new record (the options are the data file's write options): its
// unique keys checked, the record written marked as in the indexes, its
// keys inserted, then its words (the record deleted again when they cannot
// be).
void RunAddSequence(IRecordStore& store, CRecordBuffer& record, uint32_t options);
// A new image over a stored record that is not active (crossed out or
// deleted): as an add, the record written over the old one.
void RunReAddSequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record);
// A new image over an active record: only the keys whose value changes
// are moved, then the words of the full-text indexes whose items changed. In its undo, a step that writes runs only while every undo
// step before it succeeded.
void RunModifySequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record);
// The record's words and keys removed when it is in the indexes, then the
// record deleted (or crossed out); a failed removal puts them back.
void RunDeleteSequence(IRecordStore& store, CRecordBuffer& record);
void RunCrossOutSequence(IRecordStore& store, CRecordBuffer& record);
