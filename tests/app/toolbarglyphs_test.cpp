// The tool glyphs are the ones our drawing code makes: the bytes in the form
// descriptions equal what the code produces now, and every image a tool
// button names is there and not empty.
#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "platform/rtl/formresources.h"
#include "platform/rtl/formtree.h"
#include "tests/app/app_fixture.h"
#include "tests/app/drawn_pixels.h"
#include "tools/toolglyphs/toolbar_glyphs.h"

namespace {

// Depth-first search below `parent`, in pre-order: a child is compared before its own descendants,
// and a whole earlier subtree is searched before the next sibling. The first match wins. `parent`
// itself is never compared. The result is nullptr when no object beneath it has the name.
const TFormObject* FindObject(const TFormObject& parent, const std::string& name) {
    for (const TFormObject& child : parent.children) {
        if (child.name == name) return &child;
        if (const TFormObject* found = FindObject(child, name)) return found;
    }
    return nullptr;
}

TEST(ToolbarGlyphs, TheFormsStoreTheDrawnGlyphs) {
    // Each row says where one glyph block is stored in a form description: the form class, the
    // object and the property. `data` holds the bytes the drawing code produces now. `regenerate`
    // is the argument for the tool, shown when the two differ. The four Tlingyong buttons all
    // expect the same search glyph.
    const struct {
        const char* formClass;
        const char* object;
        const char* property;
        std::string data;
        const char* regenerate;
    } stored[] = {
        {"TMAIN", "ImageList2", "Bitmap", serviora::ToolbarGlyphsData(), "main into app/mainfrm.dfm"},
        {"Tcaozuorenyuan", "ImageList1", "Bitmap", serviora::OperatorGlyphsData(),
         "operators into app/caozuorenyuanfrm.dfm"},
        {"Tlingyong", "BitBtn5", "Glyph.Data", serviora::SearchGlyphData(), "search into app/lingyongfrm.dfm"},
        {"Tlingyong", "BitBtn6", "Glyph.Data", serviora::SearchGlyphData(), "search into app/lingyongfrm.dfm"},
        {"Tlingyong", "BitBtn7", "Glyph.Data", serviora::SearchGlyphData(), "search into app/lingyongfrm.dfm"},
        {"Tlingyong", "BitBtn8", "Glyph.Data", serviora::SearchGlyphData(), "search into app/lingyongfrm.dfm"},
    };
    for (const auto& s : stored) {
        std::string description;
        ASSERT_TRUE(FindFormResource(s.formClass, description)) << s.formClass;
        // A form description may be stored in binary or as text, and both parse into the same
        // object tree.
        const TFormObject form = IsFormBinary(description) ? ParseFormBinary(description) : ParseFormText(description);
        const TFormObject* object = FindObject(form, s.object);
        ASSERT_NE(object, nullptr) << s.object;
        const TFormValue* data = nullptr;
        // The loop does not stop at the first match, so if the property appeared twice, the last
        // one would be compared.
        for (const TFormProperty& property : object->properties)
            if (property.name == s.property) data = &property.value;
        ASSERT_NE(data, nullptr) << s.formClass << " " << s.object;
        // The bytes must match exactly. Any change to the drawing code fails here until the form
        // blocks are written again.
        EXPECT_TRUE(data->bytes == s.data)
            << s.object << ": regenerate the block with serviora-toolglyphs " << s.regenerate;
    }
}

TEST_F(AppTest, EveryToolButtonShowsADrawnGlyph) {
    StartMainWindow();
    main_->Timer2->SetEnabled(false);
    TCustomImageList* images = main_->VxToolbar2->Images();
    ASSERT_NE(images, nullptr);
    // The image list holds exactly as many images as the drawing code makes, no more and no fewer.
    EXPECT_EQ(images->Count(), serviora::kToolbarGlyphCount);
    for (TVxToolButton* button : {main_->VxToolButton9, main_->VxToolButton11, main_->VxToolButton10,
                                  main_->VxToolButton4, main_->VxToolButton12, main_->VxToolButton14,
                                  main_->VxToolButton5, main_->VxToolButton6}) {
        TBitmap picture;
        images->GetBitmap(button->ImageIndex(), &picture);
        // An image counts as present when it has more than 100 drawn pixels. A blank image, or an
        // index past what was drawn, stays below this.
        EXPECT_GT(DrawnPixels(picture), 100) << button->Name().c_str();
    }
}

}  // namespace
