#pragma once
// The iterator of a FOR EACH loop over the rows of a list-like control: it
// walks the rows through the control's row enumerator and, unless asked not
// to, moves the control's current row along.
#include <cstdint>

struct CStackEntry;

// The row operation of the control whose rows are walked.
class IRowControl {
 public:
  // Shows the row as the control's current one (-1: none).
  virtual void SetCurrentRow(int32_t nRow) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IRowControl() = default;
};

// A walk over a control's rows.
class IRowEnumerator {
 public:
  // The first or next row into *pnRow; false when there is none.
  virtual bool bFirst(int32_t* pnRow) noexcept = 0;
  virtual bool bNext(int32_t* pnRow) noexcept = 0;
  virtual int32_t nCount() noexcept = 0;
  virtual int32_t nValueAt(int32_t nPosition) noexcept = 0;
  // Ends the walk with a code other than 0.
  virtual void Finish(int32_t nCode) noexcept = 0;
  // The control walked, null when there is none. The enumerator holds one
  // reference to it for the iterator, which gives it back when it closes.
  virtual IRowControl* pControl() noexcept = 0;
  virtual void Destroy() noexcept = 0;

 protected:
  ~IRowEnumerator() = default;
};

class CRowIterator {
 public:
  // Flags: the count is the enumerator's plus one; the control's current
  // row is never moved.
  static constexpr uint32_t kCountOneMore = 0x2;
  static constexpr uint32_t kKeepControlRow = 0x4;

  // Takes the enumerator (destroyed when the iterator closes).
  CRowIterator(IRowEnumerator* pEnumerator, uint32_t nFlags) noexcept : m_pEnumerator(pEnumerator), m_nFlags(nFlags) {}
  CRowIterator(const CRowIterator&) = delete;
  CRowIterator& operator=(const CRowIterator&) = delete;
  ~CRowIterator() { Close(0); }

  // kStepElement when a next row exists, kStepOver when the walk has ended
  // (the iterator is then closed with code 0).
  int32_t bNext() noexcept;
  // The same for the first row, after the control is told no row is
  // current; without a row the iterator is closed with code 1.
  int32_t bFirst() noexcept;
  // The enumerator's count plus one with kCountOneMore, else nDefault.
  int32_t nCount(int32_t nDefault) noexcept;
  // The enumerator's value at the position as a 32-bit integer; false once
  // the iterator is closed.
  bool bCurrent(int32_t nPosition, CStackEntry* pOut) noexcept;
  // Hands a code other than 0 to the enumerator, tells the control no row
  // is current, gives the control back and destroys the enumerator.
  void Close(int32_t nCode) noexcept;

 private:
  int32_t nStep(bool bFound, int32_t nRow, int32_t nEndCode) noexcept;
  void TellControl(int32_t nRow) noexcept;

  IRowEnumerator* m_pEnumerator;
  uint32_t m_nFlags;
};
