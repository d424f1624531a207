// The Items of list controls (TComboBox, TListBox): strings with objects
// kept by the control and mirrored into its window through the window's
// insert, delete and reset messages while it has one. The rows are the
// items: a message from elsewhere that adds, inserts, deletes or resets the
// window's rows changes the items alike (Follow). What the control keeps of
// its window while it has none (the chosen rows) is told where each row went
// when the items change meanwhile, as the window's own rows would carry it.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "platform/ui/controls.h"

struct TItemMessages {
    UINT add;     // lParam text; answers the row's index
    UINT insert;  // wParam index, lParam text; answers the row's index
    UINT remove;  // wParam index
    UINT reset;
};

// Where row `index` went in a change of the items (-1: it went).
using TRowMove = std::function<int(int index)>;

class TWindowItems : public TStrings {
public:
    // `sorted` tells whether Add keeps the items in order; `rowsMoved` hears
    // of each change made while the control has no window.
    TWindowItems(TWinControl* control, TItemMessages messages, std::function<bool()> sorted,
                 std::function<void(const TRowMove&)> rowsMoved);

    int Add(const AnsiString& s) override;
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const AnsiString& s) override;
    // Puts the items into a newly made window.
    void Fill(HWND window) const;
    // The window handled `message` (its answer in Result), which the items
    // did not send: a change of its rows is made to the items too.
    void Follow(const TMessage& message);
    // Sorts the items (and the window's) in order.
    void SortItems();

protected:
    AnsiString Get(int index) const override;
    int GetCount() const override { return int(items_.size()); }
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;

private:
    struct Item {
        AnsiString text;
        TObject* object;
    };
    void CheckIndex(int index, int limit) const;
    // Sends to the window a change the items already made.
    void Mirror(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    // Sends it to the window, or tells the rows' move with no window.
    void Pass(UINT message, WPARAM wParam, LPARAM lParam, const TRowMove& move) const;

    TWinControl* control_;
    TItemMessages messages_;
    std::function<bool()> sorted_;
    std::function<void(const TRowMove&)> rowsMoved_;
    std::vector<Item> items_;
    mutable bool mirroring_ = false;
};
