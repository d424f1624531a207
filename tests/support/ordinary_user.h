// The rights of an ordinary user for as long as the object lives, for tests
// of folders and files a user may not write: the superuser (as a test may
// run) takes nobody's effective user id and gets its own back after; an
// ordinary user has them already. Every thread of the process changes with
// it.
#pragma once

#include <unistd.h>

class OrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;

    OrdinaryUser() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_ && ::seteuid(kNobody) != 0) wasRoot_ = false;
    }
    ~OrdinaryUser() {
        if (wasRoot_) (void)::seteuid(0);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Whether the rights are an ordinary user's (false: seteuid failed).
    bool Ordinary() const { return ::geteuid() != 0; }

private:
    bool wasRoot_;
};
