// Every test of the grid watches the text typed into its cell editors: one
// that ends any way but stored into its cell through validation, Escape or
// the application's cancel fails the test that lost it.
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
