// A window or a menu asked for when every handle of its kind is in use: the
// call fails with a clear error, and the objects already made stay whole.
#include <gtest/gtest.h>

#include "platform/gdi/handles.h"
#include "platform/rtl/kernel.h"
#include "platform/win/testseams.h"
#include "platform/win/winmenu.h"
#include "tests/platform/win/window_fixture.h"

namespace {

constexpr std::uint32_t fullRange = 0xFFFFFF;

std::uint32_t IdOf(HANDLE h) { return h & 0xFFFFFF; }

struct MenuOrWindow {
    const char* what;
    bool isMenu;
    void (*limit)(std::uint32_t lastId);
    HANDLE (*create)();
    bool (*alive)(HANDLE h);
    void (*destroy)(HANDLE h);
};

class FullHandleTable : public WindowTest {
protected:
    static HANDLE NewWindow() { return CreateWindowEx(0, className, "top", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr); }
};

TEST_F(FullHandleTable, OneMoreObjectFailsAndLeavesTheOthersWhole) {
    const MenuOrWindow kinds[] = {
        {"menu", true, SetLastMenuIdForTesting, [] { return HANDLE(CreatePopupMenu()); },
         [](HANDLE h) { return bool(IsMenu(h)); }, [](HANDLE h) { DestroyMenu(h); }},
        {"window", false, SetLastWindowIdForTesting, NewWindow, [](HANDLE h) { return bool(IsWindow(h)); },
         [](HANDLE h) { DestroyWindow(h); }},
    };
    for (const MenuOrWindow& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The table ends a few ids past the newest object, so it fills with
        // a handful more; ids freed below it are handed out first.
        const HANDLE first = kind.create();
        ASSERT_NE(first, 0u);
        kind.limit(IdOf(first) + 3);
        std::vector<HANDLE> made{first};
        for (std::uint32_t i = 0; i <= IdOf(first); ++i) {
            const HANDLE h = kind.create();
            if (!h) break;
            made.push_back(h);
        }
        SetLastError(0);
        EXPECT_EQ(kind.create(), 0u) << "a full table answers no handle";
        EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
        for (HANDLE h : made) EXPECT_TRUE(kind.alive(h)) << h;
        // A menu made in the full table was destroyed there; each kept one
        // still answers to its own handle.
        if (kind.isMenu) {
            for (HANDLE h : made) EXPECT_TRUE(AppendMenu(h, MF_STRING, 1, "项"));
        }
        kind.limit(fullRange);
        for (HANDLE h : made) kind.destroy(h);
        const HANDLE after = kind.create();
        EXPECT_NE(after, 0u) << "room again once the range is given back";
        kind.destroy(after);
    }
    DispatchQueuedMessages();
}

}  // namespace
