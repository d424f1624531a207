// Window classes, creation and destruction, the handle table and the data a
// window keeps: longs, properties, text, atoms and the utility windows.
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/rtl/codepage.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/programlong.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window_internal.h"
#include "platform/win/surfacehost.h"
#include "platform/win/testseams.h"

namespace ws {
namespace {

// Everything the window system keeps between calls, reached only through TheState so it is built
// on first use; windows owns each window, slots only point into it.
struct State {
    // Owns each window, the desktop included at its fixed index; Find answers the desktop by its
    // handle before reading slots, so the desktop takes no slot.
    HandleTable<Window> windows{HandleKind::Window};
    // The same windows by the low bits of their handles, one a slot: Find
    // is on every path of the window system. A window is given the next
    // handle in sequence whose slot is free, and there are at least twice
    // as many slots as windows living, so the slots grow with the most
    // windows that lived at once, not with how many were ever made. A stale
    // handle finds its slot empty or holding another handle.
    std::vector<Window*> slots = std::vector<Window*>(64, nullptr);
    // Zero until Desktop() first runs CreateDesktop.
    HWND desktop = 0;
    // By their names' upper-case keys: a window is made by its class's name.
    std::unordered_map<AnsiString, std::shared_ptr<WindowClass>> classes;
    // Class atoms count up from 0xC000, where string atoms begin, so a new class atom sits above
    // the small integer values FindClass also accepts; an unregistered class's atom is not given
    // out again.
    ATOM nextClassAtom = 0xC000;
};

// The desktop takes the first fixed handle of the window table.
constexpr std::uint32_t desktopIndex = 1;
// Known at compile time, so Find and IsTopLevel can compare against it without making the desktop.
constexpr HWND desktopHandle = HandleOf(HandleKind::Window, desktopIndex);

State& TheState() {
    // Built on the first call, so code reaching the window system during static initialisation
    // still finds the state ready.
    static ProgramLong<State> state;
    return *state;
}

// The slot of a handle among `count` (a power of two).
std::size_t SlotIndex(HWND handle, std::size_t count) { return (handle & 0xFFFFFF) & (count - 1); }

// Answers a reference so callers can read or fill the slot; the index depends on the current size,
// so the reference must not be held across GrowSlots.
Window*& SlotOf(HWND handle) {
    auto& slots = TheState().slots;
    return slots[SlotIndex(handle, slots.size())];
}

// Twice the slots: handles that were in different slots stay apart, as
// the low bits they differed in are still read.
void GrowSlots(std::vector<Window*>& slots) {
    // Worked case: with 64 slots, handles 5 and 70 sit in slots 5 and 6; with 128 they sit in 5
    // and 70, still apart, so no two windows collide after growing.
    std::vector<Window*> grown(slots.size() * 2, nullptr);
    for (Window* w : slots)
        if (w) grown[SlotIndex(w->handle, grown.size())] = w;
    // The old vector is freed when grown leaves scope.
    slots.swap(grown);
}

// Answers the window as the table keeps it, null (the window destroyed)
// when every handle is in use.
Window* AddWindow(std::unique_ptr<Window> window) {
    auto& state = TheState();
    // Grows before adding, keeping the living windows at most half the slots: with 64 slots and 31
    // windows, 2*(31+1)=64 does not grow; with 32 windows, 66 doubles to 128.
    if (2 * (state.windows.Count() + 1) > state.slots.size()) GrowSlots(state.slots);
    Window* kept = nullptr;
    // The predicate makes the table pass over any candidate handle whose slot is taken, so each
    // living window has a slot of its own and Find needs no probing.
    const HWND handle = state.windows.Add(std::move(window), &kept, [](HANDLE h) { return !SlotOf(h); });
    if (!kept) return nullptr;
    // Filled only after Add has chosen the handle, which is why the predicate could demand an
    // empty slot.
    SlotOf(handle) = kept;
    // Stored in the window so Find can tell the slot's window from a stale handle that shares its
    // low bits.
    kept->handle = handle;
    return kept;
}

void RemoveWindow(HWND handle) {
    // A stale handle may share its slot with a newer window, which must stay findable; the slot is
    // cleared before the table drops the window so it never points at a removed one.
    if (Window*& slot = SlotOf(handle); slot && slot->handle == handle) slot = nullptr;
    TheState().windows.Remove(handle);
}

// Class, property and atom names match whatever the case of their ASCII
// letters; a Chinese name matches only itself.
AnsiString NameKey(const char* name) { return ::UpperCase(AnsiString(name ? name : "")); }

// Integer resources and atoms travel as small values in a pointer.
bool IsIntResource(const char* name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

// Answers null on a null name; integer atoms are found by scanning every class, since the map is
// keyed by name only.
std::shared_ptr<WindowClass> FindClass(const char* name) {
    auto& classes = TheState().classes;
    if (!name) return nullptr;
    if (IsIntResource(name)) {
        const ATOM atom = ATOM(reinterpret_cast<std::uintptr_t>(name));
        for (auto& [key, c] : classes)
            if (c->atom == atom) return c;
        return nullptr;
    }
    const auto found = classes.find(NameKey(name));
    return found == classes.end() ? nullptr : found->second;
}

ATOM AddClass(const WNDCLASSEX& wc) {
    // Answers 0 for a missing, integer or empty name and, case ignored, for a name already
    // registered.
    if (!wc.lpszClassName || IsIntResource(wc.lpszClassName) || !*wc.lpszClassName) return 0;
    if (FindClass(wc.lpszClassName)) return 0;
    auto c = std::make_shared<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = TheState().nextClassAtom++;
    c->style = wc.style;
    // A class with no procedure gets the default one.
    c->proc = wc.lpfnWndProc ? wc.lpfnWndProc : DefWindowProcValue();
    // Negative extra sizes count as zero.
    c->classExtra = std::max(0, wc.cbClsExtra);
    c->windowExtra = std::max(0, wc.cbWndExtra);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // Only a string menu name is kept; an integer menu resource is dropped.
    if (wc.lpszMenuName && !IsIntResource(wc.lpszMenuName)) c->menuName = wc.lpszMenuName;
    // Rounds up to whole LONG_PTRs: with 8-byte LONG_PTR, 10 extra bytes give (10+7)/8 = 2 slots.
    c->extra.assign((c->classExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    TheState().classes.emplace(NameKey(c->name.c_str()), c);
    return c->atom;
}

// Run once, through the static in Desktop(): registers the desktop's own class and makes a visible
// popup covering the screen, its client area the same size at the origin.
Window& CreateDesktop() {
    auto& state = TheState();
    WNDCLASSEX wc;
    wc.lpszClassName = "#32769";
    AddClass(wc);
    auto desktop = std::make_unique<Window>();
    desktop->windowClass = FindClass("#32769");
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->proc = DefWindowProcValue();
    ScreenBounds(&desktop->rect);
    desktop->client = Rect(0, 0, desktop->Width(), desktop->Height());
    Window* raw = desktop.get();
    // Added at the fixed index rather than through AddWindow, so it gets the fixed handle and no
    // slot.
    state.desktop = state.windows.AddFixed(desktopIndex, std::move(desktop));
    raw->handle = state.desktop;
    return *raw;
}

LONG_PTR* ExtraSlot(std::vector<LONG_PTR>& extra, int index) {
    // The index is a byte offset that must be LONG_PTR-aligned and inside the area: with 8-byte
    // LONG_PTR and 2 slots, 8 gives slot 1, while 12 (misaligned), 16 (past the end) and negatives
    // give null; the predefined negative indices are handled before this.
    if (index < 0 || std::size_t(index) / sizeof(LONG_PTR) >= extra.size() || index % sizeof(LONG_PTR)) return nullptr;
    return &extra[std::size_t(index) / sizeof(LONG_PTR)];
}

// WM_DESTROY goes to a parent before its children; the child list is copied and the window looked
// up again because the handler may change or destroy it.
void SendDestroy(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    if (Window* w = Find(handle)) {
        const auto children = w->children;
        for (HWND child : children) SendDestroy(child);
    }
}

// The reverse order of SendDestroy: children get WM_NCDESTROY first, then the window; input,
// queue, painting and caret then drop the handle.
void FinishDestroy(HWND handle) {
    Window* w = Find(handle);
    if (!w) return;
    const auto children = w->children;
    for (HWND child : children) FinishDestroy(child);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    ForgetWindowInInput(handle);
    ForgetWindowInQueue(handle);
    ForgetWindowInPainting(handle);
    ForgetWindowInCaret(handle);
    // Looked up again since the WM_NCDESTROY handler or the forgetting calls may already have
    // removed the window.
    w = Find(handle);
    if (!w) return;
    // Unlinked before RemoveWindow, which frees w.
    Unlink(*w);
    RemoveWindow(handle);
}

// Marks the whole subtree, so CreateWindowEx refuses children under it and a DestroyWindow reached
// during teardown answers TRUE at once.
void MarkDestroying(Window& w) {
    w.destroying = true;
    for (HWND child : w.children)
        if (Window* c = Find(child)) MarkDestroying(*c);
}

AnsiString PropertyName(const char* name) {
    // Integer atoms become "#n" keys, so SetProp with atom 5 and with the string "#5" reach the
    // same property.
    if (IsIntResource(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return NameKey(name);
}

// The three maps are kept in step: byName by upper-case key, names with the spelling first given,
// counts with each atom's reference count.
struct Atoms {
    std::map<AnsiString, ATOM> byName;
    std::map<ATOM, AnsiString> names;
    std::map<ATOM, int> counts;
    // ATOM wraps to 0 after 0xFFFF, which GlobalAddAtom reads as the table used up.
    ATOM next = 0xC000;
};

Atoms& TheAtoms() {
    static ProgramLong<Atoms> atoms;
    return *atoms;
}

}  // namespace

// A window exists only once the desktop does.
bool Window::IsTopLevel() const { return parent == desktopHandle; }

Window* Find(HWND handle) {
    // The kind check keeps a handle of another kind with the same low bits from being taken for a
    // window.
    if (KindOfHandle(handle) != HandleKind::Window) return nullptr;
    // The desktop is made when first asked for, by its handle too.
    if (handle == desktopHandle) return &Desktop();
    Window* w = SlotOf(handle);
    // A slot holding another handle means this one is stale.
    return w && w->handle == handle ? w : nullptr;
}

Window& Desktop() {
    // A function-local static: made on the first call, once, with initialisation thread-safe under
    // the C++ standard.
    static Window& desktop = CreateDesktop();
    return desktop;
}

}  // namespace ws

using namespace ws;

void SetLastWindowIdForTesting(std::uint32_t lastId) { ws::TheState().windows.SetLastIdForTesting(lastId); }

// Counts slots, not living windows, so tests can see that slots follow the most windows that lived
// at once.
std::size_t WindowLookupEntries() { return ws::TheState().slots.size(); }

// ---- Classes ---------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
    // Widened to the EX form so both registrations share AddClass's checks.
    if (!wc) return 0;
    WNDCLASSEX ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return AddClass(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) { return wc ? AddClass(*wc) : 0; }

BOOL UnregisterClass(const char* className, HINSTANCE) {
    auto c = FindClass(className);
    if (!c) return FALSE;
    // A class still in use by a window stays.
    if (c.use_count() > 2) return FALSE;
    TheState().classes.erase(NameKey(c->name.c_str()));
    return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, const char* className, WNDCLASSEX* out) {
    auto c = FindClass(className);
    // An unknown name has the control classes registered, then is looked up once more.
    if (!c && RegisterControlClasses()) c = FindClass(className);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->classExtra;
    out->cbWndExtra = c->windowExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hIconSm = c->smallIcon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    // Points into the class's own string, so it lasts only while the class stays registered.
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

// The narrow form drops the small icon.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out) {
    WNDCLASSEX ex;
    if (!out || !GetClassInfoEx(instance, className, &ex)) return FALSE;
    out->style = ex.style;
    out->lpfnWndProc = ex.lpfnWndProc;
    out->cbClsExtra = ex.cbClsExtra;
    out->cbWndExtra = ex.cbWndExtra;
    out->hInstance = ex.hInstance;
    out->hIcon = ex.hIcon;
    out->hCursor = ex.hCursor;
    out->hbrBackground = ex.hbrBackground;
    out->lpszMenuName = ex.lpszMenuName;
    out->lpszClassName = ex.lpszClassName;
    return TRUE;
}

AnsiString ClassNameOf(HWND handle) {
    Window* w = Find(handle);
    return w ? w->windowClass->name : AnsiString();
}

int GetClassName(HWND handle, char* buffer, int count) {
    Window* w = Find(handle);
    if (!w || !buffer || count <= 0) return 0;
    const AnsiString& name = w->windowClass->name;
    // Truncates to count-1 and ends with a zero: name "Edit" with count 3 copies "Ed" and answers
    // 2.
    const int n = std::min(int(name.size()), count - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return n;
}

// Predefined negative indices are answered first, any other as an offset into the class extra
// area; 0 for an unknown window or bad offset, which looks like a stored 0.
ULONG_PTR GetClassLongPtr(HWND handle, int index) {
    Window* w = Find(handle);
    if (!w) return 0;
    WindowClass& c = *w->windowClass;
    switch (index) {
    case GCLP_HBRBACKGROUND: return c.background;
    case GCLP_HCURSOR: return c.cursor;
    case GCLP_HICON: return c.icon;
    case GCLP_HICONSM: return c.smallIcon;
    case GCLP_HMODULE: return c.instance;
    case GCL_CBWNDEXTRA: return ULONG_PTR(c.windowExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(c.classExtra);
    case GCLP_WNDPROC: return ULONG_PTR(LONG_PTR(c.proc));
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    default: {
        LONG_PTR* slot = ExtraSlot(c.extra, index);
        return slot ? ULONG_PTR(*slot) : 0;
    }
    }
}

ULONG_PTR SetClassLongPtr(HWND handle, int index, LONG_PTR value) {
    Window* w = Find(handle);
    if (!w) return 0;
    WindowClass& c = *w->windowClass;
    // Read before the change so the previous value can be answered.
    const ULONG_PTR old = GetClassLongPtr(handle, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: c.background = HBRUSH(value); break;
    case GCLP_HCURSOR: c.cursor = HCURSOR(value); break;
    case GCLP_HICON: c.icon = HICON(value); break;
    case GCLP_HICONSM: c.smallIcon = HICON(value); break;
    // Changes only windows made later: CreateWindowEx copies the class procedure into each window.
    case GCLP_WNDPROC: c.proc = WNDPROC(value); break;
    case GCL_STYLE: c.style = UINT(value); break;
    // The size, atom and module indices are negative, so ExtraSlot rejects them here: the class is
    // left unchanged and 0 is answered.
    default:
        if (LONG_PTR* slot = ExtraSlot(c.extra, index)) *slot = value;
        else return 0;
    }
    return old;
}

// ---- Creation and destruction ----------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HANDLE menu, HINSTANCE instance, void* param) {
    auto windowClass = FindClass(className);
    // As in GetClassInfoEx, an unknown class has the control classes registered before one more
    // look.
    if (!windowClass && RegisterControlClasses()) windowClass = FindClass(className);
    if (!windowClass) return 0;
    // Makes sure the desktop exists before any top-level window links under it.
    Window& desktop = Desktop();
    Window* parentWindow = nullptr;
    HWND owner = 0;
    if (style & WS_CHILD) {
        parentWindow = Find(parent);
        // A child needs a living parent not being torn down.
        if (!parentWindow || parentWindow->destroying) return 0;
    } else {
        parentWindow = &desktop;
        if (parent && parent != HWND_MESSAGE) {
            if (!Find(parent)) return 0;
            // A top-level window given a parent is owned by that parent's root; HWND_MESSAGE or no
            // parent gives no owner, an unknown parent fails.
            owner = GetAncestor(parent, GA_ROOT);
        }
    }
    // CW_USEDEFAULT in x sets both x and y to 100, whatever y was; in width it gives 400 by 300.
    if (x == CW_USEDEFAULT) x = y = 100;
    if (width == CW_USEDEFAULT) width = 400, height = 300;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->windowClass = windowClass;
    // Kept hidden through the creation messages; a WS_VISIBLE request is carried out by ShowWindow
    // at the end.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = parentWindow->handle;
    w->owner = owner;
    w->rect = Bounds(x, y, std::max(0, width), std::max(0, height));
    w->client = Rect(0, 0, w->Width(), w->Height());
    w->normalRect = w->rect;
    w->instance = instance;
    w->proc = windowClass->proc;
    // For a child the menu argument is its control id; top-level windows get id 0.
    w->id = (style & WS_CHILD) ? LONG_PTR(menu) : 0;
    w->extra.assign((windowClass->windowExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    // Reassigned because the moved window is reached only through what AddWindow answers; null
    // means no handle was free.
    w = AddWindow(std::move(owned));
    if (!w) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const HWND handle = w->handle;
    if (w->IsChild()) {
        parentWindow->children.push_back(handle);
        LayoutChanged();
    } else {
        // A top-level window goes to the top of the desktop's order.
        LinkAtTop(*w, desktop);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = (style & WS_CHILD) ? parent : owner;
    cs.x = x, cs.y = y, cs.cx = width, cs.cy = height;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = windowClass->name.c_str();
    cs.dwExStyle = exStyle;
    // Observers hear of the window before any message reaches it.
    NotifyCreation(WindowCreation{handle, &cs});

    // A handler answering 0 to WM_NCCREATE undoes the creation.
    if (!SendMessage(handle, WM_NCCREATE, 0, LPARAM(&cs))) {
        DestroyWindow(handle);
        return 0;
    }
    // Sends the frame change once without moving, sizing, reordering, activating or redrawing.
    SetWindowPos(handle, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                                            SWP_FRAMECHANGED | SWP_NOSENDCHANGING | SWP_NOREDRAW);
    // Answering -1 to WM_CREATE undoes the creation.
    if (SendMessage(handle, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // A handler may have destroyed the window without failing.
    if (!Find(handle)) return 0;
    RECT client;
    GetClientRect(handle, &client);
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // WM_MOVE carries the client origin: window at (100,100) with client offset (3,22) sends
    // (103,122).
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int(w->id)), LPARAM(handle));
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    // ShowWindow's handlers may also destroy the window.
    return Find(handle) ? handle : 0;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HANDLE menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND handle) {
    Window* w = Find(handle);
    // The desktop cannot be destroyed.
    if (!w || handle == Desktop().handle) return FALSE;
    // A call reaching a window already being torn down succeeds without repeating the teardown.
    if (w->destroying) return TRUE;
    NotifyDestruction(handle);
    // Each step below may run handlers that destroy the window, so it is looked up again after
    // each.
    if ((w = Find(handle)) == nullptr) return TRUE;
    // Hidden first; only a top-level window may activate another as it goes.
    if (w->style & WS_VISIBLE)
        SetWindowPos(handle, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                                (w->IsChild() ? SWP_NOACTIVATE : 0));
    if ((w = Find(handle)) == nullptr) return TRUE;
    if (!w->IsChild()) {
        // Owned windows are gathered first, since destroying them changes the desktop's child
        // list, then destroyed before their owner.
        std::vector<HWND> ownedWindows;
        for (HWND top : Desktop().children)
            if (Window* t = Find(top); t && t->owner == handle) ownedWindows.push_back(top);
        for (HWND o : ownedWindows) DestroyWindow(o);
    }
    if ((w = Find(handle)) == nullptr) return TRUE;
    // Order matters: mark the subtree, tell the parent, send WM_DESTROY top-down, then
    // WM_NCDESTROY bottom-up with removal.
    MarkDestroying(*w);
    if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int(w->id)), LPARAM(handle));
    SendDestroy(handle);
    FinishDestroy(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) { return Find(handle) != nullptr; }

void ws::DestroyAllWindows() {
    // Copied, as DestroyWindow edits the desktop's list.
    const std::vector<HWND> topLevels = Desktop().children;
    // They leave the screen all at once: hiding them one by one would
    // activate and paint the others, and at exit the painting library may
    // already have dropped its own globals.
    for (HWND top : topLevels)
        if (Window* w = Find(top)) w->style &= ~WS_VISIBLE;
    // One layout change covers every window hidden above.
    LayoutChanged();
    for (HWND top : topLevels) DestroyWindow(top);
}

// ---- Longs -----------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND handle, int index) {
    // 0 for an unknown window or bad offset, the same as a stored 0.
    Window* w = Find(handle);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return LONG_PTR(w->proc);
    case GWLP_HINSTANCE: return LONG_PTR(w->instance);
    // Answers the parent for a child and the owner for a top-level window.
    case GWLP_HWNDPARENT: return LONG_PTR(w->IsChild() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Narrowed through LONG so high style bits sign-extend as the 32-bit value would.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    default: {
        LONG_PTR* slot = ExtraSlot(w->extra, index);
        return slot ? *slot : 0;
    }
    }
}

// Old and new style passed with WM_STYLECHANGING; the handler may edit styleNew, and that edited
// value is what gets applied.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

LONG_PTR SetWindowLongPtr(HWND handle, int index, LONG_PTR value) {
    Window* w = Find(handle);
    if (!w) return 0;
    const LONG_PTR old = GetWindowLongPtr(handle, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = WNDPROC(value); break;
    case GWLP_HINSTANCE: w->instance = HINSTANCE(value); break;
    case GWLP_HWNDPARENT:
        // For a child this reparents; for a top-level window only the owner changes.
        if (w->IsChild()) SetParent(handle, HWND(value));
        else w->owner = HWND(value);
        break;
    case GWLP_ID: w->id = value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT change{DWORD(old), DWORD(value)};
        SendMessage(handle, WM_STYLECHANGING, WPARAM(index), LPARAM(&change));
        // If the handler destroyed the window, nothing changes and the old value is answered.
        if ((w = Find(handle)) == nullptr) return old;
        (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
        // Visibility is told only when a GWL_STYLE change flips WS_VISIBLE.
        if (index == GWL_STYLE && ((change.styleOld ^ change.styleNew) & WS_VISIBLE))
            VisibilityChanged(*w, (change.styleNew & WS_VISIBLE) != 0);
        LayoutChanged();
        SendMessage(handle, WM_STYLECHANGED, WPARAM(index), LPARAM(&change));
        break;
    }
    default:
        if (LONG_PTR* slot = ExtraSlot(w->extra, index)) *slot = value;
        else return 0;
    }
    return old;
}

// Both truncate the pointer-sized value to 32 bits.
LONG GetWindowLong(HWND handle, int index) { return LONG(GetWindowLongPtr(handle, index)); }
LONG SetWindowLong(HWND handle, int index, LONG value) { return LONG(SetWindowLongPtr(handle, index, value)); }

int GetDlgCtrlID(HWND handle) {
    Window* w = Find(handle);
    // Top-level windows have no control id and answer 0.
    return w && w->IsChild() ? int(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = Find(dialog);
    if (!w) return 0;
    // Direct children only; the first with the id is answered.
    for (HWND child : w->children)
        if (Window* c = Find(child); c && c->id == id) return child;
    return 0;
}

// ---- Text ------------------------------------------------------------------------

BOOL SetWindowText(HWND handle, const char* text) {
    if (!Find(handle)) return FALSE;
    // Goes through WM_SETTEXT so the window procedure decides where text is kept; null is sent as
    // an empty string.
    return BOOL(SendMessage(handle, WM_SETTEXT, 0, LPARAM(text ? text : "")));
}

BOOL SetWindowTextW(HWND handle, const WCHAR* text) {
    const AnsiString ansi = WideToAnsi(WideString(text ? text : u""));
    return SetWindowText(handle, ansi.c_str());
}

int GetWindowText(HWND handle, char* buffer, int count) {
    if (!buffer || count <= 0) return 0;
    // Emptied first so a window that copies nothing leaves an empty string.
    buffer[0] = 0;
    return int(SendMessage(handle, WM_GETTEXT, WPARAM(count), LPARAM(buffer)));
}

AnsiString WindowTextOf(HWND handle) {
    const int length = int(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
    AnsiString text(std::size_t(std::max(0, length)) + 1, '\0');
    const int got = int(SendMessage(handle, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data())));
    // Clamped so a reply larger than the length asked for, or negative, cannot grow the text:
    // length 5 with a reply of 7 keeps 5.
    text.resize(std::size_t(std::clamp(got, 0, length)));
    return text;
}

int GetWindowTextW(HWND handle, WCHAR* buffer, int count) {
    if (!buffer || count <= 0) return 0;
    WideString wide = AnsiToWide(WindowTextOf(handle));
    // Truncates to count-1 wide characters, then ends with a zero.
    if (int(wide.size()) > count - 1) wide.resize(std::size_t(count - 1));
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    return int(wide.size());
}

int GetWindowTextLength(HWND handle) { return int(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0)); }
// Counted in wide units, which can differ from GetWindowTextLength for multibyte text.
int GetWindowTextLengthW(HWND handle) { return int(AnsiToWide(WindowTextOf(handle)).size()); }

// ---- Properties --------------------------------------------------------------------

BOOL SetProp(HWND handle, const char* name, HANDLE data) {
    Window* w = Find(handle);
    if (!w || !name) return FALSE;
    const AnsiString key = PropertyName(name);
    // Keys ignore ASCII case; an existing property is replaced rather than added twice.
    for (auto& p : w->properties)
        if (p.name == key) {
            p.data = data;
            return TRUE;
        }
    w->properties.push_back({key, data});
    return TRUE;
}

HANDLE GetProp(HWND handle, const char* name) {
    Window* w = Find(handle);
    if (!w || !name) return 0;
    const AnsiString key = PropertyName(name);
    for (auto& p : w->properties)
        if (p.name == key) return p.data;
    return 0;
}

HANDLE RemoveProp(HWND handle, const char* name) {
    Window* w = Find(handle);
    if (!w || !name) return 0;
    const AnsiString key = PropertyName(name);
    // Removes the first match and answers its data, or 0 if none.
    auto it = std::find_if(w->properties.begin(), w->properties.end(), [&](auto& p) { return p.name == key; });
    if (it == w->properties.end()) return 0;
    const HANDLE data = it->data;
    w->properties.erase(it);
    return data;
}

// ---- Atoms, registered messages, utility windows -------------------------------------

ATOM GlobalAddAtom(const char* name) {
    if (!name) return 0;
    // Integer names are answered as they are and not counted.
    if (IsIntResource(name)) return ATOM(reinterpret_cast<std::uintptr_t>(name));
    auto& atoms = TheAtoms();
    const AnsiString key = NameKey(name);
    auto it = atoms.byName.find(key);
    if (it != atoms.byName.end()) {
        // A name added again, case ignored, only raises its count.
        ++atoms.counts[it->second];
        return it->second;
    }
    // After the counter wrapped no new atom can be made.
    if (atoms.next == 0) return 0;
    const ATOM atom = atoms.next++;
    atoms.byName[key] = atom;
    atoms.names[atom] = name;
    atoms.counts[atom] = 1;
    return atom;
}

ATOM GlobalFindAtom(const char* name) {
    if (!name) return 0;
    if (IsIntResource(name)) return ATOM(reinterpret_cast<std::uintptr_t>(name));
    auto& atoms = TheAtoms();
    auto it = atoms.byName.find(NameKey(name));
    return it == atoms.byName.end() ? 0 : it->second;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    auto& atoms = TheAtoms();
    auto it = atoms.counts.find(atom);
    // Integer atoms below 0xC000 answer 0; an unknown string atom is answered unchanged, which
    // marks failure.
    if (it == atoms.counts.end()) return atom < 0xC000 ? 0 : atom;
    // The entry goes only when its count reaches zero; success answers 0.
    if (--it->second == 0) {
        atoms.byName.erase(NameKey(atoms.names[atom].c_str()));
        atoms.names.erase(atom);
        atoms.counts.erase(it);
    }
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    auto& atoms = TheAtoms();
    auto it = atoms.names.find(atom);
    const AnsiString name = it != atoms.names.end() ? it->second : "#" + std::to_string(atom);
    // Zero and unknown string atoms fail; an integer atom renders as "#n": atom 42 with size 3
    // gives "#4" and answers 2.
    if (atom == 0 || (atom >= 0xC000 && it == atoms.names.end())) return 0;
    const int n = std::min(int(name.size()), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return UINT(n);
}

UINT RegisterWindowMessage(const char* name) {
    if (!name || IsIntResource(name) || !*name) return 0;
    // Shares the atom table, so the same name, case ignored, gives the same number each time, and
    // each call raises its count.
    return GlobalAddAtom(name);
}

HWND AllocateHWnd(TWndMethod method) {
    // The class is registered once, by a static initialiser, on the first call.
    static const ATOM registered = [] {
        WNDCLASS wc;
        wc.lpszClassName = "TPUtilWindow";
        return RegisterClass(&wc);
    }();
    (void)registered;
    const HWND handle = CreateWindowEx(WS_EX_TOOLWINDOW, "TPUtilWindow", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    // The window procedure becomes a thunk that calls method.
    if (handle && method.Assigned()) SetWindowLongPtr(handle, GWLP_WNDPROC, LONG_PTR(MakeObjectInstance(method)));
    return handle;
}

void DeallocateHWnd(HWND handle) {
    Window* w = Find(handle);
    if (!w) return;
    const WNDPROC proc = w->proc;
    DestroyWindow(handle);
    // Freed after DestroyWindow, since the destroy messages still pass through the thunk.
    if (proc != DefWindowProcValue()) FreeObjectInstance(proc);
}

namespace {
int beeps = 0;
UINT doubleClickTime = 500;
}  // namespace

BOOL MessageBeep(UINT) {
    // Counted rather than sounded, so BeepCount can report them.
    ++beeps;
    return TRUE;
}
int BeepCount() { return beeps; }
UINT GetDoubleClickTime() { return doubleClickTime; }
BOOL SetDoubleClickTime(UINT milliseconds) {
    // Zero restores the 500 ms default.
    doubleClickTime = milliseconds ? milliseconds : 500;
    return TRUE;
}
DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId) {
    if (!Find(handle)) return 0;
    // The process id is 1 and the thread is the caller's for every living window.
    if (processId) *processId = 1;
    return GetCurrentThreadId();
}
