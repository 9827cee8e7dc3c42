#pragma once
// A record changed by another writer between its read and its write: the
// items whose values differ between two images, and the error that tells
// the writer so.
#include <string>

class CFileDescription;
class CPhysicalFile;
class CRecordBuffer;

// The names of the items whose values (or whose having a value) differ,
// in description order, joined with "\r\n"; composite keys and memo items
// are not compared. Empty when none differs.
std::u16string pszListChangedItems(const CFileDescription& description, const CRecordBuffer& a,
                                   const CRecordBuffer& b);

// Raises 70408 naming the file, the changed items (empty when unknown) and
// the data source.
[[noreturn]] void RaiseConcurrentChange(const CPhysicalFile& file, const std::u16string& changed,
                                        const std::u16string& sourceName);
