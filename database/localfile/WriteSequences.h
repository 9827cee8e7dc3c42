#pragma once
// The write sequences: the order of the unique-key check, the record
// write, the key updates, the full-text updates and the link passes of an
// add, re-add, modify, delete and cross out, and how each step is undone
// when a later one fails (in reverse order, the first error raised again;
// a failed undo step is swallowed). They run inside the caller's file
// lock. Without link passes (null) the links are not checked.
#include <cstdint>

#include "database/localfile/RecordStore.h"

class ILinkPasses;

// A new record (the options are the data file's write options): its
// unique keys checked, the record written marked as in the indexes, its
// keys inserted, then its words (the record deleted again when they cannot
// be), then the add pass of its links (the record removed again when a
// link refuses it).
void RunAddSequence(IRecordStore& store, CRecordBuffer& record, uint32_t options, ILinkPasses* links = nullptr);
// A new image over a stored record that is not active (crossed out or
// deleted): as an add, the record written over the old one.
void RunReAddSequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record, ILinkPasses* links = nullptr);
// A new image over an active record: only the keys whose value changes
// are moved, then the words of the full-text indexes whose items changed,
// then the link passes of the changed key values. In its undo, a step
// that writes runs only while every undo step before it succeeded.
void RunModifySequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record, ILinkPasses* links = nullptr);
// The record's words and keys removed when it is in the indexes, with the
// delete passes of its links, then the record deleted (or crossed out); a
// failed step puts the keys and words back. The removal counts as a write
// of the record (its counter and time move on) unless stamps gives the
// image whose counter and time it takes instead.
void RunDeleteSequence(IRecordStore& store, CRecordBuffer& record, ILinkPasses* links = nullptr,
                       const CRecordBuffer* stamps = nullptr);
void RunCrossOutSequence(IRecordStore& store, CRecordBuffer& record, ILinkPasses* links = nullptr,
                         const CRecordBuffer* stamps = nullptr);

// The link passes of the sequences. A failure that is not an engine error
// becomes 70908 naming the data source. The add pass removes the record it
// refuses (its keys and words with it) before the error goes on; the
// modify passes write the old image back (its keys too when it was in the
// indexes).
void AddLinkPass(IRecordStore& store, ILinkPasses* links, CRecordBuffer& record);
void DeleteLinkPasses(ILinkPasses* links, const CRecordBuffer& record, bool crossOut);
void ModifyLinkPasses(IRecordStore& store, ILinkPasses* links, CRecordBuffer& old, CRecordBuffer& record,
                      bool oldWasActive);
