// The localised texts of the test database: the system's own numbers and the failure texts
// this program adds (325 upward). A look-up that fails gives an empty text.
#pragma once

#include <cstdint>
#include <string>

namespace testdb {

namespace dbtext {
constexpr int32_t ProgramTitle = 2;
constexpr int32_t EraseTitle = 25;
// Flashed when a save finds no free slot. FullForRecording is the counterpart for a recording.
constexpr int32_t DatabaseFull = 26;
constexpr int32_t NearlyFull = 28;
constexpr int32_t TestSaved = 29;
constexpr int32_t ReportTitle = 71;
constexpr int32_t SubjectLabel = 72;
constexpr int32_t DateLabel = 73;
constexpr int32_t GraphPageTitle = 76;
constexpr int32_t TestedOn = 77;
constexpr int32_t Printed = 78;
constexpr int32_t EraseRecording = 86;
constexpr int32_t EraseTest = 87;
// Used twice: alone on the strip, and in the box before RecordingNotDeletedWhy and the reason, so
// it must read well both ways.
constexpr int32_t RecordingNotDeleted = 88;
constexpr int32_t EntryErased = 89;
constexpr int32_t OpeningTest = 106;
// Stored in each recording's entry as its case tag, which is also the key of its tree node. If
// this text changes, later recordings are listed under a new node.
constexpr int32_t RecordingsTag = 107;
constexpr int32_t FullForRecording = 108;
// Added by this program.
constexpr int32_t WriteFailed = 325;
// The default of `afterwards`. It follows the full stop of the failure text with nothing put
// between.
constexpr int32_t KeptInMemory = 326;
constexpr int32_t SubjectMissing = 327;
constexpr int32_t FieldTooLong = 328;
// The slot number follows directly, then the reason in brackets.
constexpr int32_t DamagedFrom = 329;
constexpr int32_t DamagedCopied = 330;
constexpr int32_t DamagedNotCopied = 331;
constexpr int32_t RecordingLeft = 332;
constexpr int32_t NoOpenWhileTesting = 333;
constexpr int32_t PrintFailed = 334;
constexpr int32_t PrintedToFile = 335;
constexpr int32_t RecordingNotDeletedWhy = 336;
constexpr int32_t DatabaseUnreadable = 337;
constexpr int32_t FieldCaseTag = 338;
constexpr int32_t FieldSubject = 339;
constexpr int32_t FieldTestTime = 340;
constexpr int32_t FieldProfile = 341;
constexpr int32_t FieldNotes = 342;
constexpr int32_t FieldIssueCell = 343;
// Follows the number directly, with the closing bracket after it.
constexpr int32_t Bytes = 344;
constexpr int32_t NothingPrinted = 345;
constexpr int32_t EndWriteFailed = 346;
constexpr int32_t EndNotInFile = 347;
constexpr int32_t EndTestOf = 348;
constexpr int32_t EndRecording = 349;
constexpr int32_t EndEraseOf = 396;
// The code page number stands between this text and TestStoredCodePageLacks, so the two form one
// sentence.
constexpr int32_t TestStoredCodePage = 390;
constexpr int32_t TestStoredCodePageLacks = 391;
constexpr int32_t RecordingNotEnteredCodePage = 392;
constexpr int32_t RecordingCodePageAdvice = 393;
// Takes the place of FieldSubject when a recording is refused for its letters, since its Subject
// is the name of the recording.
constexpr int32_t FieldRecordingName = 394;
constexpr int32_t EndEnteredNextStart = 473;
// Ends the message of one failed entry, while EndEnteredNextStart heads the list at the program's
// end.
constexpr int32_t EnteredNextStart = 474;
// The caption strip's lines of the notes above (their whole texts go to the debug trace).
constexpr int32_t NoteWriteFailed = 400;
constexpr int32_t NotePrintedToFile = 401;
constexpr int32_t NotePrintFailed = 402;
constexpr int32_t NoteFieldTooLong = 405;
constexpr int32_t NoteRecordingNameTooLong = 406;
constexpr int32_t NoteUnreadable = 407;
constexpr int32_t NoteDamaged = 408;
constexpr int32_t NoteRecordingNotDeleted = 409;
constexpr int32_t NoteRecordingLeft = 410;
constexpr int32_t NoteNoOpenWhileTesting = 411;
constexpr int32_t NoteTestCodePage = 434;
constexpr int32_t NoteRecordingCodePage = 435;
}  // namespace dbtext

std::string db_text(int32_t number);

}  // namespace testdb
