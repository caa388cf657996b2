#pragma once
// What the game asks of the web page around it (web/index.html). Browser build only.

#include <string>

namespace sh::web {

// Copies the saved files from memory into the browser's IndexedDB store. Calls while a copy
// is under way are gathered into one more copy after it.
void PersistStorage();
// False when the page found no usable persistent storage (denied, full, private mode):
// the game then plays on with a save that lasts until the tab closes.
bool StorageIsPersistent();
// Shows a message over the canvas (the game cannot go on).
void ShowFatal(const std::string& message);
// Tells the page the first frame is on screen (it hides the loading bar).
void FirstFrameShown();

// Fonts left out of the preloaded package: the page fetches one into the file system at
// `path` (its file name under fonts/ on the site). Returns true once it is there; false while
// it downloads or when it failed (the page logs why).
bool FetchFont(const std::string& path);

}  // namespace sh::web
