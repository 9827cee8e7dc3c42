#pragma once
// The command of GRANT and REVOKE: the rights as a bit set, the objects named
// after ON with their places, and the grantees. It writes the statement back
// with the rights in bit order.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/commands/SqlCommand.h"

namespace sql {

// What follows ON: nothing, DATABASE, a list of objects.
enum SqlGrantObjectKind : int32_t {
  kGrantNoObject = 1,
  kGrantDatabase = 2,
  kGrantUnset = 4,
  kGrantObjects = 12,
};

// The rights that only stand alone.
inline constexpr uint64_t kRightsAll = uint64_t{0x10000000} << 32;
inline constexpr uint64_t kRightsAllPrivileges = uint64_t{0x20000000} << 32;

class CSqlGrantCommand : public CSqlCommand {
 public:
  using CSqlCommand::CSqlCommand;

  struct ObjectEntry {
    std::u16string name;
    SqlNamePosition position{};
  };

  void SetRevoke(bool bRevoke) noexcept { m_bRevoke = bRevoke; }
  bool bRevoke() const noexcept { return m_bRevoke; }
  // Adds the value to the rights; the location is the rights clause's.
  void AddRights(uint64_t value, const SqlNamePosition& location) noexcept;
  // The grammar reads the objects and the grantees from the last written to
  // the first: each name goes before those added so far, so that the lists
  // keep the order written.
  void AddObjectName(const std::u16string& name, const SqlNamePosition& location);
  void AddGrantee(const std::u16string& name);
  void SetGrantObjectKind(int32_t kind, bool bTable) noexcept;

  uint64_t nRights() const noexcept { return m_rights; }
  const SqlNamePosition& RightsLocation() const noexcept { return m_rightsLocation; }
  int32_t nObjectKind() const noexcept { return m_objectKind; }
  bool bTableFlag() const noexcept { return m_bTable; }
  const std::vector<ObjectEntry>& Objects() const noexcept { return m_objects; }
  const std::vector<std::u16string>& Grantees() const noexcept { return m_grantees; }

  // The statement text; false when the rights hold no known right.
  // Refused unless only checked from descriptions or run on one server.
  bool bCheck(ISqlNameResolver& resolver) override;
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  const char16_t* pszGetObjectName(int32_t index, SqlNamePosition* position) const noexcept override;

 private:
  bool bWriteRights(std::u16string& text) const;

  std::vector<ObjectEntry> m_objects;
  std::vector<std::u16string> m_grantees;
  uint64_t m_rights = 0;
  SqlNamePosition m_rightsLocation{};
  int32_t m_objectKind = kGrantUnset;
  bool m_bRevoke = false;
  bool m_bTable = false;
};

}  // namespace sql
