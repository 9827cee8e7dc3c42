#pragma once
// Services of the interpreter and of the database component that the
// instance-value operations call: the record service of record instances,
// the class's conversion from a value and the structural copy of a value
// into an instance. Without a host installed each of them declines.
#include <cstdint>
#include <string>

class CExecContext;
class CInstance;
class CXError;
struct CStackEntry;

// Answers of the structural copy, as the copying visit gives them.
enum : int32_t {
  kStructureStructured = 1,  // the source is structured: its members were copied (or failed)
  kStructureDone = 3,        // the visit did the copy itself
};

class IInstanceValueHost {
 public:
  // The record service's assignment of a text to a record instance.
  virtual bool bRecordFromText(CInstance* pRecord, const char16_t* pszText, CExecContext* pContext,
                               CXError* pError) noexcept = 0;
  // The name, number and text the record service gives for a record
  // instance in its binary form; false when the service is absent.
  virtual bool bRecordIdentity(CInstance* pRecord, std::u16string* pName, int32_t* pnNumber,
                               std::u16string* pText) noexcept = 0;
  // The class's conversion from the value; true when it accepted.
  virtual bool bConvertFrom(CInstance* pTarget, const CStackEntry& source, CExecContext* pContext,
                            CXError* pError) noexcept = 0;
  // Visits the source with a copying visitor into the instance (bit 1 of
  // the flags passed on); kStructureDone, or kStructureStructured with
  // *pbCopied telling whether the members were copied, or any other answer
  // when the source is not structured.
  virtual int32_t nCopyStructure(CInstance* pTarget, const CStackEntry& source, uint32_t nFlags, bool* pbCopied,
                                 CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IInstanceValueHost() = default;
};

void SetInstanceValueHost(IInstanceValueHost* pHost) noexcept;
IInstanceValueHost* pInstanceValueHost() noexcept;
