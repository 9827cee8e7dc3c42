#pragma once
// Views (elements, properties, copies) of a variable built in its holder's
// block, a frame's local or a scope's variable: the block goes with the
// frame, whatever the views. The first view of such a variable leases it
// a storage block of its own beforehand; when the variable's storage is
// freed (its frame ends) while views remain, the views move to that block,
// set up afresh with the type's initial value, and the block is freed with
// the last of them. A variable that nothing views costs nothing more: its
// storage is freed as before.

class CVariable;

enum class ELocalView {
  kNotLocal,  // the source is no such variable nor a view of one: keep it otherwise
  kKept,      // the view is bound to the source's lease
  kNoMemory,  // the lease or the view's binding could not be made
};

// Binds the new view of the source to the lease of the local the source is
// or views.
ELocalView nKeepLocalView(CVariable& source, CVariable& view) noexcept;
