// The engine's base classes: event bindings and property paths of report
// objects, the components' script access, the preview options and the
// abstract preview panel.
#include "report/core/qm_common.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/typinfo.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_unit.h"

TQmPersistent::~TQmPersistent() = default;

// The path is copied into a mutable name before ResolvePropPath sees it, and the published
// property is read only when resolving succeeds; false means either step failed. Script arguments
// are not used.
bool TQmPersistent::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                 const std::vector<Variant>& /*arguments*/) {
    AnsiString name = path;
    return ResolvePropPath(object, name) && ReadPublishedProp(object, name, value);
}

// Always false: nothing is written at this level.
bool TQmPersistent::SetPropValue(TObject* /*object*/, const AnsiString& /*name*/, const Variant& /*value*/) {
    return false;
}

// The table is created on first access, so an object that never had a binding carries none and
// SaveEventBindings writes a zero count.
TQmVariables* TQmPersistent::GetEventBindings() {
    if (!eventBindings_) eventBindings_.reset(TQmVariables::Create());
    return eventBindings_.get();
}

// The stream holds a word count followed by that many name and value string pairs. The table is
// created only when at least one pair is read.
void TQmPersistent::LoadEventBindings(TStream* stream) {
    const Word count = ReadWord(stream);
    // Before reading anything, this checks that the stream holds at least four bytes per declared
    // entry, so a count larger than the stream can hold fails here.
    RequireBytesLeft(stream, Int64(count) * 4);
    for (Word i = 0; i < count; ++i) {
        AnsiString name, value;
        ReadString(stream, name);
        ReadString(stream, value);
        GetEventBindings()->SetVariable(name, value);
    }
}

void TQmPersistent::SaveEventBindings(TStream* stream) {
    // The count is written as a Word, which is what LoadEventBindings reads back.
    const int count = eventBindings_ ? eventBindings_->Count() : 0;
    WriteWord(stream, static_cast<Word>(count));
    try {
        for (int i = 0; i < count; ++i) {
            WriteString(stream, eventBindings_->GetName(i));
            WriteString(stream, VarToStr(eventBindings_->GetValue(i)));
        }
    } catch (EQmTextTooLong& e) {
        e.SetOwner(name_);
        throw;
    }
}

// Binds each named procedure of the Report script unit to the published method property of the
// same name. The created handler objects are kept in handlers.
void TQmPersistent::InstallEventHandlers(TQmEventHandlers& handlers, TKpInterpreterUnit* interpreter) {
    if (!eventBindings_) return;
    static const AnsiString scriptUnit = "Report";
    for (int i = 0; i < eventBindings_->Count(); ++i) {
        const AnsiString procedure = VarToStr(eventBindings_->GetValue(i));
        // Empty values and procedures the script does not define are skipped without error.
        if (procedure.empty() || !interpreter->FunctionExists(scriptUnit, procedure)) continue;
        // Any std::exception from the property lookup or from handler creation skips only this
        // binding.
        try {
            PPropInfo prop = GetPropInfo(this, eventBindings_->GetName(i));
            // Only method-kind properties can take a script handler.
            if (!prop || prop->Kind() != tkMethod) continue;
            TKpEventHandler handler =
                interpreter->CreateEventHandler(scriptUnit, procedure, prop->PropType()->Name, this);
            prop->Access().SetMethod(this, handler.Method);
            handlers.push_back(std::move(handler.Handler));
        } catch (const std::exception&) {
        }
    }
}

// A fixed default of 96 by 18, whatever the view shows.
void TQmCustomView::GetDefaultSize(int& width, int& height) const {
    width = 96;
    height = 18;
}

// Components expose no script properties here, so reads and writes both fail.
bool TQmComponent::GetPropValue(TObject* /*object*/, const AnsiString& /*name*/, Variant& /*value*/,
                                const std::vector<Variant>& /*arguments*/) {
    return false;
}

bool TQmComponent::SetPropValue(TObject* /*object*/, const AnsiString& /*name*/, const Variant& /*value*/) {
    return false;
}

// The border pen starts as a blue dashed line of width 1.
TQmPreviewOptions::TQmPreviewOptions() : borderPen_(TPen::Create()) {
    borderPen_->SetColor(clBlue);
    borderPen_->SetStyle(psDash);
    borderPen_->SetWidth(1);
}

TQmPreviewOptions::~TQmPreviewOptions() = default;

// The pen is copied into the existing borderPen_ instance, not replaced. Any source that is not
// preview options goes to TPersistent::Assign.
void TQmPreviewOptions::Assign(TPersistent* source) {
    if (auto* options = dynamic_cast<TQmPreviewOptions*>(source)) {
        rulerUnit_ = options->rulerUnit_;
        rulerVisible_ = options->rulerVisible_;
        drawBorder_ = options->drawBorder_;
        borderPen_->Assign(options->borderPen_.get());
        return;
    }
    TPersistent::Assign(source);
}

void TQmPreviewOptions::Published(TPublished<TQmPreviewOptions>& p) {
    p.Property("RulerUnit", &TQmPreviewOptions::RulerUnit, &TQmPreviewOptions::SetRulerUnit);
    p.Property("RulerVisible", &TQmPreviewOptions::RulerVisible, &TQmPreviewOptions::SetRulerVisible);
    p.Property("DrawBorder", &TQmPreviewOptions::DrawBorder, &TQmPreviewOptions::SetDrawBorder);
    p.Property("BorderPen", &TQmPreviewOptions::BorderPen, &TQmPreviewOptions::SetBorderPen);
}

// Each preview owns its own options object.
TQmCustomPreview::TQmCustomPreview(TComponent* owner) : TPanel(owner), options_(TQmPreviewOptions::Create()) {}

TQmCustomPreview::~TQmCustomPreview() = default;

void TQmCustomPreview::Published(TPublished<TQmCustomPreview>& p) {
    p.Property("Options", &TQmCustomPreview::Options, &TQmCustomPreview::SetOptions);
}
