// Work on each of several objects where one failing must not keep the
// others from theirs.
#pragma once

#include <exception>

#include "platform/rtl/exceptions.h"

// Runs each piece of work it is given; the first failure is raised once
// all of it ran.
class TFirstFailure {
public:
    template <class Work>
    void Run(Work work) {
        try {
            work();
        } catch (const Exception&) {
            if (!failure_) failure_ = std::current_exception();
        }
    }
    void Raise() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};
