#pragma once
// Windows, reports and objects that carry a database context of their own,
// and the hand-over of such a context to the control library (table place
// 121).
#include <cstdint>

class IDatabaseContext;

// A window, report or object as a source of a database context.
class IDatabaseContextSource {
 public:
  // The database context attached to it, with one more reference for the
  // caller; null when it has none.
  virtual IDatabaseContext* pAttachedDatabaseContext() noexcept = 0;

 protected:
  ~IDatabaseContextSource() = default;
};

// The database context of a source, with one reference for the caller: the
// one attached to it. A new one made for a source without one needs the
// database engine, which this machine does not have: null then, as for no
// source. The flag is that making's, and is not read here.
IDatabaseContext* pDatabaseContextFromSource(IDatabaseContextSource* pSource, uint32_t nFlag) noexcept;
