#pragma once

// Names of the named kernel objects that join the browser module, the main program and
// the side bars. Every event is auto-reset and created non-signalled; every block is
// zero-filled when first created.

namespace harvexa {

// Link hand-off: browser module (writer) to a new main program (reader).
inline constexpr char kLinkHandoffBlockName[] = "ApplicationKDownSharedMemLinksEx";  // LinkHandoffBlock
inline constexpr char kLinkReadyEventName[] = "ApplicationKDownExecEx";             // writer: a link is in the block
inline constexpr char kLinkTakenEventName[] = "ApplicationKDownDoneEx";             // reader: the link is taken

// Append: a second progress window hands its queue to the channel's owner.
inline constexpr char kAppendBlockName[] = "ApplicationKDownSharedMemUp";  // AppendBlock; its creator owns the channel
inline constexpr char kAppendMutexName[] = "ApplicationKDownFreeUp";       // held by a sender for each entry
inline constexpr char kEntryReadyEventName[] = "ApplicationKDownExecUp";   // sender: an entry is in the block
inline constexpr char kEntryTakenEventName[] = "ApplicationKDownDoneUp";   // owner: the entry is taken

// Progress: the owner's job reports to every side bar.
inline constexpr char kProgressBlockName[] = "ApplicationKDownSharedMemDown";  // ProgressBlock
inline constexpr char kProgressEventName[] = "ApplicationKDownDoneDown";       // a report is in the block
inline constexpr char kJobErrorEventName[] = "ApplicationKDownDoneError";      // the job ended with failures

// Commands: a side bar asks the owner's job to abort, skip, pause or resume.
inline constexpr char kCommandBlockName[] = "ApplicationKDownSharedMemAbort";  // CommandBlock
inline constexpr char kCommandMutexName[] = "ApplicationKDownFreeAbort";       // held by a side bar while it writes
inline constexpr char kCommandEventName[] = "ApplicationKDownExecAbort";       // a command is in the block

// Requests of a side bar to the owner's window.
inline constexpr char kExportLinksEventName[] = "ApplicationDHarvexaExportLinks";
inline constexpr char kShowWindowEventName[] = "ApplicationDHarvexaShowWindow";
inline constexpr char kHideWindowEventName[] = "ApplicationDHarvexaHideWindow";

}  // namespace harvexa
