// The report as the host of its script: the interpreter's four hooks, the
// script compiled and run in a build's first pass with the object events
// bound before or after its main block, and the names the script reads and
// writes (objects, pages, forms, variables, the report's own functions).
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/moduleregistry.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfileencoding.h"
#include "platform/ui/forms.h"
#include "report/core/qm_band.h"
#include "report/core/qm_const1.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_factory.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_stdfunctions.h"
#include "report/core/qm_units.h"
#include "script/qm_kpinterpreter_fm.h"
#include "script/qm_kpinterpreter_values.h"

// Each call replaces the interpreter held in interpreter_, and every hook captures this, so the
// hooks live no longer than the report that owns them. Name reads and assignments are routed to
// ScriptGetValue and ScriptSetValue.
void TQmReport::CreateInterpreter() {
    interpreter_.reset(TKpInterpreterFm::Create(nullptr));
    interpreter_->Host = this;
    interpreter_->OnGetValue = TKpInterpreterGetValue(
        [this](TObject* sender, const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args, bool& done) {
            ScriptGetValue(sender, identifier, value, args, done);
        });
    interpreter_->OnSetValue = TKpInterpreterSetValue([this](TObject* sender, const AnsiString& identifier,
                                                             const Variant& value, TKpInterpreterArgs& args,
                                                             bool& done) {
        ScriptSetValue(sender, identifier, value, args, done);
    });
    // A unit the script names is looked up as UnitName.pas in the application's folder. When no
    // such file exists, done stays false and source is left untouched.
    interpreter_->OnGetUnitSource =
        TKpInterpreterGetUnitSource([](const AnsiString& unitName, AnsiString& source, bool& done) {
            const AnsiString file = QmApplicationPath() + unitName + ".pas";
            if (!FileExists(file)) return;
            // In whichever encoding the script's editor saved it.
            std::unique_ptr<TStringList> lines(TStringList::Create());
            lines->SetText(LoadTextFile(file));
            source = lines->Text();
            done = true;
        });
    // A script that runs on (a loop that never ends) is stopped from the
    // progress window: once its Cancel has set Terminated and scripts still
    // run 10,000 statements or a second later, the next statement raises
    // the interpreter's "User break" (3). The short event scripts of the
    // page being finished let the build stop as a cancel does. Messages are
    // looked at a few times a second, not at every statement.
    interpreter_->OnStatement = TNotifyEvent([this, statements = 0u, lastLook = std::chrono::steady_clock::now(),
                                              sinceCancel = 0u, cancelSeen = std::chrono::steady_clock::now()](
                                                 TObject*) mutable {
        // The clock is read only on every 1024th statement, and ProcessMessages runs at most once
        // per 100 ms, so a Cancel click can reach the progress window while a script is still
        // looping.
        if (++statements % 1024 == 0 && std::chrono::steady_clock::now() - lastLook >= std::chrono::milliseconds(100)) {
            lastLook = std::chrono::steady_clock::now();
            if (Application) Application->ProcessMessages();
        }
        // Outside a build, or while nothing has been cancelled, the counter goes back to zero, so
        // a later cancel gets a fresh grace period.
        if (!Building || !Terminated()) {
            sinceCancel = 0;
            return;
        }
        // The first statement after a cancel records the time. For example, a loop running 50,000
        // statements a second reaches its 10,001st statement in about 0.2 s and is stopped then;
        // slow statements are stopped after one second.
        if (sinceCancel++ == 0) cancelSeen = std::chrono::steady_clock::now();
        if (sinceCancel > 10000 || std::chrono::steady_clock::now() - cancelSeen >= std::chrono::seconds(1))
            RaiseScriptError(3, -1);
    });
    // Works like the unit-source hook, but only for a UnitName.dfm file beside the application,
    // and it returns the path rather than the contents.
    interpreter_->OnGetDfmFileName = TKpInterpreterGetDfmFileName(
        [](TObject* /*sender*/, const AnsiString& unitName, AnsiString& fileName, bool& done) {
            const AnsiString file = QmApplicationPath() + unitName + ".dfm";
            if (!FileExists(file)) return;
            fileName = file;
            done = true;
        });
}

