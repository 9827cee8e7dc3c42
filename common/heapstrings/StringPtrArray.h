#pragma once
// Growable array of heap-string holders with search, sort, join and split.
// The array owns every holder and its text.
#include <cstdint>

#include "common/containers/DynArray.h"

class CStringPtrArray : public CDynArray {
public:
  CStringPtrArray() : CDynArray(sizeof(char16_t**), 1) {}
  ~CStringPtrArray() override;

  virtual void AppendAll(const CStringPtrArray& other);                     // 5
  virtual bool bAdd(const char16_t* text, uint32_t extra = 0);              // 6
  virtual bool bAddHolder(char16_t* const* holder, uint32_t extra = 0);     // 7
  virtual bool bInsertAt(const char16_t* text, uint32_t index);             // 8
  virtual bool bInsertHolderAt(char16_t* const* holder, uint32_t index);    // 9
  // 10, 11: a new holder at index; the holder that was there is not freed
  // (whoever took it with GetAt keeps it).
  virtual bool bSetAt(const char16_t* text, uint32_t index);
  virtual bool bSetHolderAt(char16_t* const* holder, uint32_t index);
  virtual void RemoveAt(uint32_t index);                                    // 12
  virtual void RemoveAll();                                                 // 13
  virtual char16_t** GetAt(uint32_t index) const;                           // 14
  // 15: first index at or after start whose text equals text (exactly, or
  // ignoring case and accents); -1 when none.
  virtual int32_t nFind(const char16_t* text, bool exact, int32_t start) const;
  virtual void Sort();            // 16
  virtual void SortNoCase();      // 17
  virtual void SortDescending();  // 18
  virtual bool bJoin(char16_t** destination, const char16_t* separator) const;  // 19
  virtual void Split(const char16_t* text, const char16_t* separator);         // 20
  virtual void SplitHolder(char16_t* const* holder, const char16_t* separator);// 21
  virtual void AddRepeated(const char16_t* text, int32_t n);                   // 22
  virtual bool bAddN(const char16_t* text, int32_t n);                          // 23

  // Text at index, "" for a null holder text.
  const char16_t* pszAt(uint32_t index) const;

private:
  char16_t** pNewHolder(const char16_t* text, int32_t n);
  static void FreeHolder(char16_t** holder);
};
