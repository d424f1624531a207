// The dialogs several windows reuse (the About window, the order deletion,
// the back-from-factory, delivery and spare-phone return dialogs, the new
// operator): none is made at start-up. The first use makes the dialog, owned
// by the application as one made at start-up was, and every later use finds
// that one, with what it kept from the uses before, until the program ends
// or the dialog is freed.
#pragma once

#include "platform/ui/forms.h"

template <class T>
T* ReusedDialog(T*& reference) {
    if (!reference) Application->CreateForm(reference);
    return reference;
}
