// The program's icon, carried as its icon resource "MAINICON" (drawn by
// res/draw_icon.py), which the application takes in Initialize.
#pragma once

// Keeps the icon resource in every program linked with the application.
void KeepProgramIcon();
