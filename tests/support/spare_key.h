// A character no key of the X server's keyboard types (a Chinese
// character, full-width punctuation), put on a spare key of its own for as
// long as the object lives. xdotool then finds it on the keyboard and
// presses that key without remapping one for a moment, so the program
// reads the right character however late it comes round to the key.
#pragma once

class SpareKey {
public:
    explicit SpareKey(char32_t character);
    ~SpareKey();
    SpareKey(const SpareKey&) = delete;
    SpareKey& operator=(const SpareKey&) = delete;
    // Whether the character is on a key now.
    bool Held() const { return keycode_ != 0; }

private:
    void Map(unsigned keysym);

    struct xcb_connection_t* connection_ = nullptr;
    unsigned char keycode_ = 0;
    int keysymsPerKeycode_ = 0;
};
