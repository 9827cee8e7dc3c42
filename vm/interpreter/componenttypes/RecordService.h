#pragma once
// The record service of the machine: what it asks of the database engine
// for instances of the engine's record type (Enregistrement). A text given
// to a record variable names a data file whose current record the
// variable takes. The other services of the instance values are not this
// machine's: they decline.
class IInstanceValueHost;

IInstanceValueHost* pRecordServiceHost() noexcept;