// SetPas runs on every pass, so the interpreter always holds the current script text, but
// compiling, running and binding happen only on the first pass.
void TQmReport::RunScript(bool firstPass) {
    interpreter_->SetPas(script_.get());
    if (!firstPass) return;
    // A script of one line or fewer is neither compiled nor run, but the page events are still
    // bound.
    const bool runnable = script_->Count() > 1;
    if (runnable) interpreter_->Compile();
    const AnsiString upper = UpperCase(script_->Text());
    // This is a plain substring search on the upper-cased text, so a mention anywhere in the
    // script counts. When either name is found, the main block runs before BindScriptEvents is
    // called on every page; otherwise the binding comes first.
    const bool runFirst = upper.find(".ONBEFORECREATEOBJECTS") != AnsiString::npos ||
                          upper.find(".ONAFTERCREATEOBJECTS") != AnsiString::npos;
    auto bind = [this] {
        for (int i = 0; i < pages_->GetCount(); ++i) pages_->GetPage(i)->BindScriptEvents();
    };
    if (!runFirst) bind();
    if (runnable) interpreter_->Run();
    if (runFirst) bind();
}

namespace {

// "Arr_" + name + "_" + index, the variable an array element of the
// script lives in.
AnsiString ArrayVariableName(const Variant& name, const Variant& index) {
    // For example, name "Totals" and index 3 give "Arr_Totals_3".
    return "Arr_" + VarToStr(name) + "_" + VarToStr(index);
}

}  // namespace

// Returns true when the name is one of these functions or when CallFunction knows it. Each branch
// reads the argument positions it uses, so the script call must supply them.
bool TQmReport::ScriptFunction(const AnsiString& name, TKpInterpreterArgs& args, Variant& value) {
    const auto arg = [&args](int i) { return args.ArgValues[static_cast<std::size_t>(i)]; };
    if (AnsiSameText(name, "GetFieldValue") || AnsiSameText(name, "Get")) {
        const AnsiString field = VarToStr(arg(0));
        // While measuring, no real value is read. A placeholder of the field's type is returned:
        // false for a Boolean field, 0 for a numeric one, and an empty string otherwise or when
        // the field is not found.
        if (Measuring) {
            TQmDataset* source = nullptr;
            AnsiString fieldName;
            value = AnsiString();
            if (dictionary_->FieldOf(field, source, fieldName)) {
                Variant sample;
                source->GetFieldValue(fieldName, true, sample);
                if (sample.VarType() == varBoolean) value = false;
                else if (VarIsNumeric(sample)) value = 0;
            }
        } else {
            dictionary_->IsVariable(field);
            dictionary_->GetValue(field, value);
        }
        return true;
    }
    if (AnsiSameText(name, "FieldIsNull")) {
        const AnsiString field = VarToStr(arg(0));
        dictionary_->IsVariable(field);
        value = dictionary_->FieldIsNull(field);
        return true;
    }
    // GetArray and GetVariable are the same call, taking a name and an index, and both read the
    // same Arr_ variable store.
    if (AnsiSameText(name, "GetArray") || AnsiSameText(name, "GetVariable")) {
        dictionary_->GetValue(ArrayVariableName(arg(0), arg(1)), value);
        return true;
    }
    // The third argument is the value that is stored.
    if (AnsiSameText(name, "SetArray") || AnsiSameText(name, "SetVariable")) {
        dictionary_->Variables()->SetVariable(ArrayVariableName(arg(0), arg(1)), arg(2));
        return true;
    }
    // Any other name goes to CallFunction with all its arguments in order, and its result tells
    // whether the name was known.
    std::vector<Variant> arguments;
    for (int i = 0; i < args.ArgCount; ++i) arguments.push_back(arg(i));
    return CallFunction(name, arguments, value);
}

