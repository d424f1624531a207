// main() of the class-library tests: the GUI platform must be started before any
// font or painting work; the tests run offscreen.
#include <cstdlib>

#include "platform/rtl/finalization.h"
#include "platform/gdi/picturework.h"
#include "platform/ui/guiplatform.h"

int main(int argc, char** argv) {
    const ProgramEnd end;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartGuiPlatform(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // A picture a drawing decodes past its budget and the size it is drawn
    // at fails the test that draws it.
    SetPictureDecodeOffItsRoadHandler([] { ADD_FAILURE() << "a picture was decoded outside its budget's road"; });
    return RUN_ALL_TESTS();
}
