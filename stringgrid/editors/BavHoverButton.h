// A speed button that knows whether the mouse is over it and whether it is
// drawn with the visual style, for the edit and spin buttons' themed looks.
#pragma once

#include "platform/ui/buttons.h"

class TBavHoverButton : public TSpeedButton {
    SERVIORA_CLASS(TBavHoverButton, TSpeedButton)

public:
    explicit TBavHoverButton(TComponent* owner) : TSpeedButton(owner) {}
    bool IsWinXP() const { return isWinXP_; }
    void SetIsWinXP(bool v);
    bool MouseInButton() const { return mouseInButton_; }

protected:
    void WndProc(TMessage& message) override;

private:
    bool isWinXP_ = false, mouseInButton_ = false;
};
