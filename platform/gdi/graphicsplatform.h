// Start-up of the graphics platform: the Qt application object must exist
// before fonts are resolved or anything is painted. This header stays free
// of Qt.
#pragma once

// Creates the application object once (later calls do nothing). Without a
// display and without QT_QPA_PLATFORM set it chooses offscreen rendering, so
// tools and tests run headless; on a desktop it chooses X11. The object goes
// with the program's end (FinalizeProgram), after the windows.
void StartGraphicsPlatform(int& argc, char** argv);

// Starts it without arguments where nothing has started it yet. The
// platform's own parts that need it call this first (text drawn with Qt's
// fonts, a window shown, a vector page recorded for playing), so a program
// that only reads files into the library's objects never starts it.
void EnsureGraphicsPlatform();

// Starts reading the machine's font configuration on a thread of its own
// while the graphics platform starts, ahead of the font database, which
// LoadFontsInBackground then builds from it. Does nothing once the platform
// started or when called again; the thread is joined by the program's end.
void ReadFontConfigurationInBackground();

// Loads the font database (every font of the system) on a thread of its own,
// so a program's other start-up work goes on meanwhile; the first font the
// program resolves waits until it is loaded. Does nothing before
// StartGraphicsPlatform or when called again; the thread is joined at the
// program's end, before the application object goes.
void LoadFontsInBackground();
