// A string grid on a form of its own for one input, with the class library
// started and the input's dialogs answered with OK.
#pragma once

#include <memory>

#include "fuzz/fuzz_gui.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "stringgrid/BavGrid.h"

class FuzzStringGrid {
public:
    FuzzStringGrid()
        : started_(Start()), form_(TForm::Create(nullptr, 0)), grid_(new TBavStringGrid(form_.get())) {
        grid_->SetParent(form_.get());
    }
    TBavStringGrid* operator->() const { return grid_; }

private:
    static bool Start() {
        FuzzStartGui();
        return true;
    }

    bool started_;
    FuzzAnsweredDialogs answers_{IDOK};
    std::unique_ptr<TForm> form_;
    TBavStringGrid* grid_;
};
