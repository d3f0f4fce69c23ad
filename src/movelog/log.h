// The move log "zaznam.dat": record 0 the starting hole, then source and target of each move.
// PoziceZaznam records make the current position; the rest of the file is redo history.
#pragma once
#include <array>
#include <vector>

#include "board/rules.h"
#include "platform/types.h"

constexpr const char* kMoveLogName = "zaznam.dat";

// Every record is a 16-bit signed number, least significant byte first, whatever the host.
// The game and board files store their records and 16-bit fields the same way.
Integer Decode16(const Byte* bytes);  // the two bytes at bytes
std::array<Byte, 2> Encode16(Integer value);

// One record at the log's position. A read that comes short ends the program (run-time
// error 100), a write that cannot complete too (101).
Integer ReadRecord();
void WriteRecord(Integer value);
// One record at the log's position; false, and value as it was, at the log's end.
bool TryReadRecord(Integer& value);
// count records at the log's position in one read; records in one write.
std::vector<Integer> ReadRecords(int count);
void WriteRecords(const std::vector<Integer>& records);

// Whether records fit a board of width x height cells: a starting hole, and each cell of a
// move, is a cell index 1..width x height; a move's source and target lie two apart along one
// row or one column, so the jumped cell lies between them on the board too. Only the places
// are checked, not the cells' codes nor the rules: what was recorded is applied, and the
// editor's "+-" changes the cells while the log stays.
bool IsCellRecord(Integer index, int width, int height);
bool IsMoveRecord(Integer from, Integer to, int width, int height);

// The log's readers for the board Pole. The log is a file of the current directory that may
// change under the running game: a record that does not fit the board ends the program as a
// read that comes short does (run-time error 100), before the board or a file changes.
// The starting hole at the log's position.
Integer ReadStartRecord();
// A move at the log's position into from and to.
void ReadMoveRecords(Integer& from, Integer& to);
// The same at the replay, which takes a pair that cannot be read whole as the log's end: false
// there.
bool TryReadMoveRecords(Integer& from, Integer& to);
// Records 0 to count - 1 as a saved game holds them: the starting hole, then the moves.
std::vector<Integer> ReadGameRecords(int count);

// Creates the empty log (Menu start); on failure the program reports it and ends.
void CreateLog();
// The message of a move log that cannot be created (yellow on red), without ending anything:
// CreateLog's, and the start's for a folder where no file can be made.
void SayCannotCreateLog();
// Records the starting hole at board index index (game screen, first click).
void RecordStart(Integer index);
// Records one move at PoziceZaznam and cuts the log after it; PoziceZaznam += 2.
void ZaznamenejDoSouboru(const TahRec& tah);
void OTahZpet();     // undo one step
void OTahDopredu();  // redo one step
void JedDoKonce();   // redo every step redo may take
void VsechnoZpet();  // restart on the same board, empty log
// Empties the log (truncate to no records).
void ClearLog();
// The log's length in records.
Integer LogLength();
