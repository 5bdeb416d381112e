// Text numbers of the caption strip's lines of the program's own notes that the main window
// and the program's start tell (the test database's are in testdb/database_texts.h). The
// whole text of each note goes to the debug trace.
#pragma once

#include <cstdint>

namespace mainwindow::notetext {
constexpr int32_t NotesToFile = 403;
constexpr int32_t NotesNotPrinted = 404;
constexpr int32_t MixerPutBack = 412;
constexpr int32_t MixerLeftChanged = 413;
constexpr int32_t MixerNotSetUp = 414;
constexpr int32_t MixerRestoreUnwritable = 415;
constexpr int32_t LineInputNotChosen = 416;
constexpr int32_t OnlineNotSetUp = 417;
constexpr int32_t SettingsRecordUnread = 418;
constexpr int32_t SettingsRecordUnsaved = 419;
constexpr int32_t PicturesMissing = 420;
constexpr int32_t LiveNotSetUp = 421;
constexpr int32_t ThresholdsFaults = 422;
constexpr int32_t ProgramSettingsFaults = 423;
constexpr int32_t ComponentsNotRegistered = 424;
constexpr int32_t ColoursUnread = 426;
constexpr int32_t ColoursDamaged = 427;
constexpr int32_t FolderReadOnly = 428;
constexpr int32_t MixerRestoreUnused = 429;
// 430 and 431 are the tools window's notes of a test started on a silent line.
constexpr int32_t UnfinishedRecordingKept = 432;
constexpr int32_t UnfinishedRecordingNotKept = 433;
constexpr int32_t UnenteredRecordingFound = 475;
// A recording of this run that its naming did not drop, kept as a recorded test starts.
constexpr int32_t UnnamedRecordingKept = 436;
constexpr int32_t UnnamedRecordingNotKept = 437;
// Files of the program's folder that this user cannot rewrite (another user's), at the start.
constexpr int32_t UnwritableFiles = 520;
// 434 and 435 are the test database's code-page notes (a test kept with "?", a recording refused).
// The first and last number of the notes' lines, the test database's included.
constexpr int32_t First = 400;
constexpr int32_t Last = 437;
}  // namespace mainwindow::notetext
