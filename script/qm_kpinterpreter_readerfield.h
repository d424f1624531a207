// A field of the reader: the current token's text (TokenText) and the
// value of the last token that has one (TokenValue). Moving the reader to a
// token read before refers to the text and value where the token cache or
// a compiled statement keeps them, which stay put until the source
// changes, instead of copying them: a loop moves the reader several times a
// pass. Anything else assigned is copied in.
#pragma once

template <class T>
class TKpReaderField {
public:
    TKpReaderField() = default;
    TKpReaderField(const TKpReaderField&) = delete;
    TKpReaderField& operator=(const TKpReaderField&) = delete;

    const T& Get() const { return *current_; }
    operator const T&() const { return *current_; }

    TKpReaderField& operator=(const T& value) {
        own_ = value;
        current_ = &own_;
        return *this;
    }
    // `kept` has to stay where it is, unchanged, until the field is set
    // again or Keep is called.
    void Refer(const T& kept) { current_ = &kept; }
    // Copies what the field refers to, before what keeps it goes.
    void Keep() {
        if (current_ != &own_) *this = *current_;
    }

private:
    T own_{};
    const T* current_ = &own_;
};
