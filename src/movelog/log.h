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

// Creates the empty log (Menu start); on failure the program reports it and ends.
void CreateLog();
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
