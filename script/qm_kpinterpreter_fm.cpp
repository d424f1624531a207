// Script forms: unit and form files, reading a form with its handler
// names, binding the handlers, and names resolved inside a form's routines.
#include "script/qm_kpinterpreter_fm.h"

#include <algorithm>

#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfileencoding.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/valuerestorer.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// Gives a frame another call object for the life of a scope.
class CallObjectScope {
public:
    // The frame's own call object is kept and the new one put in; the destructor puts the kept one
    // back, so a lookup made with the form as call object leaves the frame as it was, even when
    // that lookup throws.
    CallObjectScope(TKpInterpreterArgs& args, Variant object) : args_(args), saved_(args.CallObject()) {
        args_.SetCallObject(std::move(object));
    }
    ~CallObjectScope() { args_.SetCallObject(std::move(saved_)); }
    CallObjectScope(const CallObjectScope&) = delete;
    CallObjectScope& operator=(const CallObjectScope&) = delete;

private:
    TKpInterpreterArgs& args_;
    Variant saved_;
};

}  // namespace

// The base read fills the event properties with the name markers the reader made. Only a form that
// already knows its interpreter gets them bound, first its own events and then those of each
// component it owns; without an interpreter the markers stay in place.
void TKpInterpreterForm::ReadState(TReader* reader) {
    TForm::ReadState(reader);
    if (!Interpreter) return;
    BindHandlers(this);
    for (int i = 0; i < ComponentCount(); ++i) BindHandlers(Components(i));
}

// Binding goes by identity: a method property qualifies only when it holds a name marker whose
// Data is this form and whose marker address is one of the strings in HandlerNames. The matching
// name becomes a handler for the unit's routine of that name, typed by the property's type name.
// The handler object is kept in Handlers so it lives as long as the form.
void TKpInterpreterForm::BindHandlers(TComponent* component) {
    for (PPropInfo prop : GetPropList(component)) {
        if (prop->Kind() != tkMethod) continue;
        const TMethod method = prop->Access().GetMethod(component);
        const void* marker = NameMarkerOf(method);
        // A marker made for another form, or a method that is no marker at all, is left as it is.
        if (!marker || method.Data != static_cast<const void*>(this)) continue;
        const auto name = std::find_if(HandlerNames.begin(), HandlerNames.end(),
                                       [&](const std::unique_ptr<AnsiString>& copy) { return copy.get() == marker; });
        if (name == HandlerNames.end()) continue;
        TKpEventHandler handler = Interpreter->CreateEventHandler(UnitName, **name, prop->PropType()->Name, this);
        Interpreter->InstallHandler(component, prop, handler.Method);
        Handlers.push_back(std::move(handler.Handler));
    }
}

// Each handler name is copied into its own heap string, so the marker keeps its address when the
// vector grows. Setting error to false lets the read go on for a name the form class does not
// have.
TKpInterpreterReader::TKpInterpreterReader(TStream* stream, TKpInterpreterForm& form) : TReader(stream) {
    SetOnFindMethod([&form](TReader*, const AnsiString& name, TMethod& address, bool& error) {
        form.HandlerNames.push_back(std::make_unique<AnsiString>(name));
        address = MakeNameMarker(form.HandlerNames.back().get(), static_cast<const void*>(&form), name);
        error = false;
    });
}

bool TKpInterpreterFm::GetUnitSource(const AnsiString& unitName, AnsiString& source) {
    // While SectionState is 1 and InterfaceUses is off, the unit's text is answered as an empty
    // unit, for example "unit Utils; end." for Utils.
    if (!InterfaceUses && SectionState == 1) {
        source = "unit " + unitName + "; end.";
        return true;
    }
    if (TKpInterpreterProgram::GetUnitSource(unitName, source)) return true;
    // A name without an extension gets ".pas": "Main" looks for "Main.pas", while "Main.inc" is
    // kept as given.
    const AnsiString fileName = ExtractFileExt(unitName).empty() ? unitName + ".pas" : unitName;
    if (!FileExists(fileName)) return false;
    // A unit is read as the form beside it: in UTF-8 with or without a mark,
    // or in GBK.
    TStringList lines;
    lines.SetText(LoadTextFile(fileName));
    source.clear();
    // Lines are joined with CRLF and no trailing break, so three lines a, b and c give
    // "a\r\nb\r\nc".
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) source += "\r\n";
        source += lines.Strings(i);
    }
    return true;
}

// The host's stream comes first. Only when that event is absent or not done is a file name asked
// for, and that file is opened only when it exists. Error 58 follows whenever no stream results,
// even when an event reported done.
void TKpInterpreterFm::CreateDfmStream(const AnsiString& unitName, TStream*& stream) {
    bool done = false;
    if (OnCreateDfmStream) OnCreateDfmStream(this, unitName, stream, done);
    if (!done) {
        AnsiString fileName;
        if (OnGetDfmFileName) OnGetDfmFileName(this, unitName, fileName, done);
        if (done && FileExists(fileName)) stream = new TFileStream(fileName, fmOpenRead | fmShareDenyWrite);
    }
    if (!stream) RaiseScriptError1(58, -1, unitName);
}

