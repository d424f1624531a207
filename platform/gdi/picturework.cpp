// The budget of the work pictures drawn on a thread cost, and the one road
// their pixels are decoded by.
#include "platform/gdi/picturework.h"

#include <algorithm>
#include <atomic>

namespace {

thread_local TPictureBudget* currentBudget = nullptr;
thread_local int openDecodes = 0;
thread_local std::uint64_t framesDrawn = 0;
// Shared by every thread, unlike the thread-local budget and counts above.
std::atomic<void (*)()> offRoadHandler{nullptr};

}  // namespace

// Budgets nest as a stack per thread, so they must end in the reverse order they were made.
TPictureBudget::TPictureBudget(std::uint64_t work) : left_(work), outer_(currentBudget) { currentBudget = this; }

TPictureBudget::~TPictureBudget() { currentBudget = outer_; }

bool TPictureBudget::Take(std::uint64_t work, std::uint64_t whole) {
    if (!currentBudget) return true;
    // Past what is left, nothing is taken: with 10 left, a request of 20 whose whole is 20 is
    // granted and 10 stays left.
    if (work > currentBudget->left_) return std::max(work, whole) <= kOnePictureWork;
    currentBudget->left_ -= work;
    return true;
}

TPictureDecode::TPictureDecode(std::uint64_t work, std::uint64_t whole) : granted_(TPictureBudget::Take(work, whole)) {
    // The count rises whether or not the work was granted, so every open decode counts as being on
    // the road.
    ++openDecodes;
}

TPictureDecode::~TPictureDecode() { --openDecodes; }

void CheckPictureDecodeOnItsRoad() {
    // Only a decode counted under a budget with no TPictureDecode open reaches the handler.
    if (!currentBudget || openDecodes > 0) return;
    if (void (*handler)() = offRoadHandler.load()) handler();
}

void SetPictureDecodeOffItsRoadHandler(void (*handler)()) { offRoadHandler.store(handler); }

std::uint64_t PicturesDrawnAsFrames() { return framesDrawn; }

void CountPictureDrawnAsFrame() { ++framesDrawn; }
