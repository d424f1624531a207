// A form or data module whose OnDestroy handler raises still goes in full:
// the error goes to the application, and the screen's lists, its active
// form and control, the focus and the mouse capture no longer name it.
#include "platform/rtl/datamodule.h"
#include "platform/ui/stdctrls_edit.h"
#include "tests/platform/ui/control_fixture.h"

namespace {

class FailingDestroy : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        Application->SetOnException([this](TObject*, const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const Exception& error) {
                told.push_back(error.Message());
            }
        });
    }
    std::vector<AnsiString> told;
};

TEST_F(FailingDestroy, AFormGoesInFullAndItsErrorIsTold) {
    const int formsBefore = Screen->FormCount();
    TForm* form = NewForm();
    auto* edit = Place<TEdit>(form, 10, 10, 100, 22);
    form->SetOnDestroy([](TObject*) { throw Exception("x"); });
    form->Show();
    edit->SetFocus();
    ProcessMessages();
    SetCaptureControl(edit);
    ASSERT_EQ(Screen->ActiveForm(), form);
    ASSERT_EQ(Screen->ActiveControl(), edit);
    const HWND editWindow = edit->Handle();

    EXPECT_NO_THROW(delete form);
    ProcessMessages();

    EXPECT_EQ(told, std::vector<AnsiString>{"x"});
    EXPECT_NE(Screen->ActiveForm(), form);
    EXPECT_NE(Screen->ActiveControl(), static_cast<TWinControl*>(edit));
    EXPECT_EQ(Screen->FormCount(), formsBefore);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(IsWindow(editWindow));
    EXPECT_NE(GetFocus(), editWindow);
}

TEST_F(FailingDestroy, ADataModuleLeavesTheScreensListAndItsErrorIsTold) {
    const int modulesBefore = Screen->DataModuleCount();
    auto* module = TDataModule::Create(Application, 0);
    ASSERT_EQ(Screen->DataModuleCount(), modulesBefore + 1);
    module->SetOnDestroy([](TObject*) { throw Exception("y"); });

    EXPECT_NO_THROW(delete module);

    EXPECT_EQ(told, std::vector<AnsiString>{"y"});
    EXPECT_EQ(Screen->DataModuleCount(), modulesBefore);
}

}  // namespace
