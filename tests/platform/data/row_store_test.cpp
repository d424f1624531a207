/*
 * Checks the in-memory row storage and the ordered view over it. RowStore keeps rows of typed
 * cells, added either one cell at a time between BeginRow and EndRow or a whole row at once
 * through AppendRow, and hands them back by row and column. RecordList takes a store by move and
 * maps display positions to stored row numbers through sorts, filters, inserts and removals. The
 * last test drives a RecordList through thousands of random steps from a fixed seed and compares
 * it after each step with a plain vector model of the same rows.
 */
#include "platform/data/row_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/data/record_list.h"

TEST(RowStore, KeepsEveryCellKindAndReplacesRows) {
    // Four cells per row: the one-cell-at-a-time form adds one of each kind, and EndRow returns
    // the new row's number, 0 for the first.
    RowStore store(4);
    store.BeginRow();
    store.AddText("abc");
    store.AddNull();
    store.AddInteger(-7);
    store.AddReal(2.5);
    EXPECT_EQ(store.EndRow(), 0u);
    // The blob begins with a zero byte and is checked at its full two bytes below, and the empty
    // text must come back as Text rather than Null.
    store.AppendRow({CellValue::Blob(std::string("\0x", 2)), CellValue::Text(""), CellValue::Null(),
                     CellValue::Integer(1)});

    EXPECT_EQ(store.Cell(0, 0).bytes, "abc");
    EXPECT_EQ(store.Cell(0, 1).type, CellType::Null);
    EXPECT_EQ(store.Cell(0, 2).integer, -7);
    EXPECT_EQ(store.Cell(0, 3).real, 2.5);
    EXPECT_EQ(store.Cell(1, 0).bytes, std::string("\0x", 2));
    EXPECT_EQ(store.Cell(1, 1).type, CellType::Text);
    EXPECT_TRUE(store.Cell(1, 1).bytes.empty());

    // Row returns the cells by value, so a cell is rewritten by changing the copy and passing the
    // whole row to ReplaceRow; the untouched cells must come back unchanged.
    std::vector<CellValue> row = store.Row(0);
    row[1] = CellValue::Text("now set");
    store.ReplaceRow(0, row);
    EXPECT_EQ(store.Cell(0, 1).bytes, "now set");
    EXPECT_EQ(store.Cell(0, 0).bytes, "abc");
    EXPECT_EQ(store.Cell(0, 3).real, 2.5);
}

TEST(RowStore, IntegersOfEverySizeAndRowsOfEveryLengthComeBackAsStored) {
    // The integers sit at and just past the edges of the one-, two- and four-byte signed ranges
    // and at both ends of int64, so each integer width is crossed.
    const std::int64_t integers[] = {0,          1,           -1,          127,       128,        -128,
                                     -129,       32767,       -32768,      65536,     1LL << 40,  -(1LL << 40),
                                     INT64_MAX,  INT64_MIN,   INT32_MIN,   255};
    // Payloads that need one-, two- and four-byte offsets, and a row larger
    // than the blocks rows are cut from.
    const std::size_t textSizes[] = {0, 3, 300, 70000, 600000};
    // 5 text sizes times 16 integers gives 80 rows, read back below in the order they were
    // appended.
    RowStore store(3);
    for (std::size_t size : textSizes)
        for (std::int64_t integer : integers)
            store.AppendRow({CellValue::Integer(integer), CellValue::Text(std::string(size, 'x')), CellValue::Real(-0.5)});
    std::size_t row = 0;
    for (std::size_t size : textSizes)
        for (std::int64_t integer : integers) {
            ASSERT_EQ(store.Cell(row, 0).type, CellType::Integer);
            EXPECT_EQ(store.Cell(row, 0).integer, integer) << row;
            EXPECT_EQ(store.Cell(row, 1).bytes.size(), size) << row;
            EXPECT_EQ(store.Cell(row, 2).real, -0.5) << row;
            ++row;
        }
    // The first row holds the empty text and the last row holds the 600000-byte text, compared
    // byte for byte.
    EXPECT_EQ(store.Cell(0, 1).bytes, "");
    EXPECT_EQ(store.Cell(store.RowCount() - 1, 1).bytes, std::string(600000, 'x'));
}

