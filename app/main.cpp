// The program: one instance per user, the data module first, then the main
// window (whose creation runs the login), then the message loop. The dialogs
// other windows reuse are made at their first use (reuseddialog.h).
#include <cstdlib>

#include "app/dm1frm.h"
#include "app/mainfrm.h"
#include "app/programicon.h"
#include "datagrid/DBGridVynLib.h"
#include "platform/gdi/graphicsplatform.h"
#include "platform/rtl/blockmemory.h"
#include "platform/rtl/finalization.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/guiplatform.h"
#include "report/ui/qm_previewform.h"

int main(int argc, char** argv) {
    // Reading the forms, the skin and the fonts up to the drawn login fills
    // about 6 MB of heap in small objects, and the main window after it more.
    LayHeapOnHugePages(16 << 20);
    // The forms, the libraries and the window system go before main returns.
    const ProgramEnd end;
    SetCommandLine(argc, argv);
    Application->SetTitle("Serviora");
    Application->SetShowMainForm(false);
    // A second start ends before it touches the display: nothing is shown
    // and nothing printed.
    const HANDLE mutex = CreateMutex(nullptr, false, "Serviora");
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    // The font configuration is read while the window system starts.
    ReadFontConfigurationInBackground();
    // Under a Wayland desktop the program runs through XWayland.
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    StartGuiPlatform(argc, argv);
    // The fonts load while the forms are read; the login's first text waits
    // for them.
    LoadFontsInBackground();
    // The program's icon is made once the platform can draw.
    KeepProgramIcon();
    Application->Initialize();
    InitializeDataGridLibrary();
    Application->CreateForm(DM1);
    Application->CreateForm(MAIN);
    // The report engine's shared pieces (script bindings, function library,
    // the dialog host) are started by the first report made: the data
    // module, the main window and the login hold none.
    RegisterReportWindows();
    Application->Run();
    CloseHandle(mutex);
    return 0;
}
