#pragma once
// Fixed-size 8-bit texts of files whose description stores them padded
// with spaces.
class CFileDescription;
class CRecordBuffer;

// Every element of every fixed-size 8-bit text item padded with spaces up
// to its size less the terminator, which stays 0; the items then have a
// value.
void FillTextsWithBlanks(const CFileDescription& description, CRecordBuffer& record);
