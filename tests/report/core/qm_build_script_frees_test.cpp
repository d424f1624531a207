// A report script that frees what the build is working with: at every
// step where the build calls into the script, each object of the report
// is freed in turn. The build never goes on with a freed object: it stops
// with the script's error at the line of the Free, except where the main
// block takes an object off its page before the pages are built. A copy
// of one text into another while the band writes them leaves the page whole.
// A script or template that changes the bands' links, heights or paper, or
// begins pages from page events, builds a report whose saved file opens
// again whole, or stops at once with an error that names what is wrong.
#include <gtest/gtest.h>

#include <functional>

#include "build_fixtures.h"

namespace {

// A title band with two texts and a data band over a source of two rows.
struct FreesTemplate : BuildFixture {
    FreesTemplate() {
        AddBand<TQmBandReportTitle>(0, 10, "Title");
        AddText(0, "[Shown]")->SetName("Memo1");
        AddText(5, "second")->SetName("Memo2");
        AddSource("Source1", Numbered(2));
        AddBand<TQmBandMasterData>(20, 5, "Data")->SetDataSetName("Source1");
        AddText(20, "[N]")->SetName("Memo3");
        report->Variables()->SetVariable("Shown", "template");
    }
};

// Where the build calls into the script: the main block, or a handler bound
// to an event of a report object.
struct Step {
    const char* object;  // nullptr: the main block
    const char* event;
    const char* parameters;
};

// The script's unit: a handler counting its calls and the main block, each
// with its statements.
AnsiString ScriptUnit(const Step& step, const AnsiString& handler, const AnsiString& main) {
    return "unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nvar Calls: Integer;\r\n\r\n"
           "procedure Handler" + AnsiString(step.parameters) + ";\r\nbegin\r\nCalls := Calls + 1;\r\n" + handler +
           "\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\n" + main + "\r\nend;\r\n\r\nend.\r\n";
}

TEST(ScriptFrees, FreeingWhatTheBuildWorksWithIsAnErrorAtItsLine) {
    const Step steps[] = {
        {nullptr, "", ""},
        {"Page1", "OnBeginPage", "(PageNo: Integer)"},
        {"Page1", "OnEndPage", "(PageNo: Integer)"},
        {"Memo1", "OnBeforePrint", "(Sender: TObject)"},
        {"Memo1", "OnAfterCalc", "(Sender: TObject)"},
        {"Title", "OnAfterPrint", "(Sender: TObject)"},
        {"Memo3", "OnBeforePrint", "(Sender: TObject)"},
    };
    // What the main block may take off a page: objects on it and the data
    // sources the bands name.
    const struct {
        const char* name;
        bool mainMayFree;
    } objects[] = {{"CurReport", false}, {"Self", false},  {"Page1", false}, {"Title", true},  {"Memo1", true},
                   {"Memo2", true},      {"Data", true},   {"Memo3", true},  {"Source1", true}};
    for (const Step& step : steps) {
        for (const auto& object : objects) {
            const AnsiString freeing = AnsiString(object.name) + ".Free;";
            SCOPED_TRACE(AnsiString(step.object ? step.object : "Main") + " " + step.event + ": " + freeing);
            FreesTemplate t;
            t.report->Script()->SetText("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                                        "procedure Handler" + AnsiString(step.parameters) + ";\r\nbegin\r\n" +
                                        (step.object ? freeing : AnsiString()) + "\r\nend;\r\n\r\n" +
                                        "procedure Main;\r\nbegin\r\n" + (step.object ? AnsiString() : freeing) +
                                        "\r\nend;\r\n\r\nend.\r\n");
            if (step.object) {
                TQmPersistent* bound = t.report->FindObject(step.object);
                (bound ? bound : t.page)->GetEventBindings()->SetVariable(step.event, "Handler");
            }
            const bool built = t.report->BuildPreparedPages();
            if (built) t.ExpectReopensWhole();
            if (!step.object && object.mainMayFree) {
                EXPECT_TRUE(built) << t.report->ErrorText;
            } else if (AnsiString(step.object ? step.object : "").starts_with("Memo")) {
                // A text's events are told as the text's calculation error,
                // naming the text and what was refused.
                EXPECT_FALSE(built);
                EXPECT_NE(t.report->ErrorText.find(step.object), AnsiString::npos) << t.report->ErrorText;
                EXPECT_NE(t.report->ErrorText.find("Cannot free an object"), AnsiString::npos) << t.report->ErrorText;
            } else {
                EXPECT_FALSE(built);
                const AnsiString line = step.object ? "on line 9 :" : "on line 14 :";
                EXPECT_NE(t.report->ErrorText.find(line), AnsiString::npos) << t.report->ErrorText;
            }
        }
    }
}

// A text's event that begins a page or column, or shows a band, while its
// band writes the texts into the page: the build stops with the text's
// error, where the text went on into the page just closed (its place
// freed) and the title came out on the second page.
TEST(ScriptFrees, ATextsEventCannotBeginAPageWhileItsBandWritesIt) {
    for (const char* event : {"OnBeforePrint", "OnBeforeCalc", "OnAfterCalc"}) {
        for (const char* call : {"NewPage", "NewColumn", "ShowBand('Data')"}) {
            SCOPED_TRACE(AnsiString(event) + " " + call);
            FreesTemplate t;
            t.report->Script()->SetText("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                                        "procedure Handler(Sender: TObject);\r\nbegin\r\n  " +
                                        AnsiString(call) + ";\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
            t.report->FindObject("Memo1")->GetEventBindings()->SetVariable(event, "Handler");
            EXPECT_FALSE(t.report->BuildPreparedPages());
            EXPECT_NE(t.report->ErrorText.find("Memo1"), AnsiString::npos) << t.report->ErrorText;
            EXPECT_NE(t.report->ErrorText.find("cannot be called while"), AnsiString::npos) << t.report->ErrorText;
        }
    }
}

// A text's event that copies one text into another while the band writes
// them: each goes into the page in the form a prepared page holds, so the
// page reads back whole.
TEST(ScriptFrees, ATextsEventMayCopyATextItsBandWrites) {
    // The handler's text, and what the first text shows: the copy when it
    // was made before the first text was written.
    const struct {
        const char* text;
        const char* firstShows;
    } cases[] = {{"Memo1", "second"}, {"Memo2", "template"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FreesTemplate t;
        t.report->Script()->SetText("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                                    "procedure Handler(Sender: TObject);\r\nbegin\r\n  Memo1.Assign(Memo2);\r\n"
                                    "end;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
        t.report->FindObject(c.text)->GetEventBindings()->SetVariable("OnBeforePrint", "Handler");
        ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
        const std::vector<AnsiString> lines = t.Lines(0);
        ASSERT_EQ(lines.size(), 4u) << "the title's two texts and one for each row";
        EXPECT_EQ(lines[0], c.firstShows);
        EXPECT_EQ(lines[1], "second");
    }
}

// A page header, a title with a child band, rows over two pages and a page
// footer.
struct BandsTemplate : FreesTemplate {
    BandsTemplate() {
        sources.front()->Rows() = Numbered(50);
        sources.front()->Source()->SetRangeEndCount(50);
        AddBand<TQmBandPageHeader>(60, 5, "Header");
        AddText(60, "head");
        AddBand<TQmBandChild>(70, 5, "Child");
        AddText(70, "child");
        AddBand<TQmBandPageFooter>(80, 10, "Footer");
        AddText(80, "foot");
        // Pages without end are stopped here, so that they fail, not hang.
        report->OnBeginPage = [this](Integer) {
            if (++begun > kMostPages) report->SetTerminated(true);
        };
    }
    static constexpr int kMostPages = 300;
    int begun = 0;
    // Every row reaches the pages once: the rows' texts are the only empty
    // ones.
    void ExpectEveryRow() const {
        int rows = 0;
        for (int i = 0; i < PageCount(); ++i)
            for (const AnsiString& line : Lines(i)) rows += line.empty();
        EXPECT_EQ(rows, 50);
    }
};

TEST(ScriptBands, EveryBuildEndsAndEverySavedFileReopensWhole) {
    const Step steps[] = {
        {nullptr, "", ""},
        {"Page1", "OnBeginPage", "(PageNo: Integer)"},
        {"Page1", "OnEndPage", "(PageNo: Integer)"},
        {"Title", "OnBeforePrint", "(Sender: TObject)"},
        {"Data", "OnAfterPrint", "(Sender: TObject)"},
    };
    // What the script does, what the template holds instead (set before
    // the build), and what a build told in the main block or by the
    // template says; other steps run after the bands are linked and laid
    // out and may build.
    const struct {
        const char* script;
        std::function<void(BandsTemplate&)> inTemplate;
        const char* told;  // nullptr: it builds
    } actions[] = {
        {"if Calls < 3 then NewPage;", nullptr, nullptr},
        {"if Calls < 3 then ShowBand('Title');", nullptr, nullptr},
        {"if Calls < 3 then ShowBand('Child');", nullptr, nullptr},
        {"Title.ChildBand := 'Title';", [](BandsTemplate& t) { t.Object<TQmBand>("Title")->SetChildBand("Title"); },
         "子带接成了一个圈（Title → Title）"},
        {"Title.ChildBand := 'Child'; Child.ChildBand := 'Title';",
         [](BandsTemplate& t) {
             t.Object<TQmBand>("Title")->SetChildBand("Child");
             t.Object<TQmBand>("Child")->SetChildBand("Title");
         },
         "子带接成了一个圈（Title → Child → Title）"},
        {"Title.ChildBand := 'Child'; Child.ChildBand := 'Child';",
         [](BandsTemplate& t) {
             t.Object<TQmBand>("Title")->SetChildBand("Child");
             t.Object<TQmBand>("Child")->SetChildBand("Child");
         },
         "子带接成了一个圈（Child → Child）"},
        // A 210 x 40 mm ticket: its margins and the footer leave no room.
        {"Page1.ChangePaper(256, 2100, 400, 0, 0);", [](BandsTemplate& t) { t.page->ChangePaper(256, 2100, 400, 0, 0); },
         "放不下"},
        // A footer taller than the page, and a row taller than the page,
        // which is cut.
        {"Footer.spHeight := 1200;", [](BandsTemplate& t) { t.Object<TQmBand>("Footer")->Height = Mm(320); }, "放不下"},
        {"Data.spHeight := 1200;", [](BandsTemplate& t) { t.Object<TQmBand>("Data")->Height = Mm(320); }, nullptr},
    };
    for (const auto& action : actions) {
        for (const Step& step : steps) {
            SCOPED_TRACE(AnsiString(step.object ? step.object : "Main") + " " + step.event + ": " + action.script);
            BandsTemplate t;
            t.report->Script()->SetText(ScriptUnit(step, step.object ? action.script : "",
                                                   step.object ? "" : action.script));
            if (step.object) {
                TQmPersistent* bound = t.report->FindObject(step.object);
                (bound ? bound : t.page)->GetEventBindings()->SetVariable(step.event, "Handler");
            }
            const bool built = t.report->BuildPreparedPages();
            EXPECT_LE(t.begun, BandsTemplate::kMostPages) << "pages without end";
            if (built) t.ExpectReopensWhole();
            if (built) t.ExpectEveryRow();
            if (!step.object && action.told) {
                EXPECT_FALSE(built);
                EXPECT_NE(t.report->ErrorText.find(action.told), AnsiString::npos) << t.report->ErrorText;
            } else if (!step.object) {
                EXPECT_TRUE(built) << t.report->ErrorText;
            }
        }
        if (!action.inTemplate) continue;
        SCOPED_TRACE(AnsiString("template: ") + action.script);
        BandsTemplate t;
        action.inTemplate(t);
        const bool built = t.report->BuildPreparedPages();
        EXPECT_LE(t.begun, BandsTemplate::kMostPages) << "pages without end";
        if (built) t.ExpectReopensWhole();
        if (built) t.ExpectEveryRow();
        EXPECT_EQ(built, action.told == nullptr) << t.report->ErrorText;
        if (action.told) {
            EXPECT_NE(t.report->ErrorText.find(action.told), AnsiString::npos) << t.report->ErrorText;
        }
    }
}

}  // namespace
