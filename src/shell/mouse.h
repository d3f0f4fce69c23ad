// The program's mouse module: the eight driver operations it uses, each through the
// interrupt 33h register record.
#pragma once
#include "platform/types.h"

void ZobrazKurzor();                                                // 1: show the pointer
void ZhasniKurzor();                                                // 2: hide the pointer
void ZjistiKurzor(Integer& Stisk, Integer& Horiz, Integer& Vert);   // 3: buttons, x, y
void NastavKurzor(Integer Horiz, Integer Vert);                     // 4: move the pointer
void DefRozsahX(Integer MinX, Integer MaxX);                        // 7: confine x
void DefRozsahY(Integer MinY, Integer MaxY);                        // 8: confine y
void DefGrafKurzor(Integer XRef, Integer YRef, const Word& Maska);  // 9: shape, hot spot
void DefCitlivost(Integer Horiz, Integer Vert);                     // 15: mickeys per 8 pixels

// Polls into the globals Stisk, Hor, Ver.
void Poll();

// The main screen's pointer range, x 103..537 and y 43..437: the main menu sets it, and every
// screen and dialog opened from the menu gives it back when it closes.
constexpr Integer kMenuMinX = 103, kMenuMaxX = 537, kMenuMinY = 43, kMenuMaxY = 437;
void SetMenuPointerRange();
