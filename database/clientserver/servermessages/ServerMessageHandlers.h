/*
 * Declares the functions that serve the messages a server sends without being asked, all through
 * one macro so that they share a single signature. A handler returns nothing, so a result for the
 * server has to be sent by the handler itself. The job it receives is filled on the connection's
 * receive thread with the code word, the frame, the target and the connection before its worker is
 * started.
 */
#pragma once
// The handlers of the 34 server messages, each taking the job and its
// payload. Those of the questions answer with a status; a handler whose
// engine work fails answers status 11 with the error.
#include "database/clientserver/engine/EngineWorkerPool.h"

// The signature is written here once: a parameter added to the macro changes every declaration
// below, and each definition must follow. The semicolon comes from the line that uses the macro.
#define KP_SERVER_MESSAGE_HANDLER(name) void name(SServerMessageJob& job, CFrameBuffer* frame)
KP_SERVER_MESSAGE_HANDLER(OnServerNotification);
KP_SERVER_MESSAGE_HANDLER(OnServerOrderedMessage);
KP_SERVER_MESSAGE_HANDLER(OnServerOrderedMessage1016);
KP_SERVER_MESSAGE_HANDLER(OnAskRecordCacheState);
KP_SERVER_MESSAGE_HANDLER(OnAskFileServerId);
KP_SERVER_MESSAGE_HANDLER(OnAskFileDescription);
KP_SERVER_MESSAGE_HANDLER(OnAskNameKnown);
KP_SERVER_MESSAGE_HANDLER(OnServerObjectError);
KP_SERVER_MESSAGE_HANDLER(OnAskContextSettings);
KP_SERVER_MESSAGE_HANDLER(OnAskFilePaths);
KP_SERVER_MESSAGE_HANDLER(OnProgressPosition);
KP_SERVER_MESSAGE_HANDLER(OnProgressMinimum);
KP_SERVER_MESSAGE_HANDLER(OnProgressMaximum);
KP_SERVER_MESSAGE_HANDLER(OnProgressAll);
KP_SERVER_MESSAGE_HANDLER(OnServerEvent);
KP_SERVER_MESSAGE_HANDLER(OnServerDisconnect);
KP_SERVER_MESSAGE_HANDLER(OnReadLocalFileBlock);
KP_SERVER_MESSAGE_HANDLER(OnWriteLocalFileBlock);
KP_SERVER_MESSAGE_HANDLER(OnRelayRequest);
KP_SERVER_MESSAGE_HANDLER(OnMemoChunk);
KP_SERVER_MESSAGE_HANDLER(OnGiveMemoChunk);
KP_SERVER_MESSAGE_HANDLER(OnOpenMemoReceiver);
KP_SERVER_MESSAGE_HANDLER(OnShutdownTransport);
KP_SERVER_MESSAGE_HANDLER(OnAskFileList);
KP_SERVER_MESSAGE_HANDLER(OnAskPasswords);
KP_SERVER_MESSAGE_HANDLER(OnAskCachedRecord);
KP_SERVER_MESSAGE_HANDLER(OnHistoryChunk);
KP_SERVER_MESSAGE_HANDLER(OnReadUploadBlock);
KP_SERVER_MESSAGE_HANDLER(OnIgnoredBlock);
KP_SERVER_MESSAGE_HANDLER(OnServerCallBlock);
KP_SERVER_MESSAGE_HANDLER(OnServerCallBlockEcho);
KP_SERVER_MESSAGE_HANDLER(OnCloseViewsOfPath);
KP_SERVER_MESSAGE_HANDLER(OnAskLogicalName);
#undef KP_SERVER_MESSAGE_HANDLER
