// The program carries each form description of its units (app/*.dfm), in
// whatever layout the build embedded it: read back from the program, each
// describes the same objects, properties and data as the text written
// beside its unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/formresources.h"
#include "platform/rtl/formtree.h"

TEST(EmbeddedForms, EachReadsAsTheTextBesideItsUnit) {
    int forms = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SERVIORA_APP_SOURCES)) {
        if (entry.path().extension() != ".dfm") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const TFormObject written = ParseFormText(text);
        std::string embedded;
        ASSERT_TRUE(FindFormResource(written.className, embedded)) << entry.path();
        const TFormObject carried = IsFormBinary(embedded) ? ParseFormBinary(embedded) : ParseFormText(embedded);
        EXPECT_EQ(FormatFormText(carried), FormatFormText(written)) << entry.path();
        ++forms;
    }
    EXPECT_GT(forms, 0);
}
