#pragma once
// The objects the SQL library hands the database engine by kind: the query
// manager (30), the filter factory (31) and the "SQLManager" (32) that takes
// the engine's interface. They share a head of ten operations in fixed slot
// order; the engine owns each object and destroys it through slot 6. The
// classes are not final: a caller in another deliverable must reach this
// library's operations through the table, never a copy of its own.
#include <cstdint>

class ISqlLibraryEngine;
class CSqlRequestDescription;  // made by the execution layer

namespace sql {

// The kinds pQueryProxy answers.
enum SqlObjectKind : uint32_t {
  kKindSqlRequest = 6,         // "SqlSauve"
  kKindQueryManager = 30,      // "RequeteManager"
  kKindFilterManager = 31,     // "SQLFilterManager"
  kKindSqlManager = 32,        // "SQLManager"
};

class CSqlServiceObject {
 public:
  virtual uint32_t nInterfaceVersion() noexcept = 0;                       // 0
  virtual uint32_t nSecondVersion() noexcept = 0;                          // 1
  virtual uint32_t nComponentNumber() noexcept;                            // 2: 28
  virtual CSqlServiceObject* Reserved3() noexcept { return this; }         // 3
  virtual CSqlServiceObject* Reserved4() noexcept { return this; }         // 4
  virtual CSqlServiceObject* Reserved5() noexcept { return this; }         // 5
  virtual void Release() noexcept { Destroy(1); }                          // 6
  virtual uint32_t nReserved7() noexcept { return 1; }                     // 7
  virtual uint32_t nReserved8() noexcept { return 0; }                     // 8
  virtual uint32_t nReserved9() noexcept { return 1; }                     // 9

 protected:
  // The deleting destructor, in each kind's own last slot.
  virtual void Destroy(uint32_t flags) noexcept = 0;
  ~CSqlServiceObject() = default;
};

// Kind 32: takes the engine's interface (only the first hand-over counts).
class CSqlManagerObject : public CSqlServiceObject {
 public:
  uint32_t nInterfaceVersion() noexcept override { return 2; }
  uint32_t nSecondVersion() noexcept override { return 1; }
  virtual void SetEngine(ISqlLibraryEngine* engine) noexcept;              // 10
  virtual CSqlRequestDescription* pNewRequestDescription() noexcept;       // 11
  virtual void Reserved12() noexcept {}                                    // 12

 protected:
  void Destroy(uint32_t flags) noexcept override;                          // 13
  virtual ~CSqlManagerObject() = default;  // after every slot of the kind
};

// Kind 31: the factory of filter and request-description objects.
class CSqlFilterManagerObject : public CSqlServiceObject {
 public:
  uint32_t nInterfaceVersion() noexcept override { return 1; }
  uint32_t nSecondVersion() noexcept override { return 1; }
  virtual void* pNewFilter() noexcept;                                     // 10
  virtual void* pNewFilterWith(int32_t first, int32_t second) noexcept;    // 11
  virtual CSqlRequestDescription* pNewRequestDescription() noexcept;       // 12

 protected:
  void Destroy(uint32_t flags) noexcept override;                          // 13
  virtual ~CSqlFilterManagerObject() = default;
};

// Kind 30: the query manager; its own operations come with the execution
// layer, after the head.
class CSqlQueryManagerObject : public CSqlServiceObject {
 public:
  uint32_t nInterfaceVersion() noexcept override { return 2; }
  uint32_t nSecondVersion() noexcept override { return 2; }

 protected:
  void Destroy(uint32_t flags) noexcept override;
  virtual ~CSqlQueryManagerObject() = default;

 private:
  uint32_t working_[2] = {0, 0};
};

// pQueryProxy: a new object of that kind, or null for a kind not served.
void* pNewServiceObject(uint32_t kind) noexcept;

}  // namespace sql
