// The Qt application object behind StartGraphicsPlatform, and the font
// database loaded beside the start-up.
#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointingDevice>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/gdi/graphicsplatform.h"
#include "platform/rtl/finalization.h"

namespace {

// Made by the first start and freed by the program's end, after the layers
// above took their windows down. A program that never ends its program
// keeps it: Qt's objects are not to be freed by a static destructor.
QGuiApplication* application = nullptr;

// The thread loading the font database, joined and freed with the
// application (and, like it, left alone by the static destructors).
std::thread* fontLoader = nullptr;
// The thread reading the font configuration, until the font loader takes it
// over.
std::thread* configurationReader = nullptr;

void JoinThread(std::thread* thread) {
    if (!thread) return;
    thread->join();
    delete thread;
}

void JoinConfigurationReader() { JoinThread(std::exchange(configurationReader, nullptr)); }

void FreeApplication() {
    JoinThread(std::exchange(fontLoader, nullptr));
    delete application;
    application = nullptr;
}

}  // namespace

void StartGraphicsPlatform(int& argc, char** argv) {
    // Qt holds on to the argument count for the application's life, which
    // may outlast the caller's variable.
    static int argumentCount;
    if (QCoreApplication::instance()) return;
    argumentCount = argc;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // On a desktop the program runs on X11 (through XWayland under Wayland).
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    application = new QGuiApplication(argumentCount, argv);
    // The input devices' registry is one of Qt's globals; made now, it is
    // still there when the application takes its devices down.
    QPointingDevice::primaryPointingDevice();
    QInputDevice::primaryKeyboard();
    AddFinalization(&FreeApplication);
    // Qt's own globals come to life inside that constructor and are torn
    // down at exit; a program that ends through exit() rather than by
    // returning from main ends its program here, ahead of them.
    std::atexit(&FinalizeProgram);
}

void EnsureGraphicsPlatform() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "serviora";
    static char* argv[] = {name, nullptr};
    StartGraphicsPlatform(argc, argv);
}

void ReadFontConfigurationInBackground() {
    if (application || configurationReader) return;
    // Qt's font database reads the configuration first, through the same
    // call, which then finds it read.
    configurationReader = new std::thread([] { FcInit(); });
    AddFinalization(&JoinConfigurationReader);
}

void LoadFontsInBackground() {
    if (!application || fontLoader) return;
    // Qt guards its font database with a lock of its own: whichever font is
    // resolved first on the main thread waits for this load to finish.
    fontLoader = new std::thread([configuration = std::exchange(configurationReader, nullptr)] {
        JoinThread(configuration);
        QFontDatabase::families();
    });
}
