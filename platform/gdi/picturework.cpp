// The budget of the work pictures drawn on a thread cost.
#include "platform/gdi/picturework.h"

namespace {

thread_local TPictureBudget* currentBudget = nullptr;

}  // namespace

TPictureBudget::TPictureBudget(std::uint64_t work) : left_(work), outer_(currentBudget) { currentBudget = this; }

TPictureBudget::~TPictureBudget() { currentBudget = outer_; }

bool TPictureBudget::Take(std::uint64_t work) {
    if (!currentBudget) return true;
    if (work > currentBudget->left_) return work <= kOnePictureWork;
    currentBudget->left_ -= work;
    return true;
}
