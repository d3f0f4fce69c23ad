// The save and load dialogs of the main menu.
#pragma once

void UlozitCo(bool hru);
void NahrajCo(bool hru);
