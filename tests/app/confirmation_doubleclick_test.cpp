// A clerk double-clicks the 确定 that carries out a change (the question
// 确定删除 asks, the delivery's dialog, 返厂 of the send-to-factory window,
// the back-from-factory dialog), faster than the program takes the clicks:
// both given together, or the second as soon as the program took the first.
// Either way the second click was given before the box that tells the
// change was made came up: the change is made once, on the order aimed at,
// and that box gets no click; it waits for the clerk's Enter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/fanchangfrm.h"
#include "app/fanhuicaozuofrm.h"
#include "app/fanhuifrm.h"
#include "app/jiaofucaozuofrm.h"
#include "app/jiaofufrm.h"
#include "app/shanchujilufrm.h"
#include "grid_probe.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls_listview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "workflow_fixture.h"

namespace {

class ConfirmationDoubleClickTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        FreezeToday();
        // Two of each: the two ways the clicks come.
        for (const char* number : {"0000000011", "0000000012"}) AddOrder(number, number);
        for (const char* number : {"0000000021", "0000000022"}) AddOrder(number, number);
        for (const char* number : {"0000000031", "0000000032"}) AddOrder(number, number);
        for (const char* number : {"0000000041", "0000000042"}) AddOrder(number, number, "2026-12-01");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-09' where 编号 like '000000003_'");
        Run("update 流水记录 set 已返厂=true,已返回=true,返回日期='2026-12-09' "
            "where 编号 like '000000002_'");
    }
};

// What a flow changes: an order deleted, or the flag the change sets.
struct Flow {
    const char* name;
    const char* flag;  // nullptr: the order is deleted
};

