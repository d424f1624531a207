// The markup that string grid cells, hints and balloons show: measured,
// drawn and hit-tested on a bitmap with an image list and a picture
// container to name. The first byte chooses word wrap, the hover and
// selection looks and where the point lies; the rest is the markup.
// Pictures by address are left out: they read files the markup names.
#include "fuzz/fuzz_gui.h"
#include "fuzz/fuzz_target.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphics.h"
#include "platform/ui/imagelist.h"
#include "stringgrid/html/BqgHTMLE.h"
#include "stringgrid/html/PictureContainer.h"
#include "stringgrid/html/gif_builder.h"  // tests/stringgrid/html

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzStartGui();
    const std::uint8_t options = data[0];
    TBitmap sheet;
    sheet.SetSize(200, 100);
    TImageList images(nullptr);
    images.SetWidth(8);
    images.SetHeight(8);
    TBitmap square;
    square.SetSize(8, 8);
    images.Add(&square, nullptr);
    TPictureContainer container(nullptr);
    TPictureItem* item = container.Items()->Add();
    item->SetName("dot");
    TStringStream gif(GifBuilder(6, 6).Frame(0, 0, 6, 6, 0).Frame(1, 1, 4, 4, 1).Done());
    item->Picture()->LoadFromStream(&gif);

    THTMLDrawParams params;
    params.Canvas = sheet.Canvas();
    params.HTMLText = AnsiString(FuzzBytes(data + 1, size - 1));
    params.Rect = TRect(0, 0, 200, 100);
    params.Images = &images;
    params.PictureContainer = &container;
    params.WordWrap = options & 1;
    params.HoverStyle = options & 2;
    params.HoverLink = 1;
    params.Selected = options & 4;
    params.Blink = options & 8;
    params.FocusLink = 0;
    try {
        THTMLDrawResult measured;
        params.MeasureOnly = true;
        DrawHTMLText(params, measured);
        THTMLDrawResult drawn;
        params.MeasureOnly = false;
        DrawHTMLText(params, drawn);
        THTMLDrawResult hit;
        params.HitTestOnly = true;
        params.XPos = 4 + (options >> 4) * 12;
        params.YPos = 2 + (options >> 4) * 6;
        DrawHTMLText(params, hit);
    } catch (const Exception&) {
    }
    return 0;
}
