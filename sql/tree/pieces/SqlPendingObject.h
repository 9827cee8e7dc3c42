#pragma once
// What the parse object keeps for the grammar besides nodes: each piece a
// builder made (a literal value, a name, a list) until another builder
// takes it over; what is left when the parse object goes is deleted then.
namespace sql {

class CSqlPendingObject {
 public:
  CSqlPendingObject() = default;
  CSqlPendingObject(const CSqlPendingObject&) = default;
  CSqlPendingObject& operator=(const CSqlPendingObject&) = default;
  virtual ~CSqlPendingObject() = default;
};

}  // namespace sql
