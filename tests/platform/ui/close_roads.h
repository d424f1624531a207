// The ways a form goes away while the user is typing in it, for the tests
// of what its close handlers find: by code, by the title bar's close
// message, by Alt+F4 (on a form shown modelessly or modally), by a button
// whose ModalResult ends a modal form, and by code run from a timer.
#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testseams.h"

inline void AltF4() {
    SimulateKey(VK_MENU, true);
    SimulateKey(VK_F4, true);
    SimulateKey(VK_F4, false);
    SimulateKey(VK_MENU, false);
}

struct CloseRoad {
    const char* name;
    bool modal;
    // Taken once the user's input is given: on a modal road from the modal
    // loop, the keys and clicks waiting in its queue behind that input.
    // `ok` is a button of the form answering mrOk; `timer` is idle.
    std::function<void(TForm* form, TButton* ok, TTimer* timer)> close;
};

inline const CloseRoad kCloseRoads[] = {
    {"Close by code", false, [](TForm* form, TButton*, TTimer*) { form->Close(); }},
    {"WM_CLOSE", false, [](TForm* form, TButton*, TTimer*) { PostMessage(form->Handle(), WM_CLOSE, 0, 0); }},
    {"Alt+F4", false, [](TForm*, TButton*, TTimer*) { AltF4(); }},
    {"Alt+F4 on a modal form", true, [](TForm*, TButton*, TTimer*) { AltF4(); }},
    {"a button's ModalResult", true,
     [](TForm*, TButton* ok, TTimer*) { SimulateClick(ok->Handle(), POINT{ok->Width() / 2, ok->Height() / 2}); }},
    {"Close from a timer", false,
     [](TForm* form, TButton*, TTimer* timer) {
         timer->SetOnTimer([form, timer](TObject*) {
             timer->SetEnabled(false);
             form->Close();
         });
         timer->SetEnabled(true);
     }},
};

// `form` shown (modally on a modal road), `type` giving the user's input,
// and the form closed by `road`: returns once it is closed.
inline void TypeAndClose(TForm* form, TButton* ok, const CloseRoad& road, const std::function<void()>& type) {
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(1);
    const auto typeAndClose = [&] {
        type();
        if (!road.modal) ProcessMessages();
        road.close(form, ok, &timer);
    };
    if (road.modal) {
        form->Hide();
        // Only the first activation types.
        bool typed = false, given = false;
        form->SetOnActivate([&](TObject*) {
            if (std::exchange(typed, true)) return;
            typeAndClose();
            given = true;
        });
        // The modal loop run dry with the form still shown: the road did not
        // close it, and the loop would wait for input that never comes. The
        // case fails at once, and every modal form (a box the close opened
        // too) ends unasked.
        const TIdleEvent idle = Application->OnIdle();
        Application->SetOnIdle([&](TObject*, bool&) {
            if (!given || !form->Visible()) return;
            ADD_FAILURE() << "the form stayed open";
            form->SetOnCloseQuery(nullptr);
            form->SetOnClose(nullptr);
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (Screen->Forms(i)->FormState().Contains(fsModal)) Screen->Forms(i)->SetModalResult(mrCancel);
        });
        form->ShowModal();
        Application->SetOnIdle(idle);
        form->SetOnActivate(nullptr);
    } else {
        form->Show();
        ProcessMessages();
        typeAndClose();
        ProcessMessages();
        while (timer.Enabled()) Application->HandleMessage();
    }
    ProcessMessages();
}
