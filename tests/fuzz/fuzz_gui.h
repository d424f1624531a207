// What the fuzz targets of windowed readers share: the class library
// started once, offscreen, and every dialog an input raises answered at
// once, so that no input waits for a person.
#pragma once

// Starts the window system (offscreen) and the library's classes once.
void FuzzStartGui();

// Answers the dialogs of one input with `result` (a button or modal result)
// until FuzzAnsweredDialogs goes out of scope, which forgets the rest.
class FuzzAnsweredDialogs {
public:
    explicit FuzzAnsweredDialogs(int result);
    ~FuzzAnsweredDialogs();
    FuzzAnsweredDialogs(const FuzzAnsweredDialogs&) = delete;
    FuzzAnsweredDialogs& operator=(const FuzzAnsweredDialogs&) = delete;
};
