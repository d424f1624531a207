// Animated GIFs as the markup's picture container shows them: the frames
// counted by their markers and each wanted frame cut out and decoded. The
// first byte chooses the first frame asked for; the rest is the picture.
#include "fuzz/fuzz_gui.h"
#include "fuzz/fuzz_target.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "stringgrid/html/PictureContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzStartGui();
    THTMLPicture picture;
    try {
        TMemoryStream stream;
        stream.Write(data + 1, static_cast<Integer>(size - 1));
        stream.SetPosition(0);
        picture.LoadFromStream(&stream);
        const int frames = picture.FrameCount();
        for (int frame = 1 + data[0] % 4; frame <= frames && frame <= 8; frame += 2) {
            picture.SetFrame(frame);
            FuzzCheck(BitmapSizeAllowed(picture.Width(), picture.Height()), "a decoded frame within the bitmap limit");
        }
    } catch (const Exception&) {
    }
    return 0;
}
