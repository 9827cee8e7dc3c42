#pragma once
// ILinkPasses: the referential-integrity passes of one write of a data
// source (made with the write's options), run by the write sequences once
// the record and its keys are stored. Each pass raises the integrity error
// of the link that refuses the write; undoing the write is the sequence's
// part.
#include <string>

class CRecordBuffer;

class ILinkPasses {
 public:
  // The linked records a new record's key values require.
  virtual void AddPass(const CRecordBuffer& record) = 0;
  // The rules of the links whose owner record goes (crossed out: the
  // members it takes with it are crossed out too).
  virtual void DeletePasses(const CRecordBuffer& record, bool crossOut) = 0;
  // The rules of the links whose key value changes from the old image's,
  // then the add pass for those values.
  virtual void ModifyPasses(const CRecordBuffer& old, const CRecordBuffer& record) = 0;
  // The logical name of the data source, for the errors of a pass.
  virtual std::u16string SourceName() const = 0;

 protected:
  ~ILinkPasses() = default;
};