TEST_F(ConfirmationDoubleClickTest, TheChangeIsMadeOnceAndTheBoxAfterItGetsNoClick) {
    const Flow flows[] = {{"确定删除's question", nullptr},
                          {"the delivery's 确定", "已交付"},
                          {"返厂", "已返厂"},
                          {"the back-from-factory 确定", "已返回"}};
    for (const Flow& flow : flows) {
        for (const bool together : {true, false}) {
            SCOPED_TRACE(std::string(flow.name) + (together ? ", both clicks given together"
                                                            : ", the second given once the first was taken"));
            // The clerk's double click on `button`.
            POINT second{};
            bool secondWaits = false;
            const auto doubleClick = [&](HWND button) {
                RECT r;
                GetClientRect(button, &r);
                const POINT middle{r.right / 2, r.bottom / 2};
                if (together) {
                    ASSERT_TRUE(SimulateDoubleClick(button, middle));
                    return;
                }
                ASSERT_TRUE(SimulateClick(button, middle));
                second = middle;
                ClientToScreen(button, &second);
                secondWaits = true;
            };
            // The boxes that come: the question first where there is one.
            bool questionComes = flow.flag == nullptr;
            std::vector<HWND> told;
            bool toldClicked = false, enterDue = false;
            // What the clerk does once the program waits: the steps in the
            // dialog `shown` once it shows, then Enter on the box that tells;
            // a dialog its 确定 should have closed is closed by the day's end.
            TCustomForm* shown = nullptr;
            std::function<void()> steps;
            Application->SetOnIdle([&](TObject*, bool& done) {
                if (steps && shown && shown->Visible()) {
                    const std::function<void()> run = std::exchange(steps, nullptr);
                    run();
                } else if (enterDue && IsWindowVisible(told.back())) {
                    enterDue = false;
                    SimulateKey(VK_RETURN, true);
                    SimulateKey(VK_RETURN, false);
                } else if (shown != shanchujilu && shown && shown->Visible() && !told.empty() && !steps) {
                    ADD_FAILURE() << "the dialog stays after its 确定 made the change";
                    shown->SetModalResult(mrCancel);
                } else {
                    return;
                }
                done = false;
            });
            const int activation = AddActivationObserver([&](HWND window, HWND) {
                if (ClassNameOf(window) != "#32770") return;
                if (std::exchange(questionComes, false)) {
                    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                        char text[32] = {};
                        GetWindowText(child, text, sizeof text);
                        if (AnsiString(text) == "确定") doubleClick(child);
                    }
                    return;
                }
                told.push_back(window);
                enterDue = true;
            });
            const int retrieval = AddRetrievedMessageObserver([&](MSG& m) {
                const bool mouse = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
                if (mouse && !told.empty() && (m.hwnd == told.back() || IsChild(told.back(), m.hwnd)))
                    toldClicked = true;
                if (m.message == WM_LBUTTONUP && std::exchange(secondWaits, false)) {
                    ws::InputMouseButton(second, VK_LBUTTON, true);
                    ws::InputMouseButton(second, VK_LBUTTON, false);
                }
            });

            const AnsiString countChanged = AnsiString("select count(*) from 流水记录") +
                                            (flow.flag ? AnsiString(" where ") + flow.flag + "=true" : AnsiString());
            const int before = StrToInt(Scalar(countChanged));
            AnsiString aimed;
            if (!flow.flag) {
                aimed = together ? "0000000011" : "0000000012";
                shown = shanchujilu;
                steps = [&] {
                    SimulateTyping(aimed);
                    PressKey(VK_RETURN);
                    ASSERT_TRUE(shanchujilu->BitBtn1->Enabled());
                    Click(shanchujilu->BitBtn1);
                    Click(shanchujilu->BitBtn2);
                };
                shanchujilu->ShowModal();
            } else if (AnsiString(flow.flag) == "已交付") {
                main_->VxToolButton4->Click();
                ProcessMessages();
                Tjiaofu* list = OnlyChild<Tjiaofu>();
                ASSERT_NE(list, nullptr);
                aimed = ListedValues(DM1->ADOQuery3).front();
                shown = jiafucaozuo;
                steps = [&] { doubleClick(jiafucaozuo->BitBtn1->Handle()); };
                DoubleClickRow(list->DBGridVyn1);
                delete list;
            } else if (AnsiString(flow.flag) == "已返厂") {
                main_->VxToolButton11->Click();
                ProcessMessages();
                Tfanchang* window = OnlyChild<Tfanchang>();
                ASSERT_NE(window, nullptr);
                window->SetLeft(0);
                ProcessMessages();
                aimed = window->ListView1->Items()->Item(0)->Caption();
                window->ListView1->Items()->Item(0)->SetChecked(true);
                doubleClick(window->BitBtn1->Handle());
                ProcessMessages();
                EXPECT_EQ(main_->MDIChildCount(), 0) << "the window closed after its batch";
            } else {
                main_->VxToolButton10->Click();
                ProcessMessages();
                Tfanhui* list = OnlyChild<Tfanhui>();
                ASSERT_NE(list, nullptr);
                aimed = ListedValues(DM1->ADOQuery2).front();
                shown = fanhuicaozuo;
                steps = [&] { doubleClick(fanhuicaozuo->BitBtn1->Handle()); };
                DoubleClickRow(list->DBGridVyn1);
                delete list;
            }
            ProcessMessages();
            RemoveObserver(activation);
            RemoveObserver(retrieval);
            Application->SetOnIdle(nullptr);

            EXPECT_FALSE(secondWaits) << "the second click was given";
            EXPECT_EQ(told.size(), 1u) << "one box tells the change was made";
            EXPECT_FALSE(toldClicked) << "a click given before that box came reached it";
            EXPECT_EQ(StrToInt(Scalar(countChanged)), flow.flag ? before + 1 : before - 1) << "one change";
            const AnsiString aimedRow = "select count(*) from 流水记录 where 编号='" + aimed + "'" +
                                        (flow.flag ? AnsiString(" and ") + flow.flag + "=true" : AnsiString());
            EXPECT_EQ(Scalar(aimedRow), flow.flag ? "1" : "0") << "on the order aimed at, " << aimed;
        }
    }
}

}  // namespace
