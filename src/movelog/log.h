// The move log "zaznam.dat": record 0 the starting hole, then source and target of each move.
// PoziceZaznam records make the current position; the rest of the file is redo history.
#pragma once
#include "board/rules.h"
#include "platform/types.h"

constexpr const char* kZaznamName = "zaznam.dat";

// Creates the empty log (Menu start); on failure the program reports it and ends.
void VytvorZaznam();
// Records the starting hole at board index index (game screen, first click).
void ZaznamenejStart(Integer index);
// Records one move at PoziceZaznam and cuts the log after it; PoziceZaznam += 2.
void ZaznamenejDoSouboru(const TahRec& tah);
void OTahZpet();     // undo one step
void OTahDopredu();  // redo one step
void JedDoKonce();   // redo every step redo may take
void VsechnoZpet();  // restart on the same board, empty log
// Empties the log (truncate to no records).
void VyprazdniZaznam();
// The log's length in records.
Integer DelkaZaznamu();
