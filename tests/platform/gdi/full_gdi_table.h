// A GDI handle table filled for a test: objects of one kind are made until
// the table answers no handle (its range lowered to a few ids past the
// newest object); the range is given back and the objects deleted when the
// filler goes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi/handleuse.h"
#include "platform/gdi/wingdi.h"

class FullGdiTableFiller {
public:
    FullGdiTableFiller(HandleKind kind, const std::function<HGDIOBJ()>& create) : kind_(kind) {
        const HGDIOBJ first = create();
        EXPECT_NE(first, HGDIOBJ(0));
        made_.push_back(first);
        SetLastGdiIdForTesting(kind, (first & 0xFFFFFF) + 3);
        for (std::uint32_t i = 0; i <= (first & 0xFFFFFF); ++i) {
            const HGDIOBJ h = create();
            if (!h) break;
            made_.push_back(h);
        }
    }
    FullGdiTableFiller(const FullGdiTableFiller&) = delete;
    FullGdiTableFiller& operator=(const FullGdiTableFiller&) = delete;
    ~FullGdiTableFiller() {
        SetLastGdiIdForTesting(kind_, 0xFFFFFF);
        for (HGDIOBJ h : made_) DeleteObject(h);
    }

    // Tables of bitmaps and of fonts, filled with small objects.
    static HGDIOBJ SmallBitmap() { return CreateBitmap(4, 4, 1, 32, nullptr); }
    static HGDIOBJ SmallFont() { return CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体"); }

private:
    HandleKind kind_;
    std::vector<HGDIOBJ> made_;
};
