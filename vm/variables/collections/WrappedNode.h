#pragma once
// The variant member node that an instance of MembreVariant wraps, as the
// collection roads of instances meet it: a node that holds neither members
// nor a value becomes an array node before it is used as a collection.
class CExecContext;
class CInstance;
class CVariantMember;
class CXError;

// Whether the instance is of MembreVariant.
bool bWrapsVariantNode(CInstance* pInstance) noexcept;
// The wrapped node as the variant host knows it (no reference: the
// instance keeps it), made an array node when it holds nothing; null when
// the instance wraps no node (or there is no host), with the error set when
// the array cannot be made.
CVariantMember* pPrepareWrappedNode(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept;