// A host that supplies the free event disposes of the stream itself; otherwise the stream is
// deleted here, whichever way it was made.
void TKpInterpreterFm::FreeDfmStream(TStream* stream) {
    if (OnFreeDfmStream) OnFreeDfmStream(this, stream);
    else delete stream;
}

// A form file in text format is converted into binary in a local memory stream and rewound to its
// start, so the rest of the read sees the same binary layout in both cases.
void TKpInterpreterFm::ReadForm(TKpInterpreterForm* form, TStream* stream) {
    TMemoryStream converted;
    if (TestStreamFormat(stream) == sofText) {
        ObjectTextToResource(stream, &converted);
        converted.SetPosition(0);
        stream = &converted;
    }
    stream->ReadResHeader();
    TKpInterpreterReader reader(stream, *form);
    reader.ReadRootComponent(form);
}

// Interpreter is set before the read, because ReadState binds handlers only when it is set. The
// stream is freed on both the failing and the normal path. An exception from OnCreate goes to the
// application's handler and does not stop the load.
void TKpInterpreterFm::LoadForm(TKpInterpreterForm* form) {
    CurrentForm = form;
    form->Interpreter = this;
    TStream* stream = nullptr;
    CreateDfmStream(form->UnitName, stream);
    try {
        ReadForm(form, stream);
    } catch (...) {
        FreeDfmStream(stream);
        throw;
    }
    FreeDfmStream(stream);
    if (form->OnCreate()) {
        try {
            form->OnCreate()(form);
        } catch (...) {
            Application->HandleException(form);
        }
    }
    if (form->FormStyle() != fsMDIChild) form->Hide();
}

// The identifier is looked up as a member of the form by making the form the frame's call object
// while the program's lookup runs.
bool TKpInterpreterFm::GetFormMember(TKpInterpreterForm* form, const AnsiString& identifier, Variant& value,
                                     TKpInterpreterArgs& args) {
    CallObjectScope scope(args, ObjectToVariant(form));
    return TKpInterpreterProgram::GetValue(identifier, value, args);
}

bool TKpInterpreterFm::LocalsAnswerFirst() const { return !dynamic_cast<TKpInterpreterForm*>(CurrentInstance); }

// A bare name inside a form's routine is tried in this order: Self, a component of that name, the
// current frame's locals, then the form's members. For `TForm1.Create`, the bare `TForm1` finds
// the script class and answers a new, unread form owned by Application. `Create` on that form then
// sets its unit from the class's entry unit and loads it. Any other member of a script form is
// resolved with that form as CurrentInstance, which is restored on return.
bool TKpInterpreterFm::GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) {
    auto* instanceForm = dynamic_cast<TKpInterpreterForm*>(CurrentInstance);
    if (args.CallObjectType() == varEmpty && instanceForm) {
        if (SameText(identifier, "Self")) {
            value = ObjectToVariant(instanceForm);
            return true;
        }
        if (TComponent* component = instanceForm->FindComponent(identifier)) {
            value = ObjectToVariant(component);
            return true;
        }
        if (Frame* frame = CurFrame(); frame && frame->Vars.ReadVar(identifier, value, args)) return true;
        if (GetFormMember(instanceForm, identifier, value, args)) return true;
    }
    TKpInterpreterForm* objectForm = nullptr;
    if (args.CallObjectType() == ObjectVarType())
        objectForm = dynamic_cast<TKpInterpreterForm*>(VariantToObject(args.CallObject()));
    if (objectForm) {
        if (SameText(identifier, "Create")) {
            if (const TKpInterpreterIdentifier* scriptClass = OwnAdapter().FindScriptClass(objectForm->ScriptClassName))
                objectForm->UnitName = scriptClass->EntryUnit;
            LoadForm(objectForm);
            value = ObjectToVariant(objectForm);
            return true;
        }
        ValueRestorer<TObject*> instance(CurrentInstance, objectForm);
        return TKpInterpreterProgram::GetValue(identifier, value, args);
    }
    if (args.CallObjectType() == varEmpty) {
        if (const TKpInterpreterIdentifier* scriptClass = OwnAdapter().FindScriptClass(identifier)) {
            auto* form = TKpInterpreterForm::Create(Application);
            form->ScriptClassName = scriptClass->EntryName;
            value = ObjectToVariant(form);
            return true;
        }
    }
    return TKpInterpreterProgram::GetValue(identifier, value, args);
}

// A bare name assigned in a form routine goes first to the frame's locals and then to the form's
// members. The scope ends before the final lookup, so that lookup runs with the frame's own call
// object again.
bool TKpInterpreterFm::SetValue(const AnsiString& identifier, const Variant& value, TKpInterpreterArgs& args) {
    auto* instanceForm = dynamic_cast<TKpInterpreterForm*>(CurrentInstance);
    if (args.CallObjectType() == varEmpty && instanceForm) {
        if (Frame* frame = CurFrame(); frame && frame->Vars.WriteVar(identifier, value, args)) return true;
        CallObjectScope scope(args, ObjectToVariant(instanceForm));
        if (TKpInterpreterProgram::SetValue(identifier, value, args)) return true;
    }
    return TKpInterpreterProgram::SetValue(identifier, value, args);
}
