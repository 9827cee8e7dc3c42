#pragma once
// The binary form in which an instance is written into a byte-buffer
// stream (integers 32-bit little-endian; sized blocks start with a length
// that counts itself; texts are string records):
//   sized block {
//     class name;
//     sized block { for a record instance: sized block { name, number, text } };
//     member count; per written member: sized block { index, typed value };
//     empty sized block;
//     collection member count; per written collection member of a list
//     kind (4, 8): sized block { index, kind, element count, each element
//     instance in this form }; of kind 6: sized block { index, kind, count,
//     per key: sized block { key, the element instance when it is one } };
//     empty sized block }
// No instance gives an empty outer block. Writing never fails: what cannot
// be read is left out and the counts say what was written. An instance met
// again inside its own collections is written as no instance.
class CBinaryStream;
class CInstance;

void WriteInstanceBinary(CBinaryStream& stream, CInstance* pInstance) noexcept;
