/*
 * Checks the image list by adding images cut from a strip whose fuchsia is masked out, drawing
 * them over lime backgrounds and reading back single pixels. Strip, AddStrip and Background build
 * those inputs, and most tests start from AddStrip's two 4x4 images: red at index 0, blue at 1.
 * Each coloured square covers pixels 1 to 2 on both axes, so pixel (0,0) of an image is masked and
 * (1,1) is coloured. The tests cover masked and disabled drawing, change links, form-description
 * round trips, DrawEx styles, handles, inserting, moving and overlays, icons, and loading from
 * resources and files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/writer.h"
#include "platform/ui/imagelist.h"
#include "platform/win/resources.h"

namespace {

// Two 4x4 images side by side: a red square on fuchsia, and a blue one.
std::unique_ptr<TBitmap> Strip() {
    auto strip = std::make_unique<TBitmap>();
    // Eight wide so that a list 4 wide cuts it into exactly two images; Rect's right and bottom
    // are exclusive, so Rect(1, 1, 3, 3) fills pixels 1 to 2.
    strip->SetSize(8, 4);
    TCanvas* c = strip->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 8, 4));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(1, 1, 3, 3));
    c->Brush()->SetColor(clBlue);
    c->FillRect(Rect(5, 1, 7, 3));
    return strip;
}

// The strip's two images in a 4x4 list, fuchsia transparent.
void AddStrip(TImageList& list) {
    // The size must be set before AddMasked, since the strip is cut into images of the list's
    // current width and height.
    list.SetWidth(4);
    list.SetHeight(4);
    auto strip = Strip();
    list.AddMasked(strip.get(), clFuchsia);
}

// Lime is in neither image, so any lime pixel after a draw shows that the spot was left
// transparent.
std::unique_ptr<TBitmap> Background() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(10, 10);
    b->Canvas()->Brush()->SetColor(clLime);
    b->Canvas()->FillRect(Rect(0, 0, 10, 10));
    return b;
}

TEST(ImageList, AddsMaskedImagesAndDrawsThemTransparently) {
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    auto strip = Strip();
    // AddMasked answers the index of its first new image, 0 here, while one call adds both images
    // of the strip.
    EXPECT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);
    EXPECT_EQ(list.Count(), 2);
    auto dest = Background();
    // Image 1 drawn at (2,2): destination (2,2) is the image's masked corner, and (4,4) is its
    // pixel (2,2), inside the blue square.
    list.Draw(dest->Canvas(), 2, 2, 1);
    EXPECT_EQ(dest->Canvas()->Pixels(2, 2), clLime);  // fuchsia is transparent
    EXPECT_EQ(dest->Canvas()->Pixels(4, 4), clBlue);
    // With a background colour set, masked pixels are filled with it rather than left showing the
    // destination.
    list.SetBkColor(clYellow);
    list.Draw(dest->Canvas(), 2, 2, 0);
    EXPECT_EQ(dest->Canvas()->Pixels(2, 2), clYellow);
    EXPECT_EQ(dest->Canvas()->Pixels(3, 3), clRed);
    TBitmap copy;
    list.GetBitmap(1, &copy);
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clBlue);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    // Only index 0 remains after the delete, so index 5 throws instead of being ignored.
    EXPECT_THROW(list.Delete(5), EInvalidOperation);
}

TEST(ImageList, DisabledImagesAreEmbossedGrey) {
    TImageList list(nullptr);
    AddStrip(list);
    auto dest = Background();
    // The last argument false draws the red image disabled; the masked corner (0,0) keeps the lime
    // beneath.
    list.Draw(dest->Canvas(), 0, 0, 0, false);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clGray);   // shadow
    EXPECT_EQ(dest->Canvas()->Pixels(3, 3), clWhite);  // highlight, one pixel down and right
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clLime);
}

TEST(ImageList, ChangeLinksHearChangesUntilTheyGo) {
    TImageList list(nullptr);
    int heard = 0;
    {
        // The link hears changes only while it lives; the scope's end destroys it before the
        // SetWidth call below.
        TChangeLink link;
        link.SetOnChange([&](TObject* sender) {
            EXPECT_EQ(sender, &list);
            ++heard;
        });
        // SetOnChange is called first, so both SetWidth and Clear reach the handler, giving the
        // count of 2.
        link.SetSender(&list);
        list.SetWidth(8);
        list.Clear();
        EXPECT_EQ(heard, 2);
    }
    list.SetWidth(4);
    EXPECT_EQ(heard, 2);
}

TEST(ImageList, ImagesRoundTripThroughAFormDescription) {
    TImageList list(nullptr);
    list.SetName("ImageList1");
    list.SetWidth(4);
    list.SetHeight(4);
    auto strip = Strip();
    list.AddMasked(strip.get(), clFuchsia);
    // ComponentToText writes the images under a Bitmap property; reading that text back with a
    // null owner yields a fresh component, which the cast checks is an image list.
    std::string text = ComponentToText(&list);
    EXPECT_NE(text.find("Bitmap = {"), std::string::npos);
    std::unique_ptr<TComponent> back(ReadComponentFromString(text, nullptr));
    auto* copy = dynamic_cast<TImageList*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Count(), 2);
    auto dest = Background();
    copy->Draw(dest->Canvas(), 0, 0, 1);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clBlue);
    // Writing the copy gives the very same text, so reading and writing round-trip stably.
    EXPECT_EQ(ComponentToText(copy), text);
}

// Images read from a form description are kept as read: each draws as
// the image it was written from, enabled and disabled, over its mask, and
// also as a bitmap and an icon taken out of the list.
TEST(ImageList, ImagesReadFromAFormDescriptionDrawAsTheirOriginals) {
    TImageList list(nullptr);
    list.SetName("ImageList1");
    AddStrip(list);
    // The same list written and read back; each of the two images is then drawn enabled and
    // disabled at (3,2), and the whole 10x10 result is compared pixel by pixel.
    std::unique_ptr<TComponent> back(ReadComponentFromString(ComponentToText(&list), nullptr));
    auto* copy = dynamic_cast<TImageList*>(back.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Count(), list.Count());
    for (int index = 0; index < list.Count(); ++index)
        for (const bool enabled : {true, false}) {
            auto original = Background(), read = Background();
            list.Draw(original->Canvas(), 3, 2, index, enabled);
            copy->Draw(read->Canvas(), 3, 2, index, enabled);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(read->Canvas()->Pixels(x, y), original->Canvas()->Pixels(x, y))
                        << index << (enabled ? " enabled " : " disabled ") << x << "," << y;
        }
    TBitmap picture;
    // GetBitmap hands out the image without applying its mask, so the masked corner (0,0) is still
    // fuchsia.
    copy->GetBitmap(0, &picture);
    EXPECT_EQ(picture.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(picture.Canvas()->Pixels(0, 0), clFuchsia);
    TIcon icon;
    copy->GetIcon(1, &icon);
    TImageList icons(nullptr);
    icons.SetWidth(4);
    icons.SetHeight(4);
    // An icon taken from the read copy still carries its mask: added to a new list, its corner
    // draws as lime.
    icons.AddIcon(&icon);
    auto dest = Background();
    icons.Draw(dest->Canvas(), 0, 0, 0);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clBlue);
}

}  // namespace

TEST(ImageList, DrawExTakesBackgroundBlendAndMaskStyles) {
    TImageList list(nullptr);
    AddStrip(list);
    auto dest = Background();
    const HDC dc = dest->Canvas()->Handle();
    // CLR_NONE as background draws masked pixels transparently; an explicit colour fills them, and
    // CLR_DEFAULT takes the list's own BkColor, aqua here.
    list.DrawEx(dc, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clRed);
    list.DrawEx(dc, 0, 0, 0, ColorToRGB(clYellow), CLR_NONE, ILD_NORMAL);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clYellow);
    list.SetBkColor(clAqua);
    list.DrawEx(dc, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clAqua);
    // Selected: the opaque pixels halfway to the foreground, the rest untouched.
    list.DrawEx(dc, 4, 4, 0, CLR_NONE, RGB(0, 0, 255), ILD_SELECTED);
    // Red (255,0,0) taken halfway toward blue (0,0,255) gives (128,0,128); the masked corner (4,4)
    // keeps the lime.
    EXPECT_EQ(dest->Canvas()->Pixels(5, 5), TColor(RGB(128, 0, 128)));
    EXPECT_EQ(dest->Canvas()->Pixels(4, 4), clLime);
    // ILD_MASK draws the mask itself: black where the image is opaque, white where it is masked.
    list.DrawEx(dc, 4, 4, 0, CLR_NONE, CLR_NONE, ILD_MASK);
    EXPECT_EQ(dest->Canvas()->Pixels(5, 5), clBlack);
    EXPECT_EQ(dest->Canvas()->Pixels(4, 4), clWhite);
}

TEST(ImageList, HandlesReachTheListWhileItLives) {
    HIMAGELIST handle = 0;
    {
        TImageList list(nullptr);
        AddStrip(list);
        // The handle stays the same across calls, and ImageListFromHandle maps it back to this
        // object; once the list is destroyed the lookup gives null and the size query fails.
        handle = list.Handle();
        EXPECT_EQ(list.Handle(), handle);
        EXPECT_EQ(ImageListFromHandle(handle), &list);
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(handle, &cx, &cy));
        EXPECT_EQ(cx, 4);
        EXPECT_EQ(cy, 4);
        TBitmap dest;
        dest.SetSize(8, 8);
        dest.Canvas()->Brush()->SetColor(clLime);
        dest.Canvas()->FillRect(Rect(0, 0, 8, 8));
        EXPECT_TRUE(ImageList_Draw(handle, 1, dest.Canvas()->Handle(), 2, 2, ILD_TRANSPARENT));
        EXPECT_EQ(dest.Canvas()->Pixels(3, 3), clBlue);
        EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clLime);
        // Index 2 is past the list's two images, so the draw fails.
        EXPECT_FALSE(ImageList_Draw(handle, 2, dest.Canvas()->Handle(), 0, 0, ILD_NORMAL));
    }
    EXPECT_EQ(ImageListFromHandle(handle), nullptr);
    EXPECT_FALSE(ImageList_GetIconSize(handle, nullptr, nullptr));
}

TEST(ImageList, InsertsMovesAndOverlaysImages) {
    TImageList list(nullptr);
    AddStrip(list);  // 0 red, 1 blue
    auto strip = Strip();
    // InsertMasked at 0 puts both strip images before the existing ones, giving four.
    list.InsertMasked(0, strip.get(), clFuchsia);  // red, blue, red, blue
    ASSERT_EQ(list.Count(), 4);
    // Move takes red out of place 0, leaving blue, red, blue, then puts it back at place 3.
    list.Move(0, 3);  // blue, red, blue, red
    TBitmap copy;
    list.GetBitmap(0, &copy);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clBlue);
    list.GetBitmap(3, &copy);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clRed);
    // Insert at 5 lies past the count of 4, and Move to 4 lies past the last index, 3; both throw.
    EXPECT_THROW(list.Insert(5, strip.get(), nullptr), EInvalidOperation);
    EXPECT_THROW(list.Move(0, 4), EInvalidOperation);

    // The red image drawn over the blue one: red where it is opaque.
    EXPECT_TRUE(list.Overlay(1, 2));
    // Overlay fails when the second argument is 4, and when the image index, 9, lies past the four
    // images.
    EXPECT_FALSE(list.Overlay(1, 4));
    EXPECT_FALSE(list.Overlay(9, 0));
    TImageList big(nullptr);
    big.SetWidth(4);
    big.SetHeight(4);
    auto blue = std::make_unique<TBitmap>();
    blue->SetSize(4, 4);
    blue->Canvas()->Brush()->SetColor(clBlue);
    blue->Canvas()->FillRect(Rect(0, 0, 4, 4));
    // A nil mask keeps the whole blue square opaque; AddImages then copies the four images in
    // their order (blue, red, blue, red), so big holds 5 and its index 2 is red.
    big.Add(blue.get(), nullptr);
    big.AddImages(&list);
    ASSERT_EQ(big.Count(), 5);
    EXPECT_TRUE(big.Overlay(2, 0));
    auto dest = Background();
    // Image 0 is drawn with overlay 0, which was set to image 2 (red): blue shows at (0,0), where
    // red is masked, and red shows at (1,1).
    big.DrawOverlay(dest->Canvas(), 0, 0, 0, 0);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clRed);

    // The strips hold every image side by side.
    TBitmap images, masks;
    // Four 4-wide images give a 16-wide strip; pixel (5,1) is image 1's (1,1), red, and the mask
    // is white at masked pixels and black at opaque ones.
    images.SetHandle(CopyImage(list.GetImageBitmap(), IMAGE_BITMAP, 0, 0, 0));
    masks.SetHandle(CopyImage(list.GetMaskBitmap(), IMAGE_BITMAP, 0, 0, 0));
    EXPECT_EQ(images.Width(), 16);
    EXPECT_EQ(images.Canvas()->Pixels(5, 1), clRed);
    EXPECT_EQ(masks.Canvas()->Pixels(4, 0), clWhite);
    EXPECT_EQ(masks.Canvas()->Pixels(5, 1), clBlack);
}

TEST(ImageList, IconsKeepTheirMasks) {
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    auto strip = Strip();
    TImageList source(nullptr);
    AddStrip(source);
    TIcon icon;
    source.GetIcon(0, &icon);
    EXPECT_EQ(icon.Width(), 4);
    EXPECT_EQ(list.AddIcon(&icon), 0);
    TIcon empty;
    // An icon holding no image is refused with -1 and adds nothing.
    EXPECT_EQ(list.AddIcon(&empty), -1);
    list.InsertIcon(0, &icon);
    source.GetIcon(1, &icon);
    // After InsertIcon at 0 both places hold red; ReplaceIcon turns place 1 blue, and the count
    // stays 2.
    list.ReplaceIcon(1, &icon);
    ASSERT_EQ(list.Count(), 2);
    auto dest = Background();
    list.Draw(dest->Canvas(), 0, 0, 1);
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clBlue);
    list.Draw(dest->Canvas(), 0, 0, 0);
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clRed);
    // Only the drawn corner is checked here: fuchsia in the replacing strip stays masked, so (4,4)
    // keeps the lime.
    list.ReplaceMasked(0, strip.get(), clFuchsia);
    list.Draw(dest->Canvas(), 4, 4, 0);
    EXPECT_EQ(dest->Canvas()->Pixels(4, 4), clLime);
}

TEST(ImageList, LoadsTheProgramsResourcesAndFiles) {
    TImageList list(nullptr);
    list.SetWidth(8);
    list.SetHeight(6);
    EXPECT_TRUE(list.ResourceLoad(rtBitmap, "TestGlyph", clDefault));
    EXPECT_TRUE(list.ResInstLoad(HInstance, rtIcon, "MainIcon", clNone));
    EXPECT_EQ(list.Count(), 2);
    // Each failing load answers false and adds nothing, which the counts of 2 and then 3 confirm.
    EXPECT_FALSE(list.ResourceLoad(rtBitmap, "NoSuchGlyph", clDefault));
    EXPECT_FALSE(list.ResInstLoad(HINSTANCE(0x1234), rtBitmap, "TestGlyph", clDefault));
    EXPECT_FALSE(list.ResourceLoad(rtIcon, "TestData", clNone));
    EXPECT_FALSE(list.FileLoad(rtBitmap, "/nonexistent/glyph.bmp", clDefault));
    // The strip is written to a temporary file, loaded with fuchsia masked, then removed.
    const std::string file = (std::filesystem::temp_directory_path() / "imagelist_fileload.bmp").string();
    Strip()->SaveToFile(file);
    EXPECT_TRUE(list.FileLoad(rtBitmap, file, clFuchsia));
    std::filesystem::remove(file);
    EXPECT_EQ(list.Count(), 3);
}
