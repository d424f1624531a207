// main() of the device-layer tests: the graphics platform must be started
// before any font or painting work; the tests run offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/picturework.h"
#include "platform/rtl/finalization.h"

int main(int argc, char** argv) {
    const ProgramEnd end;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartGraphicsPlatform(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // A picture a drawing decodes past its budget and the size it is drawn
    // at fails the test that draws it.
    SetPictureDecodeOffItsRoadHandler([] { ADD_FAILURE() << "a picture was decoded outside its budget's road"; });
    return RUN_ALL_TESTS();
}
