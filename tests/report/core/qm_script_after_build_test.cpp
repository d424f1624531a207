// Script handlers that run once the pages are built, while the report
// waits for the clerk: a click on a prepared object in the preview (the
// same holds for a dataset's or a script form's event). The report runs
// them in its own interpreter and keeps its pages, so freeing the report,
// its owner or a page there is the handler's error at its line; the report
// stays whole and builds again.
#include <gtest/gtest.h>

#include "build_fixtures.h"

namespace {

TEST(ScriptAfterTheBuild, AClickHandlerCannotFreeTheReportItsOwnerOrItsPages) {
    for (const char* freeing : {"CurReport.Free", "CurReport.Owner.Free", "CurReport.Owner.DestroyComponents",
                                "Page1.Free"}) {
        SCOPED_TRACE(freeing);
        BuildFixture t;
        t.AddBand<TQmBandReportTitle>(0, 10, "Title");
        t.AddText(0, "取机凭证")->SetName("Memo1");
        t.report->Script()->SetText(
            "unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
            "procedure Clicked(Sender: TQmReportView; Button: Integer; Shift: Integer; var Modified: Boolean);\r\n"
            "begin\r\n  try\r\n    " +
            AnsiString(freeing) +
            ";\r\n  except\r\n    on E: Exception do Sender.Memo.Text := E.Message;\r\n  end;\r\nend;\r\n\r\n"
            "procedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
        t.Object<TQmMemoView>("Memo1")->GetEventBindings()->SetVariable("OnPreviewClick", "Clicked");
        ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;

        // The preview's road: the prepared page's objects with their
        // handlers bound, the clicked object's handler called.
        TQmEndPage* page = t.report->EndPages()->GetPage(0);
        page->CreateObjects(t.report, true);
        TQmReportView* clicked = nullptr;
        for (TQmView* view : page->Page()->GetObjects())
            if (view->Name() == "Memo1") clicked = dynamic_cast<TQmReportView*>(view);
        ASSERT_TRUE(clicked && clicked->OnPreviewClick());
        bool modified = false;
        clicked->OnPreviewClick()(clicked, mbLeft, TShiftState{}, modified);
        EXPECT_NE(clicked->Memo->Text().find("Cannot free an object"), AnsiString::npos) << clicked->Memo->Text();
        page->FreeObjects();

        ASSERT_EQ(t.owner->ComponentCount(), 1);
        EXPECT_EQ(t.owner->Components(0), t.report);
        ASSERT_EQ(t.report->Pages()->GetCount(), 1);
        EXPECT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
        EXPECT_EQ(t.Lines(0), std::vector<AnsiString>{"取机凭证"});
    }
}

}  // namespace
