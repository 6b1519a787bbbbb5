#pragma once
// The Qt application object of targets whose reader needs one (fonts of a text document).

namespace fuzz {

// Creates a QGuiApplication at the first call (offscreen unless QT_QPA_PLATFORM is set) and keeps it
// for the life of the process.
void ensureGuiApplication();

}  // namespace fuzz
