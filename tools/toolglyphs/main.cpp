// serviora-toolglyphs: prints a glyph block to paste into a form
// description: "main" (default) the Bitmap of ImageList2 in app/mainfrm.dfm,
// "operators" the Bitmap of ImageList1 in app/caozuorenyuanfrm.dfm, "search"
// the Glyph.Data of the fuzzy-search buttons in app/lingyongfrm.dfm.
#include <iostream>
#include <string>

#include "tools/toolglyphs/toolbar_glyphs.h"

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "main";
    if (which == "operators") std::cout << serviora::OperatorGlyphsFormText(4);
    else if (which == "search") std::cout << serviora::SearchGlyphFormText(6);
    else std::cout << serviora::ToolbarGlyphsFormText(4);
    return 0;
}
