// A probe preloaded into a program whose start-up is measured: once one of
// its windows has been exposed (shown on the screen), the first time the
// program waits for input with no window update pending, its first window's
// contents have been drawn and reached the screen, and the probe writes the
// processor milliseconds the program has spent so far, all its threads
// together, as a double to the file descriptor named by STARTUP_PROBE_FD;
// with STARTUP_PROBE_END set it ends the program there instead (exit status
// 0), so a count of its instructions from its start stops at the drawn
// window. With STARTUP_PROBE_KEYS set (key names: "tab", "return") the
// probe first presses those keys in the drawn window, as a clerk logging in
// does, and waits for the next window shown to be drawn instead: drawn once
// its exposure has been handled, which paints what it still had to paint
// and puts it on the screen. The watch ends right there, not when the
// program next waits: a window that keeps moving (a scrolling text, a
// clock) always has an update pending, and the timers that move it fire
// as often as a slow machine's passes of the loop let them, so what they
// do would make the count grow with the machine's slowness. The program
// itself is not changed.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWindow>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

// The key presses STARTUP_PROBE_KEYS names, in order; empty when unset.
QStringList KeysToPress() {
    const char* keys = std::getenv("STARTUP_PROBE_KEYS");
    return keys ? QString::fromLatin1(keys).split(' ', Qt::SkipEmptyParts) : QStringList();
}

// A key named in STARTUP_PROBE_KEYS pressed and released in `window`.
void PressKey(QWindow* window, const QString& name) {
    const bool tab = name == QLatin1String("tab");
    const int key = tab ? Qt::Key_Tab : Qt::Key_Return;
    const QString text = tab ? QStringLiteral("\t") : QStringLiteral("\r");
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

class DrawnWatcher : public QObject {
public:
    explicit DrawnWatcher(int fd) : fd_(fd), keys_(KeysToPress()) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        // The event dispatcher exists once events flow.
        if (!listening_) {
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                             [this] { AboutToBlock(); });
            listening_ = true;
        }
        if (event->type() != QEvent::Expose || exposed_ || done_) return false;
        auto* window = qobject_cast<QWindow*>(object);
        exposed_ = window && window->isExposed() && window != pressedIn_;
        if (!exposed_ || !pressedIn_) return false;
        // The window awaited after the keys: its exposure handled here, the
        // watch ends with it.
        static_cast<QObject*>(window)->event(event);
        Finish();
        return true;
    }

    // A window's pending update (a flush of what was drawn) is a timer on it.
    void AboutToBlock() {
        if (!exposed_ || done_ || pressedIn_) return;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (!dispatcher->registeredTimers(window).isEmpty()) return;
        if (!keys_.isEmpty()) {
            // The keys go to the drawn window; the next window drawn ends the watch.
            pressedIn_ = QGuiApplication::focusWindow();
            if (!pressedIn_) return;
            for (const QString& key : keys_) PressKey(pressedIn_, key);
            exposed_ = false;
            return;
        }
        Finish();
    }

    // The awaited window is drawn: the time spent is written, or the
    // program ends.
    void Finish() {
        done_ = true;
        if (std::getenv("STARTUP_PROBE_END")) std::_Exit(0);
        if (fd_ < 0) return;
        timespec spent{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
        const double milliseconds = double(spent.tv_sec) * 1e3 + double(spent.tv_nsec) / 1e6;
        if (write(fd_, &milliseconds, sizeof milliseconds) != sizeof milliseconds) std::_Exit(2);
    }

private:
    int fd_;
    const QStringList keys_;
    // The window the keys went to, once they went.
    QWindow* pressedIn_ = nullptr;
    bool listening_ = false;
    bool exposed_ = false;
    bool done_ = false;
};

void InstallWatcher() {
    const char* fd = std::getenv("STARTUP_PROBE_FD");
    if (!fd && !std::getenv("STARTUP_PROBE_END")) return;
    auto* watcher = new DrawnWatcher(fd ? std::atoi(fd) : -1);
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)
