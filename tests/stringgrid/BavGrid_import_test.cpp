// The worksheet import against a fake spreadsheet automation server, and
// without one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/automation.h"
#include "platform/rtl/workbookserver.h"

namespace {

// An automation object answering its members by name; every call is logged.
class TFakeObject : public IAutomationObject {
public:
    using Member = std::function<Variant(const TDispParams&)>;
    // Keeps a reference to the fixture's log, so the log must outlive every fake object; the
    // member table is moved in and never changes afterwards.
    TFakeObject(std::vector<AnsiString>& log, std::map<AnsiString, Member> members)
        : log_(log), members_(std::move(members)) {}
    // A member's id is its position in the name-sorted map: for "ActiveSheet", "Close" and
    // "Sheets" the ids are 0, 1 and 2. An unknown name returns false and leaves `id` untouched.
    bool GetIDsOfNames(const AnsiString& name, TDispID& id) override {
        const auto it = members_.find(name);
        if (it == members_.end()) return false;
        id = TDispID(std::distance(members_.begin(), it));
        return true;
    }
    // Finds the member by position, so `id` must come from this same object's GetIDsOfNames. It
    // logs the name followed by each named argument, e.g. "Close SaveChanges", before running the
    // member, and writes the value only when the caller passes a result slot.
    void Invoke(TDispID id, Word, const TDispParams& params, Variant* result) override {
        auto it = std::next(members_.begin(), id);
        AnsiString entry = it->first;
        for (std::size_t i = 0; i < params.ArgNames.size(); ++i) entry += " " + params.ArgNames[i];
        log_.push_back(entry);
        const Variant value = it->second(params);
        if (result) *result = value;
    }

private:
    std::vector<AnsiString>& log_;
    std::map<AnsiString, Member> members_;
};

// Replaces the automation class "Excel.Application" with a fake whose calls are logged, so tests
// can check both the calls made and what the grid shows.
class WorkbookImport : public StringGridTest {
protected:
    // The platform's own server answers again after each test.
    void TearDown() override {
        // The fake's factory captures `this`, so the platform's own factory must be registered
        // again before the fixture is destroyed.
        RegisterOleClass("Excel.Application", CreateWorkbookApplication);
        StringGridTest::TearDown();
    }
    // A server whose workbook has the sheets "Data" (used range `address`,
    // cells "r<row>c<col>" of the range's own numbering) and "Other".
    void RegisterServer(const AnsiString& address) {
        // Each creation builds a fresh object tree. Sub-objects such as UsedRange and Range are
        // built only when their member is called, so each call is logged where it happens.
        RegisterOleClass("Excel.Application", [this, address] {
            auto object = [this](std::map<AnsiString, TFakeObject::Member> members) {
                return DispatchToVariant(std::make_shared<TFakeObject>(log, std::move(members)));
            };
            auto sheet = [=, this](const char* name) {
                return object({
                    {"Name", [name](const TDispParams&) { return Variant(name); }},
                    {"UsedRange", [=](const TDispParams&) {
                         return object({{"Address", [=](const TDispParams&) { return Variant(address); }}});
                     }},
                    {"Range", [=, this](const TDispParams& p) {
                         // Records the range text the grid asked for, before any value is read.
                         requestedRange = VarToStr(p.Args.at(0));
                         return object({{"Value", [=](const TDispParams&) {
                                             // Value gives the same 3x3 array whatever range was
                                             // requested: element (r,c) holds "r<r>c<c>", except
                                             // that (2,2) is Null.
                                             Variant values = VarArrayCreate({1, 3, 1, 3}, varVariant);
                                             for (int r = 1; r <= 3; ++r)
                                                 for (int c = 1; c <= 3; ++c)
                                                     VarArrayPut(values, Variant(AnsiString("r") + char('0' + r) +
                                                                                 "c" + char('0' + c)),
                                                                 {r, c});
                                             VarArrayPut(values, Null(), {2, 2});
                                             return values;
                                         }}});
                     }},
                });
            };
            const Variant data = sheet("Data"), other = sheet("Other");
            const Variant sheets = object({{"Count", [](const TDispParams&) { return Variant(2); }}});
            const Variant book = object({
                {"Sheets", [=](const TDispParams& p) {
                     // With no argument, Sheets returns the collection, whose Count is 2. With
                     // index 1 it returns "Other" and with any other index "Data", so a search by
                     // name over indices 1 and 2 finds "Data" at index 2.
                     if (p.Args.empty()) return sheets;
                     return p.Args[0].AsInteger() == 1 ? other : data;
                 }},
                {"ActiveSheet", [=](const TDispParams&) { return data; }},
                {"Close", [](const TDispParams&) { return Variant(); }},
            });
            const Variant books = object({{"Open", [=](const TDispParams&) { return book; }}});
            return VarToDispatch(object({
                {"WorkBooks", [=](const TDispParams&) { return books; }},
                {"Quit", [](const TDispParams&) { return Variant(); }},
            }));
        });
    }
    // Every Invoke on any fake object appends its entry here, in call order.
    std::vector<AnsiString> log;
    AnsiString requestedRange;
};

TEST_F(WorkbookImport, UsedRangeFillsTheGrid) {
    RegisterServer("$B$2:$D$4");
    grid->ImportExcelSheet("book.xls", "Data");
    // The "$" signs are stripped from the used range before it is requested.
    EXPECT_EQ(requestedRange, "B2:D4");
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 3);
    // Array element (1,1) lands in cell (0,0), so Cells(2,1) holds element (2,3), which is "r2c3".
    EXPECT_EQ(grid->Cells(0, 0), "r1c1");
    EXPECT_EQ(grid->Cells(2, 1), "r2c3");
    EXPECT_EQ(grid->Cells(1, 1), "") << "a null value is passed over";
    EXPECT_EQ(log.back(), "Quit");
    // The workbook is closed with a named SaveChanges argument just before Quit, and the wait
    // cursor is restored afterwards.
    EXPECT_EQ(log[log.size() - 2], "Close SaveChanges");
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// A sheet imported while the cell editor holds a text, the counts staying
// as they are: the text is validated into its own cell of the list the
// sheet replaces, and the sheet's value stands in that cell afterwards.
TEST_F(WorkbookImport, ATextTypedBeforeTheImportIsPostedFirst) {
    RegisterServer("$B$2:$D$4");
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetBounds(0, 0, 400, 300);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    form->Show();
    std::vector<std::string> validated;
    grid->SetOnCellValidate([&](TObject*, int, int, AnsiString& value, bool&) { validated.emplace_back(value); });
    grid->FocusCell(2, 2, true);
    grid->SetFocus();
    Key(VK_F2);
    ASSERT_TRUE(grid->EditorActive());
    grid->InplaceEditor()->SetText("typed");
    grid->ImportExcelSheet("book.xls", "Data");
    // Closes the editor if the import left it open, so the cell's final value is the one checked.
    if (grid->EditorActive()) grid->HideCellEditor();
    EXPECT_EQ(validated, std::vector<std::string>{"typed"});
    // The typed text is validated once and is then overwritten by the sheet: cell (2,2) takes
    // array element (3,3).
    EXPECT_EQ(grid->Cells(2, 2), "r3c3");
}

TEST_F(WorkbookImport, SingleCellAndActiveSheet) {
    RegisterServer("$C$3");
    grid->ImportExcelFile("book.xls");
    // A one-cell used range such as "$C$3" makes the grid request "A1:A1", and no sheet name means
    // the active sheet is read.
    EXPECT_EQ(requestedRange, "A1:A1");
    EXPECT_EQ(grid->Cells(0, 0), "r1c1");
    EXPECT_NE(std::find(log.begin(), log.end(), "ActiveSheet"), log.end());
}

TEST_F(WorkbookImport, UnknownSheetAndMissingServer) {
    RegisterServer("$A$1:$B$2");
    try {
        grid->ImportExcelSheet("book.xls", "Nope");
        FAIL();
    } catch (const EBavGridError& e) {
        // An unknown sheet name throws, yet the server still receives Quit and the cursor is
        // restored.
        EXPECT_EQ(e.Message(), "Excel worksheet Nope not found");
    }
    EXPECT_EQ(log.back(), "Quit");
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // With no class registered, the import reports a missing server instead of a missing sheet.
    UnregisterOleClass("Excel.Application");
    try {
        grid->ImportExcelFile("book.xls");
        FAIL();
    } catch (const EBavGridError& e) {
        EXPECT_EQ(e.Message(), "Excel OLE server not found");
    }
}

}  // namespace
