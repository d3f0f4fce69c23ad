/*
 * Each operation loads its arguments into one shared register record, puts the service number in
 * ax and raises interrupt 33h; a poll reads its results from that record.
 */
#include "shell/mouse.h"

#include "platform/mouse.h"
#include "shell/globals.h"

namespace {
Registers Reg;  // the module's register record, reused by every call

void Call(Word service) {
  Reg.ax = service;
  Intr(0x33, Reg);
}

void CallWith(Word service, Integer cx, Integer dx) {
  Reg.cx = static_cast<Word>(cx);
  Reg.dx = static_cast<Word>(dx);
  Call(service);
}
}  // namespace

void ZobrazKurzor() {
  Call(1);
}
void ZhasniKurzor() {
  Call(2);
}

void ZjistiKurzor(Integer& Stisk, Integer& Horiz, Integer& Vert) {
  Call(3);
  // The answer must be copied out here, before another call reuses Reg.
  Stisk = static_cast<Integer>(Reg.bx);
  Horiz = static_cast<Integer>(Reg.cx);
  Vert = static_cast<Integer>(Reg.dx);
}

void NastavKurzor(Integer Horiz, Integer Vert) {
  CallWith(4, Horiz, Vert);
}
void DefRozsahX(Integer MinX, Integer MaxX) {
  CallWith(7, MinX, MaxX);
}
void DefRozsahY(Integer MinY, Integer MaxY) {
  CallWith(8, MinY, MaxY);
}

void DefGrafKurzor(Integer XRef, Integer YRef, const Word& Maska) {
  Reg.bx = static_cast<Word>(XRef);
  // Only the address is passed, so Maska must be the first of the shape's 32 words; dx itself goes
  // as 0.
  Reg.es_dx = &Maska;
  CallWith(9, YRef, 0);
}

void DefCitlivost(Integer Horiz, Integer Vert) {
  CallWith(15, Horiz, Vert);
}

void Poll() {
  ZjistiKurzor(G().Stisk, G().Hor, G().Ver);
}

void SetMenuPointerRange() {
  DefRozsahX(kMenuMinX, kMenuMaxX);
  DefRozsahY(kMenuMinY, kMenuMaxY);
}