// Names are matched without regard to case. first is an empty Variant when no argument is passed,
// and page or band is nullptr when the current page or band is not of that kind.
bool TQmReport::BuiltInName(const AnsiString& name, TKpInterpreterArgs& args, Variant& value) {
    const AnsiString upper = UpperCase(name);
    const Variant first = args.ArgCount > 0 ? args.ArgValues[0] : Variant();
    auto* page = dynamic_cast<TQmReportPage*>(CurrentPage);
    auto* band = dynamic_cast<TQmCustomBandView*>(CurrentBand);
    // Both INT and FRAC truncate toward zero: for -2.7, INT gives -2 and FRAC gives about -0.7.
    if (upper == "INT") value = std::trunc(VarAsType(first, varDouble).AsDouble());
    else if (upper == "FRAC") {
        const double x = VarAsType(first, varDouble).AsDouble();
        value = x - std::trunc(x);
    } else if (upper == "ROUND") value = static_cast<Int64>(Round(VarAsType(first, varDouble).AsDouble()));
    else if (upper == "STR") value = VarToStr(first);
    else if (upper == "STOPREPORT") {
        SetTerminated(true);
        MasterReport->SetTerminated(true);
        DialogCancelled = true;
    } else if (upper == "NEWCOLUMN" || upper == "NEWPAGE" || upper == "SHOWBAND") {
        // Each may close the page a band is writing its objects into.
        if (WritingObjects) throw EInvalidOperation(name + " cannot be called while a band's objects are written");
        if (page && page->OpeningPageBeside && upper != "SHOWBAND")
            throw EInvalidOperation(name + " cannot be called while cross-tab columns open a page beside the current one");
        if (page && upper == "NEWCOLUMN") page->NewColumn(band);
        if (page && upper == "NEWPAGE") page->NewPage();
        // When no band has the given name, nothing happens and the call still counts as handled.
        if (page && upper == "SHOWBAND")
            if (TQmCustomBandView* named = page->FindBandByName(VarToStr(first))) page->ShowBand(named);
    } else if (upper == "CURY") value = page ? page->CurY : 0;
    else if (upper == "FREESPACE") value = page ? page->BottomLimit - page->CurY : 0;
    else if (upper == "FINALPASS") value = FinalPass;
    else if (upper == "PAGEHEIGHT") value = page ? page->BottomLimit : 0;
    else if (upper == "PAGEWIDTH") value = page ? page->PrintableWidth() : 0;
    else if (upper == "QMCREATEOBJECT") {
        // The unique_ptr gives up the object only once it is known to be a view. Any other object
        // is freed here and the name counts as unknown.
        std::unique_ptr<TQmPersistent> made =
            CreateReportObject(static_cast<Byte>(first.AsInteger()), args.ArgCount > 1 ? VarToStr(args.ArgValues[1]) : "");
        auto* view = dynamic_cast<TQmView*>(made.get());
        if (!view) return false;
        made.release();
        view->ParentReport = this;
        value = ObjectToVariant(view);
    } else if (upper == "QMCREATEBAND") {
        // Follows the same steps as QMCREATEOBJECT, but makes a band from its type number.
        std::unique_ptr<TQmPersistent> made = CreateBandByType(first.AsInteger());
        auto* view = dynamic_cast<TQmView*>(made.get());
        if (!view) return false;
        made.release();
        view->ParentReport = this;
        value = ObjectToVariant(view);
    } else return false;
    return true;
}

// Report objects are searched before pages, so an object wins over a page of the same name. Page
// names are compared without regard to case.
TQmPersistent* TQmReport::FindScriptObject(const AnsiString& name) {
    if (TQmView* view = FindObject(name)) return view;
    for (int i = 0; i < pages_->GetCount(); ++i)
        if (AnsiSameText(pages_->GetPage(i)->Name(), name)) return pages_->GetPage(i);
    return nullptr;
}

