// The work drawing pictures may cost together: every reader of a picture
// (a file's decoder, a metafile's bitmaps) takes what it will walk from the
// budget in force on its thread before it walks it, on the one road every
// picture's pixels are decoded by (TPictureDecode).
#pragma once

#include <cstdint>

// The most work one picture a shop makes costs, in 32-bit pixels' worth
// (four bytes walked or held): a phone's photo of 50 MP gathered whole (a
// progressive file), more than the whole glass of a scanner at 600 dpi in
// colour (an A4 page and its margins, 5102 x 7016) or a photo of 24 MP kept
// at 16 bits a channel. A picture past a page's budget is still drawn where
// it costs no more; one whose header claims more is drawn only within the
// budget.
inline constexpr std::uint64_t kOnePictureWork = std::uint64_t(8160) * 6144;

// While one lives, pictures drawn on its thread work through at most
// `work` together (nested, the innermost counts), and beyond that each one
// no more than kOnePictureWork: every real picture is drawn, if need be
// from a smaller decode, and a page of crafted files costs the budget and
// then no more than as many real pictures would. Without one, each picture
// is bounded only by the largest bitmap there may be.
class TPictureBudget {
public:
    explicit TPictureBudget(std::uint64_t work);
    ~TPictureBudget();
    TPictureBudget(const TPictureBudget&) = delete;
    TPictureBudget& operator=(const TPictureBudget&) = delete;

    // Takes `work` from the budget in force; where that would pass it,
    // takes nothing and grants it only where the whole picture's work
    // (`whole`: of a part of it drawn, what it costs drawn all) is within
    // kOnePictureWork: a part of a picture larger than any real one is
    // drawn only within the budget.
    static bool Take(std::uint64_t work, std::uint64_t whole);

private:
    std::uint64_t left_;
    TPictureBudget* outer_;
};

// One picture decoded: the work its reader will walk (for the size it is
// drawn at) taken from the budget in force. Readers count the pixels they
// decode (CountPicturePixelsDecoded, imagecodecs.h) while one is open on
// their thread; one counted while a budget is in force and no decode is
// open went round the budget and the size drawn, which is reported to the
// handler set (a test build's failure).
class TPictureDecode {
public:
    explicit TPictureDecode(std::uint64_t work) : TPictureDecode(work, work) {}
    // A part of a picture: `work` of the picture's `whole`.
    TPictureDecode(std::uint64_t work, std::uint64_t whole);
    ~TPictureDecode();
    TPictureDecode(const TPictureDecode&) = delete;
    TPictureDecode& operator=(const TPictureDecode&) = delete;

    // Whether the budget grants the work: the reader may run.
    bool Granted() const { return granted_; }

private:
    bool granted_;
};

// Pictures drawn on this thread as a frame where they lie: refused by the
// budget, or damaged. A drawer that holds the picture's name (a report's
// picture object) writes it in the frame, so the clerk sees which is
// missing.
std::uint64_t PicturesDrawnAsFrames();
void CountPictureDrawnAsFrame();

// Called by the readers' count of what they decode: reports a decode made
// while a budget is in force outside any TPictureDecode.
void CheckPictureDecodeOnItsRoad();
// What is called for such a decode (nothing until one is set).
void SetPictureDecodeOffItsRoadHandler(void (*handler)());
