// The word that a file of the game's folder is complete on disk: a save renamed into place,
// the standard board written. A backend whose files live in memory until it copies them to
// lasting storage (the browser's) listens for it; the others need nothing.
#pragma once
#include <functional>
#include <string>

namespace platform {
// Called by the file formats once the file name (in the game's folder) is written in full.
void FileSaved(const std::string& name);
// Who hears FileSaved; an empty function for nobody (the default).
void SetFileSavedHook(std::function<void(const std::string&)> hook);
}  // namespace platform