void TQmReport::ScriptGetValue(TObject* sender, const AnsiString& identifier, Variant& value,
                               TKpInterpreterArgs& args, bool& done) {
    value = Variant();
    // The report's own OnGetValue handler is asked first, and any non-empty result ends the
    // lookup.
    if (OnGetValue) {
        OnGetValue(identifier, value);
        if (!VarIsEmpty(value)) {
            done = true;
            return;
        }
    }
    // std::max keeps a negative ArgCount from making the range run backward.
    std::vector<Variant> arguments(args.ArgValues.begin(), args.ArgValues.begin() + std::max(0, args.ArgCount));
    if (!VarIsEmpty(args.CallObject())) {
        // A call object that is not an object value ends the lookup with done unchanged and
        // without calling OnScriptGetValue.
        if (args.CallObjectType() != ObjectVarType()) return;
        TObject* object = VariantToObject(args.CallObject());
        const AnsiString upper = UpperCase(identifier);
        if (auto* persistent = dynamic_cast<TQmPersistent*>(object)) {
            done = persistent->GetPropValue(persistent, upper, value, arguments);
        } else if (object == this) {
            // On the report itself, built-in names come before its properties, so Report.CurY
            // reads the current page's CurY.
            done = BuiltInName(identifier, args, value) || GetPropValue(this, upper, value, arguments);
        } else if (auto* component = dynamic_cast<TQmComponent*>(object)) {
            done = component->GetPropValue(component, upper, value, arguments);
        } else if (auto* owner = dynamic_cast<TComponent*>(object)) {
            // Any other component answers only with a component it owns of that name.
            if (TComponent* owned = owner->FindComponent(identifier)) {
                value = ObjectToVariant(owned);
                done = true;
            }
        }
        if (!done && OnScriptGetValue) OnScriptGetValue(sender, identifier, value, args, done);
        return;
    }
    // done is set to true up front and every branch that finds the name returns; it goes back to
    // false only when all the lookups below have failed.
    done = true;
    if (TQmPersistent* object = FindScriptObject(identifier)) {
        value = ObjectToVariant(object);
        // The report frees its pages itself, whenever the script runs.
        if (dynamic_cast<TQmCustomPage*>(object)) NoteHostObject(value);
        return;
    }
    // An object or page named Self or CurReport is found before this branch is reached.
    if (AnsiSameText(identifier, "Self") || AnsiSameText(identifier, "QmCurReport") ||
        AnsiSameText(identifier, "CurReport")) {
        value = ObjectToVariant(this);
        return;
    }
    // Checked in this order: system variables, dictionary variables, global variables, the
    // report's functions and built-ins, program-wide components, and finally components of the
    // report's owner.
    if (ResolveSystemVariable(identifier, value)) return;
    if (dictionary_->IsVariable(identifier)) {
        dictionary_->GetValue(identifier, value);
        return;
    }
    if (GlobalVariables()->IndexOf(identifier) >= 0) {
        value = GlobalVariables()->GetVariable(identifier);
        return;
    }
    if (ScriptFunction(identifier, args, value) || BuiltInName(identifier, args, value)) return;
    TComponent* component = FindGlobalComponent(identifier);
    if (!component && Owner()) component = Owner()->FindComponent(identifier);
    if (component) {
        value = ObjectToVariant(component);
        return;
    }
    // A name nobody resolved is handed to OnScriptGetValue with done false.
    done = false;
    if (OnScriptGetValue) OnScriptGetValue(sender, identifier, value, args, done);
}

bool TQmReport::SetOwnName(const AnsiString& identifier, const Variant& value, TKpInterpreterArgs& args) {
    const AnsiString upper = UpperCase(identifier);
    // Only on a dialog page that has a form; elsewhere the assignment is dropped but still counts
    // as handled.
    if (upper == "MODALRESULT") {
        auto* dialog = dynamic_cast<TQmDialogPage*>(CurrentPage);
        if (dialog && dialog->Form()) dialog->Form()->SetModalResult(value.AsInteger());
    } else if (upper == "PROGRESS") {
        ShowProgressText(VarToStr(value));
    } else if (upper == "CURY") {
        if (auto* page = dynamic_cast<TQmReportPage*>(CurrentPage)) page->CurY = value.AsInteger();
    } else if (upper == "SETARRAY" || upper == "SETVARIABLE") {
        // Here the assigned value is stored under the Arr_ name built from the call's first two
        // arguments.
        dictionary_->Variables()->SetVariable(ArrayVariableName(args.ArgValues[0], args.ArgValues[1]), value);
    } else {
        return false;
    }
    return true;
}

void TQmReport::ScriptSetValue(TObject* sender, const AnsiString& identifier, const Variant& value,
                               TKpInterpreterArgs& args, bool& done) {
    if (!VarIsEmpty(args.CallObject())) {
        // When the call object is not an object value, object is nullptr and only OnScriptSetValue
        // can take the assignment.
        TObject* object = args.CallObjectType() == ObjectVarType() ? VariantToObject(args.CallObject()) : nullptr;
        // The report's own names come before its properties.
        if (object == this) done = SetOwnName(identifier, value, args) || SetPropValue(this, identifier, value);
        else if (auto* persistent = dynamic_cast<TQmPersistent*>(object))
            done = persistent->SetPropValue(persistent, identifier, value);
        if (!done && OnScriptSetValue) {
            // The handler takes a non-const Variant, so it is given a copy and the caller's value
            // stays as it is.
            Variant copy = value;
            OnScriptSetValue(sender, identifier, copy, args, done);
        }
        return;
    }
    // Dictionary variables come before the report's own names, so a variable called Progress takes
    // the assignment instead of the progress text.
    if (const int index = dictionary_->Variables()->IndexOf(identifier); index >= 0) {
        dictionary_->Variables()->SetValue(index, value);
        done = true;
        return;
    }
    done = SetOwnName(identifier, value, args);
    if (!done && OnScriptSetValue) {
        Variant copy = value;
        OnScriptSetValue(sender, identifier, copy, args, done);
    }
}
