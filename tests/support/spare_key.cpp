#include "tests/support/spare_key.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

SpareKey::SpareKey(char32_t character) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, std::uint8_t(count)), nullptr);
    if (!reply) return;
    keysymsPerKeycode_ = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    // The highest key with nothing on it (xdotool takes its moment's key
    // from the same end, but only for characters it does not find).
    for (int key = count - 1; key >= 0 && !keycode_; --key) {
        bool empty = (key + 1) * keysymsPerKeycode_ <= length;
        for (int i = 0; empty && i < keysymsPerKeycode_; ++i) empty = keysyms[key * keysymsPerKeycode_ + i] == 0;
        if (empty) keycode_ = std::uint8_t(first + key);
    }
    std::free(reply);
    // The keysym of a Unicode character.
    if (keycode_) Map(0x01000000u + unsigned(character));
}

SpareKey::~SpareKey() {
    if (keycode_) Map(0);
    xcb_disconnect(connection_);
}

// The key types the keysym unshifted and shifted; a round trip makes sure
// the server changed the map before anyone presses the key.
void SpareKey::Map(unsigned keysym) {
    std::vector<xcb_keysym_t> row(std::size_t(keysymsPerKeycode_), 0);
    for (std::size_t i = 0; i < row.size() && i < 2; ++i) row[i] = keysym;
    xcb_change_keyboard_mapping(connection_, 1, keycode_, std::uint8_t(keysymsPerKeycode_), row.data());
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}
