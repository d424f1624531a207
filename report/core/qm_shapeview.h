// Qm_ShapeView: a report object that draws one of thirteen shapes with its
// own pen and brush.
#pragma once

#include <memory>

#include "report/core/qm_view.h"

// Each view starts as qmskRectangle; drawing reads Shape together with the view's own pen and
// brush.
SERVIORA_ENUM(TQmShapeType, qmskRectangle, qmskRoundRectangle, qmskEllipse, qmskTriangle, qmskDiagonal1,
              qmskDiagonal2, qmskSquare, qmskRoundSquare, qmskCircle, qmHorLine, qmRightAndLeft, qmTopAndBottom,
              qmVertLine)

class TQmShapeView : public TQmReportView {
    SERVIORA_CLASS(TQmShapeView, TQmReportView)
    SERVIORA_PUBLISHED
public:
    TQmShapeView();
    ~TQmShapeView() override;

    bool IsInsertable() const override { return false; }
    AnsiString GetDescription() const override { return "[Shape]"; }
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    void Draw(TCanvas* canvas) override;
    void DefinePopupMenu(TPopupMenu* /*menu*/) override {}

    TQmShapeType Shape = qmskRectangle;
    TPen* Pen() const { return pen_.get(); }
    // The pen passed in is copied into the owned pen through Assign, so the caller keeps ownership
    // of its own pen, and the same holds for the brush.
    void SetPen(TPen* v) { pen_->Assign(v); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* v) { brush_->Assign(v); }

private:
    void DrawShape(HDC dc);

    // The view owns its pen and brush, so the pointers returned by Pen() and Brush() stay valid
    // only while the view exists.
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};
