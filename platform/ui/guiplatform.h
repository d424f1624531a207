// Start-up of the class library: the window system's Qt side and the
// classes form descriptions name.
#pragma once

// Starts the window system's Qt side once with the program's arguments (see
// StartSurfaceHost), registers the library's classes for form descriptions
// and makes the application object the handler of what the window system's
// host events raise. Later calls do nothing more.
void StartGuiPlatform(int& argc, char** argv);

// The same without starting the window system's Qt side, which then starts
// by itself, offscreen when there is no display, the first time something
// needs it (a window shown, a message waited for, the clipboard, a glyph
// drawn): a tool that only reads files into the library's objects never
// pays for it.
void StartGuiLibrary();

// Registers the classes of the class library that form descriptions name
// (TBitmap, TIcon, TPngImage, TJPEGImage, TImageList). Registration lives
// here, called at start-up, because a registration inside a class's own
// source would be dropped by the linker when no code names the class.
void RegisterUiClasses();
