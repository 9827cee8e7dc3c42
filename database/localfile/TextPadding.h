#pragma once
// Fixed-size 8-bit texts of files whose description stores them padded
// with spaces.
class CFileDescription;
class CRecordBuffer;

class CItemDescription;

// Every element of the fixed-size 8-bit text item padded with spaces up to
// its size less the terminator, which stays 0; the item then has a value.
// Other items are left as they are.
void PadTextWithBlanks(const CItemDescription& item, CRecordBuffer& record);
// The same for every item of the description.
void FillTextsWithBlanks(const CFileDescription& description, CRecordBuffer& record);
