#pragma once
// The execution contexts in a program dump: each context the dump covers
// is an item of the dump that writes the context's state (who it is, its
// current call, its saved run state and the code objects of its call
// chain) after the dump's body.
#include <cstdint>
#include <deque>

#include "vm/startup/dump/DumpStream.h"

class CExecContext;

// The dump mode bit that asks for the dump's own context's current code.
constexpr uint32_t kDumpWithMainCode = 0x1;

// Writes the context into the dump's data as one block: 0, or 1 when a
// write failed (the blocks already opened are closed).
int32_t WriteContextState(CExecContext& context, CDumpStream& dump) noexcept;

// The context items of one dump: the dump's own context (the main
// context), the contexts below it and the contexts that own them, each
// once (the dump's table of objects met keeps them apart), those of the
// main context's thread only.
class CContextDumpItems {
 public:
  // Gathers the contexts and adds their items to the dump, which writes
  // them while this object lives; false when memory ran out.
  bool bAddTo(CDumpStream& dump) noexcept;

 private:
  class CItem final : public IDumpItem {
   public:
    CItem(CExecContext& context, bool main) noexcept : m_context(context), m_main(main) {}
    uint32_t nKind() const noexcept override { return m_main ? kDumpItemMainContext : kDumpItemContext; }
    uint64_t nIdentity() const noexcept override;
    void Words(uint32_t words[3]) const noexcept override { words[0] = words[1] = words[2] = 0; }
    int32_t nWrite(CDumpStream& dump) noexcept override { return WriteContextState(m_context, dump); }

   private:
    CExecContext& m_context;
    bool m_main;
  };
  static bool bOnDumpThread(const CExecContext* context, CDumpStream& dump) noexcept;
  bool bMeet(CExecContext* context, CDumpStream& dump, bool main);
  bool bMeetTree(CExecContext& context, CDumpStream& dump);

  std::deque<CItem> m_items;
};
