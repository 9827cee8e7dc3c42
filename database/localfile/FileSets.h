#pragma once
// The exchange of a changed file set with the set it replaces: data,
// index, full-text and memo files exchanged (or moved, for a part only one
// set has) part by part; a part that fails puts the parts before it back,
// so both sets stay whole.
struct CStructureChange;

// Raises the failing part's file error as an internal error of the local
// file engine, both sets as they were. When a part cannot be put back, its
// error is raised instead, the sets are left mixed and whole is cleared.
void ExchangeFileSets(CStructureChange& plan, bool* whole = nullptr);
// The exchange, then what is left at the new base (the old files) deleted;
// when the exchange fails the new set is deleted and the error passes on,
// unless a part could not be put back: then every file is kept.
// An old data file that another data file object opened meanwhile puts
// both sets back and is refused (system error 32, level 2). Until the
// exchange is kept or put back, the new data file opens nowhere else.
void CommitFileExchange(CStructureChange& plan);
// Deletes the new set; failures are ignored.
void DeleteNewFiles(const CStructureChange& plan);
