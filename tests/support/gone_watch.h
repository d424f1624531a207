// Tells whether the component it watches went: a test of a free that must
// wait for a handler asks it inside the handler and after.
#pragma once

#include "platform/rtl/component.h"

class GoneWatch : public TComponent {
public:
    explicit GoneWatch(TComponent* watched) : TComponent(nullptr) { watched->FreeNotification(this); }
    bool gone = false;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) gone = true;
    }
};
