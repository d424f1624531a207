// Linked into every test program that holds a grid, the string grid or the
// data-aware one: text typed into a grid's cell that ends any way but its
// store, the clerk's Escape or the application's cancel fails the test that
// lost it.
#include <gtest/gtest.h>

#include "platform/ui/typedtext.h"

namespace {

class TypedTextWatch : public ::testing::Environment {
public:
    void SetUp() override {
        SetTypedTextLostHandler([](const char* how) { ADD_FAILURE() << "typed text lost: " << how; });
    }
    void TearDown() override { SetTypedTextLostHandler(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kWatch = ::testing::AddGlobalTestEnvironment(new TypedTextWatch);

}  // namespace