TEST(RecordList, InsertedRowsKeepTheirPlaceWhenTheSortIsUndone) {
    RowStore store(1);
    // Rows 0, 1 and 2 hold 3, 1 and 2, so sorting ascending on column 0 shows them as rows 1, 2,
    // 0.
    for (int v : {3, 1, 2}) store.AppendRow({CellValue::Integer(v)});
    RecordList list(std::move(store));
    list.Sort({{0, false, false}});
    ASSERT_EQ(list.RowAt(0), 1u);
    // Inserted in front of the row with 2 (row 2) while sorted.
    const RecordList::Row added = list.Insert(1, {CellValue::Integer(9)});
    // Sorting with no keys restores read order, and the inserted row, 3, must land just before row
    // 2, giving 0, 1, 3, 2.
    list.Sort({});
    std::vector<RecordList::Row> order;
    for (int p = 0; p < list.Count(); ++p) order.push_back(list.RowAt(p));
    EXPECT_EQ(order, (std::vector<RecordList::Row>{0, 1, added, 2}));
}

TEST(RecordList, SortsTextsSharingTheirFirstBytesNumbersAndNullsStably) {
    // Texts around the seven bytes a sort compares first, with case folded.
    const std::vector<std::vector<CellValue>> rows = {
        {CellValue::Text("ABCDEFGZ"), CellValue::Integer(1)},  {CellValue::Text("ABCDEFGHI"), CellValue::Integer(2)},
        {CellValue::Text("ABCDEFG"), CellValue::Integer(3)},   {CellValue::Null(), CellValue::Integer(4)},
        {CellValue::Text("abcdefgh"), CellValue::Integer(5)},  {CellValue::Text("ABCDEFGHI"), CellValue::Integer(1)},
        {CellValue::Integer(12), CellValue::Integer(6)},       {CellValue::Text("ABCDEFG"), CellValue::Integer(0)},
    };
    RowStore store(2);
    for (const auto& row : rows) store.AppendRow(row);
    RecordList list(std::move(store));
    // Lists the stored row number at each display position.
    const auto order = [&list] {
        std::vector<RecordList::Row> rows;
        for (int p = 0; p < list.Count(); ++p) rows.push_back(list.RowAt(p));
        return rows;
    };
    // Ascending on column 0 gives the null (row 3), then the integer (row 6), then the texts with
    // case folded, so abcdefgh (row 4) falls between ABCDEFG and ABCDEFGHI. Equal texts keep
    // stored order, 2 before 7 and 1 before 5, in both directions. In the last case rows 0 and 5
    // tie on 1, and ABCDEFGZ comes first when descending.
    const struct {
        std::vector<RecordList::SortKey> keys;
        std::vector<RecordList::Row> order;
    } cases[] = {
        {{{0, false, false}}, {3, 6, 2, 7, 4, 1, 5, 0}},
        {{{0, true, false}}, {0, 1, 5, 4, 2, 7, 6, 3}},
        {{{0, true, false}, {1, false, false}}, {0, 5, 1, 4, 7, 2, 6, 3}},
        {{{1, false, false}, {0, true, false}}, {7, 0, 5, 1, 2, 3, 4, 6}},
    };
    for (const auto& c : cases) {
        list.Sort(c.keys);
        EXPECT_EQ(order(), c.order) << "first key column " << c.keys[0].column << (c.keys[0].descending ? " desc" : "");
    }
}

