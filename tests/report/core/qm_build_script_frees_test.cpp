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

// What a page prints itself as it begins or ends it (page header and
// footer, overlay, column header and footer) begins no page after itself,
// and a page or column footer has no child band, whatever a template file
// carries: the build makes the pages the template makes without them, every
// row once, and the saved file reopens, where the program ended (a page
// begun while it ended the page before, without end). Each case runs in a
// child of its own, so that one that ends it fails alone.
TEST(ScriptBands, ThePagesOwnBandsBeginNoPageAndHaveNoChild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        std::function<void(BandsTemplate&)> add;  // the bands the case needs
        std::function<void(BandsTemplate&)> carry;  // what the template file carries besides
    } cases[] = {
        {"a page footer's child", nullptr, [](BandsTemplate& t) { t.Object<TQmBand>("Footer")->SetChildBand("Child"); }},
        {"an invisible page footer's child", [](BandsTemplate& t) { t.Object<TQmBand>("Footer")->Visible = false; },
         [](BandsTemplate& t) {
             auto* footer = t.Object<TQmBand>("Footer");
             footer->SetChildBand("Child");
             footer->SetFlag(QmBandFlag::PrintChildIfInvisible, true);
         }},
        {"a column footer's child", [](BandsTemplate& t) { t.AddBand<TQmBandColumnFooter>(100, 5, "ColumnFooter"); },
         [](BandsTemplate& t) { t.Object<TQmBand>("ColumnFooter")->SetChildBand("Child"); }},
        {"a page header's new page", nullptr,
         [](BandsTemplate& t) { t.Object<TQmBand>("Header")->SetFlag(QmBandFlag::NewPageAfter, true); }},
        {"a page footer's new page", nullptr,
         [](BandsTemplate& t) { t.Object<TQmBand>("Footer")->SetFlag(QmBandFlag::NewPageAfter, true); }},
        {"an overlay's new page", [](BandsTemplate& t) { t.AddBand<TQmBandOverlay>(100, 5, "Overlay"); },
         [](BandsTemplate& t) { t.Object<TQmBand>("Overlay")->SetFlag(QmBandFlag::NewPageAfter, true); }},
        {"a column header's new page", [](BandsTemplate& t) { t.AddBand<TQmBandColumnHeader>(100, 5, "ColumnHeader"); },
         [](BandsTemplate& t) { t.Object<TQmBand>("ColumnHeader")->SetFlag(QmBandFlag::NewPageAfter, true); }},
        {"a column footer's new page", [](BandsTemplate& t) { t.AddBand<TQmBandColumnFooter>(100, 5, "ColumnFooter"); },
         [](BandsTemplate& t) { t.Object<TQmBand>("ColumnFooter")->SetFlag(QmBandFlag::NewPageAfter, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BandsTemplate plain;
        if (c.add) c.add(plain);
        ASSERT_TRUE(plain.report->BuildPreparedPages()) << plain.report->ErrorText;
        const std::vector<AnsiString> expected = BuildFixture::PageObjects(plain.report);
        EXPECT_EXIT(
            {
                BandsTemplate t;
                if (c.add) c.add(t);
                c.carry(t);
                // Read from a template file, as a shop's report comes.
                TMemoryStream file;
                t.report->SaveToStream(&file);
                file.SetPosition(0);
                t.report->LoadFromStream(&file);
                if (!t.report->BuildPreparedPages()) std::_Exit(2);
                if (t.begun > BandsTemplate::kMostPages) std::_Exit(3);
                t.ExpectEveryRow();
                t.ExpectReopensWhole();
                if (testing::Test::HasFailure()) std::_Exit(4);
                std::_Exit(BuildFixture::PageObjects(t.report) == expected ? 0 : 5);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace

namespace {

// A text on a prepared page: what it shows and where it lies down the page.
struct Placed {
    AnsiString text;
    Integer top, bottom;
};

std::vector<std::vector<Placed>> PlacedTexts(const BuildFixture& t) {
    std::vector<std::vector<Placed>> pages;
    for (int i = 0; i < t.PageCount(); ++i) {
        TQmEndPage* prepared = t.report->EndPages()->GetPage(i);
        prepared->CreateObjects(t.report, false);
        std::vector<Placed>& texts = pages.emplace_back();
        for (TQmView* view : prepared->Page()->GetObjects())
            texts.push_back({Trim(view->Memo->Text()), view->Top, view->Top + view->Height});
        prepared->FreeObjects();
    }
    return pages;
}

int CountOf(const std::vector<Placed>& texts, const AnsiString& text) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const Placed& p) { return p.text == text; }));
}

// Pages begun and bands shown from the page's OnBeginPage: the event runs
// once the page exists and before its headers, so a band it shows opens
// the page that begins, and a page it begins follows that page, which
// ends there with its footer alone. Each page has one footer, no text
// lies over another, every row prints once and the saved file reopens.
TEST(ScriptBands, WhatTheBeginPageEventPrintsGoesOnThePageThatBegins) {
    const Step step{"Page1", "OnBeginPage", "(PageNo: Integer)"};
    BandsTemplate plain;
    ASSERT_TRUE(plain.report->BuildPreparedPages()) << plain.report->ErrorText;
    const int plainPages = plain.PageCount();
    ASSERT_GE(plainPages, 2);

    for (const char* call : {"ShowBand('Child')", "NewPage"}) {
        SCOPED_TRACE(call);
        const bool shows = AnsiString(call).starts_with("ShowBand");
        BandsTemplate t;
        t.report->Script()->SetText(ScriptUnit(step, AnsiString("if Calls < 3 then ") + call + ";", ""));
        t.page->GetEventBindings()->SetVariable(step.event, "Handler");
        ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
        t.ExpectEveryRow();
        t.ExpectReopensWhole();
        const std::vector<std::vector<Placed>> pages = PlacedTexts(t);
        if (!shows) {
            EXPECT_EQ(t.PageCount(), plainPages + 2) << "one page for each NewPage";
        }
        for (int i = 0; i < t.PageCount(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const std::vector<Placed>& texts = pages[static_cast<std::size_t>(i)];
            EXPECT_EQ(CountOf(texts, "foot"), 1);
            for (std::size_t a = 0; a < texts.size(); ++a)
                for (std::size_t b = a + 1; b < texts.size(); ++b)
                    EXPECT_TRUE(texts[a].bottom <= texts[b].top || texts[b].bottom <= texts[a].top)
                        << "'" << texts[a].text << "' and '" << texts[b].text << "' overlap";
            const bool asked = i < 2;
            if (shows) {
                EXPECT_EQ(CountOf(texts, "child"), asked ? 1 : 0);
                if (asked) {
                    ASSERT_FALSE(texts.empty());
                    EXPECT_EQ(texts.front().text, "child");
                    for (const Placed& p : texts) EXPECT_GE(p.top, texts.front().top) << p.text;
                }
            } else {
                // The pages asked for hold their footer alone; the title
                // and the rows begin on the third.
                EXPECT_EQ(CountOf(texts, "template"), i == 2 ? 1 : 0);
                if (asked) {
                    EXPECT_EQ(texts.size(), 1u);
                } else {
                    EXPECT_EQ(CountOf(texts, "head"), 1);
                    EXPECT_GT(CountOf(texts, ""), 0) << "a page without rows";
                }
            }
        }
    }
}

}  // namespace
