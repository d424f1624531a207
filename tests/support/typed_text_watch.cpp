// In every test program that holds the data-aware grid, text typed into a
// grid's cell that ends any way but its store, the clerk's Escape or the
// application's cancel fails the test that lost it.
#include <gtest/gtest.h>

#include "datagrid/DBGridVynTypedText.h"

namespace {

const bool watching = [] {
    SetTypedTextLostHandler([](const char* how) { ADD_FAILURE() << "typed text lost: " << how; });
    return true;
}();

}  // namespace
