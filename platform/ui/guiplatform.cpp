// The class library's start-up (guiplatform.h).
#include "platform/ui/guiplatform.h"

#include "platform/rtl/applicationhandler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/uxtheme.h"
#include "platform/win/surfacehost.h"

void StartGuiLibrary() {
    // Whichever application object is current shows what the window
    // system's host events raise.
    ApplicationHandleException = TNotifyEvent([](TObject* sender) {
        if (Application) Application->HandleException(sender);
    });
    RegisterUiClasses();
    RegisterDialogFunctions();
    RegisterThemeFunctions();
}

void StartGuiPlatform(int& argc, char** argv) {
    StartGuiLibrary();
    ws::StartSurfaceHost(argc, argv);
}