// Rows put in and taken out one at a time, runs of removals going up and
// going down the order as a grid's marked records are deleted, between
// sorts and filters: every position and every row's place is what a plain
// list of the rows shown says, read after every step.
TEST(RecordList, FollowsAPlainListThroughInsertsRemovalsSortsAndFilters) {
    // A fixed seed makes every run take the same steps, so a failing step can be reproduced.
    std::mt19937 random(20261214);
    RowStore store(1);
    std::vector<int> values;
    for (int i = 0; i < 60; ++i) {
        values.push_back(static_cast<int>(random() % 20));
        store.AppendRow({CellValue::Integer(values.back())});
    }
    RecordList list(std::move(store));
    // The plain model: the rows in the order read and inserted, and the
    // rows shown now.
    std::vector<RecordList::Row> original(values.size());
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<RecordList::Row>(i);
    std::vector<RecordList::Row> shown = original;
    bool descending = false;
    bool sorted = false;
    bool filtered = false;
    // Rows whose value is a multiple of 3 are hidden while the filter is on; they stay in
    // original, so they reappear in place when the filter is lifted.
    const auto accept = [&values](RecordList::Row row) { return values[row] % 3 != 0; };
    // Rebuilds shown from original the way the list should: filter first, then a stable sort, so
    // rows with equal values keep read order.
    const auto reorder = [&] {
        shown.clear();
        for (RecordList::Row row : original)
            if (!filtered || accept(row)) shown.push_back(row);
        if (sorted)
            std::stable_sort(shown.begin(), shown.end(), [&](RecordList::Row a, RecordList::Row b) {
                return descending ? values[a] > values[b] : values[a] < values[b];
            });
    };
    for (int step = 0; step < 3000; ++step) {
        std::string what;
        const unsigned choice = random() % 100;
        // About 10 steps in 100 insert, 70 remove, 12 sort and 8 toggle the filter; a removal
        // drawn while nothing is shown falls through to a sort.
        if (choice < 10) {
            const int position = shown.empty() ? 0 : static_cast<int>(random() % (shown.size() + 1));
            values.push_back(static_cast<int>(random() % 20));
            // The new row must get the next stored number, one past every row made so far, removed
            // rows included, because values never shrinks.
            const RecordList::Row row = list.Insert(position, {CellValue::Integer(values.back())});
            ASSERT_EQ(row, values.size() - 1);
            // In read order the new row goes just before the row it was shown in front of, or at
            // the end when it is added after the last shown row, as the small insert test shows.
            const auto before = position < static_cast<int>(shown.size())
                                    ? std::find(original.begin(), original.end(), shown[position])
                                    : original.end();
            original.insert(before, row);
            shown.insert(shown.begin() + position, row);
            what = "insert at " + std::to_string(position);
        } else if (choice < 80 && !shown.empty()) {
            // A run of removals down or up the order, a row or two apart.
            const bool downwards = random() % 2 == 0;
            int position = static_cast<int>(random() % shown.size());
            // Each run removes 1 to 8 rows; going up steps the position back by 1 or 2, and going
            // down stays or steps by 1, since after an erase the next row already slides into the
            // same position.
            for (int run = static_cast<int>(random() % 8); run >= 0 && !shown.empty(); --run) {
                // The clamp brings a position past either end back onto the list once it has
                // shrunk.
                position = std::clamp(position, 0, static_cast<int>(shown.size()) - 1);
                const RecordList::Row row = shown[position];
                list.Remove(position);
                shown.erase(shown.begin() + position);
                original.erase(std::find(original.begin(), original.end(), row));
                // A removed row must lose its position at once, before the step's full check.
                ASSERT_EQ(list.PositionOf(row), -1);
                position += downwards ? -static_cast<int>(1 + random() % 2) : static_cast<int>(random() % 2);
            }
            what = downwards ? "removals going up" : "removals going down";
        } else if (choice < 92) {
            // Two sort steps in three sort on the value; the rest undo the sort, which must
            // restore read order with inserted rows in place.
            sorted = random() % 3 != 0;
            descending = random() % 2 == 0;
            list.Sort(sorted ? std::vector<RecordList::SortKey>{{0, descending, false}} : std::vector<RecordList::SortKey>{});
            reorder();
            what = sorted ? (descending ? "sort descending" : "sort") : "sort undone";
        } else {
            filtered = !filtered;
            // A nullptr lifts the filter.
            list.SetFilter(filtered ? std::function<bool(RecordList::Row)>(accept) : nullptr);
            reorder();
            what = filtered ? "filter" : "filter undone";
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(list.Count(), static_cast<int>(shown.size()));
        for (int p = 0; p < list.Count(); ++p) ASSERT_EQ(list.RowAt(p), shown[p]) << "at " << p;
        // Every row ever made is checked, removed and filtered rows included: those must have
        // position -1 and not be live, and each of the rest must sit at its index in shown.
        for (RecordList::Row row = 0; row < values.size(); ++row) {
            const auto at = std::find(shown.begin(), shown.end(), row);
            const int expected = at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
            ASSERT_EQ(list.PositionOf(row), expected) << "row " << row;
            ASSERT_EQ(list.IsLive(row), expected >= 0);
        }
    }
}
