// Registration of the script unit "Forms": one small callback per member.
// Enumerated properties read as bytes, margins and increments as words and
// the screen's cursor as a 16-bit signed value; handles go out as integers
// and come in as their low 32 bits.
#include "script/bindings/qm_kpinterpreter_forms.h"

#include <cstdint>
#include <set>

#include "platform/print/printforms.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/datamodule.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/graphic.h"
#include "platform/ui/menus.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_bindargs.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// The lists of disabled windows DisableTaskWindows gave scripts and no
// EnableTaskWindows took back yet.
std::set<const void*>& TaskWindowListsHandedOut() {
    // Holds the addresses of the lists DisableTaskWindows returned to scripts. EnableTaskWindows
    // accepts a non-nil pointer only while it is still in this set, and removes it.
    static std::set<const void*> lists;
    return lists;
}

using namespace bindargs;

// The unit name used by every registration in this file.
constexpr const char* unitName = "Forms";

template <class T>
void DefineOwnedCreate(TKpInterpreterAdapter& a, const char* name = "Create") {
    // Registered on T's own class. Argument 0 is the owner, read as a TComponent, and T::Create
    // builds the instance.
    a.DefineGetter(T::StaticClass(), name, [](Variant& v, Frame& f) { v = ObjectToVariant(T::Create(ObjArg<TComponent>(f, 0))); }, 1, {0}, 0);
}

// "CreateNew": the module without its description.
template <class T>
void DefineCreateNew(TKpInterpreterAdapter& a) {
    // Same one-owner-argument form as DefineOwnedCreate, but T::Create gets 0 as its second
    // argument.
    a.DefineGetter(T::StaticClass(), "CreateNew", [](Variant& v, Frame& f) { v = ObjectToVariant(T::Create(ObjArg<TComponent>(f, 0), 0)); }, 1, {0}, 0);
}

// A method without arguments and result, registered on `T` (the method
// may be an ancestor's).
template <class T, auto Method>
void DefineProcedure(TKpInterpreterAdapter& a, const char* name) {
    // Method is a non-type template argument, so each member gets its own callback with no
    // capture. Self<T> casts the receiver to T before the call.
    a.DefineGetter(T::StaticClass(), name, [](Variant&, Frame& f) { (Self<T>(f)->*Method)(); }, 0, {}, 0);
}

void RegisterScrollBars(TKpInterpreterAdapter& a) {
    // No Create is registered for this class; scripts reach instances through a scrolling
    // control's HorzScrollBar or VertScrollBar.
    const TClass c = TControlScrollBar::StaticClass();
    a.DefineClass(unitName, c);
    a.DefineGetter(c, "Assign", [](Variant&, Frame& f) { Self<TControlScrollBar>(f)->Assign(ObjArg<TPersistent>(f, 0)); }, 1, {0}, 0);
    // Kind goes out as a Byte.
    a.DefineGetter(c, "Kind", [](Variant& v, Frame& f) { v = Byte(Self<TControlScrollBar>(f)->Kind()); }, 0, {}, 0);
    a.DefineGetter(c, "ScrollPos", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->ScrollPos(); }, 0, {}, 0);
    a.DefineGetter(c, "Margin", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->Margin(); }, 0, {}, 0);
    // Margin and Increment are narrowed to Word before the setter: 70000 becomes 70000 - 65536 =
    // 4464, and -1 becomes 65535.
    a.DefineSetter(c, "Margin", [](const Variant& v, Frame& f) { Self<TControlScrollBar>(f)->SetMargin(Word(v.AsInteger())); }, 0, {});
    a.DefineGetter(c, "Increment", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->Increment(); }, 0, {}, 0);
    a.DefineSetter(c, "Increment", [](const Variant& v, Frame& f) { Self<TControlScrollBar>(f)->SetIncrement(Word(v.AsInteger())); }, 0, {});
    a.DefineGetter(c, "Range", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->Range(); }, 0, {}, 0);
    // Range and Position pass AsInteger straight through, with no narrowing.
    a.DefineSetter(c, "Range", [](const Variant& v, Frame& f) { Self<TControlScrollBar>(f)->SetRange(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "Position", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->Position(); }, 0, {}, 0);
    a.DefineSetter(c, "Position", [](const Variant& v, Frame& f) { Self<TControlScrollBar>(f)->SetPosition(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "Tracking", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->Tracking(); }, 0, {}, 0);
    a.DefineSetter(c, "Tracking", [](const Variant& v, Frame& f) { Self<TControlScrollBar>(f)->SetTracking(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "Visible", [](Variant& v, Frame& f) { v = Self<TControlScrollBar>(f)->Visible(); }, 0, {}, 0);
    a.DefineSetter(c, "Visible", [](const Variant& v, Frame& f) { Self<TControlScrollBar>(f)->SetVisible(v.AsBoolean()); }, 0, {});
}

void RegisterScrollingControl(TKpInterpreterAdapter& a) {
    using T = TScrollingWinControl;
    const TClass c = T::StaticClass();
    a.DefineClass(unitName, c);
    // DefineOwnedCreate and DefineProcedure register on T::StaticClass, the class just defined.
    DefineOwnedCreate<T>(a);
    DefineProcedure<T, &T::DisableAutoRange>(a, "DisableAutoRange");
    DefineProcedure<T, &T::EnableAutoRange>(a, "EnableAutoRange");
    a.DefineGetter(c, "ScrollInView", [](Variant&, Frame& f) { Self<T>(f)->ScrollInView(ObjArg<TControl>(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "HorzScrollBar", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->HorzScrollBar()); }, 0, {}, 0);
    // A scroll bar assigned from a script goes through CheckedCast before SetHorzScrollBar
    // receives it.
    a.DefineSetter(c, "HorzScrollBar", [](const Variant& v, Frame& f) { Self<T>(f)->SetHorzScrollBar(CheckedCast<TControlScrollBar>(v)); }, 0, {});
    a.DefineGetter(c, "VertScrollBar", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->VertScrollBar()); }, 0, {}, 0);
    a.DefineSetter(c, "VertScrollBar", [](const Variant& v, Frame& f) { Self<T>(f)->SetVertScrollBar(CheckedCast<TControlScrollBar>(v)); }, 0, {});
}

// Like TScrollingWinControl, the box gets an owner-taking Create.
void RegisterScrollBox(TKpInterpreterAdapter& a) {
    const TClass c = TScrollBox::StaticClass();
    a.DefineClass(unitName, c);
    DefineOwnedCreate<TScrollBox>(a);
    a.DefineGetter(c, "BorderStyle", [](Variant& v, Frame& f) { v = Byte(Self<TScrollBox>(f)->BorderStyle()); }, 0, {}, 0);
    // The integer is cast to TFormBorderStyle without a range check.
    a.DefineSetter(c, "BorderStyle", [](const Variant& v, Frame& f) { Self<TScrollBox>(f)->SetBorderStyle(TFormBorderStyle(v.AsInteger())); }, 0, {});
}

void RegisterCustomForm(TKpInterpreterAdapter& a) {
    using T = TCustomForm;
    const TClass c = T::StaticClass();
    a.DefineClass(unitName, c);
    DefineProcedure<T, &T::Close>(a, "Close");
    DefineProcedure<T, &T::Hide>(a, "Hide");
    // Print is not a member call: it goes through the free function PrintForm with the form.
    a.DefineGetter(c, "Print", [](Variant&, Frame& f) { PrintForm(Self<T>(f)); }, 0, {}, 0);
    DefineProcedure<T, &T::Release>(a, "Release");
    DefineProcedure<T, &T::SetFocus>(a, "SetFocus");
    DefineProcedure<T, &T::Show>(a, "Show");
    a.DefineGetter(c, "CloseQuery", [](Variant& v, Frame& f) { v = Self<T>(f)->CloseQuery(); }, 0, {}, 0);
    // ShowModal's result is handed back as Integer, as is ModalResult below.
    a.DefineGetter(c, "ShowModal", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->ShowModal()); }, 0, {}, 0);
    a.DefineGetter(c, "GetFormImage", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->GetFormImage()); }, 0, {}, 0);
    // Two arguments: the control, and a boolean read with BoolArg.
    a.DefineGetter(c, "DefocusControl", [](Variant&, Frame& f) { Self<T>(f)->DefocusControl(ObjArg<TWinControl>(f, 0), BoolArg(f, 1)); }, 2, {0, 0}, 0);
    a.DefineGetter(c, "FocusControl", [](Variant&, Frame& f) { Self<T>(f)->FocusControl(ObjArg<TWinControl>(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "SendCancelMode", [](Variant&, Frame& f) { Self<T>(f)->SendCancelMode(ObjArg<TControl>(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "SetFocusedControl", [](Variant& v, Frame& f) { v = Self<T>(f)->SetFocusedControl(ObjArg<TWinControl>(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "Active", [](Variant& v, Frame& f) { v = Self<T>(f)->Active(); }, 0, {}, 0);
    a.DefineGetter(c, "Canvas", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->Canvas()); }, 0, {}, 0);
    a.DefineGetter(c, "ActiveControl", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->ActiveControl()); }, 0, {}, 0);
    // ActiveControl and ActiveOleControl both take a TWinControl through CheckedCast.
    a.DefineSetter(c, "ActiveControl", [](const Variant& v, Frame& f) { Self<T>(f)->SetActiveControl(CheckedCast<TWinControl>(v)); }, 0, {});
    a.DefineGetter(c, "ActiveOleControl", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->ActiveOleControl()); }, 0, {}, 0);
    a.DefineSetter(c, "ActiveOleControl", [](const Variant& v, Frame& f) { Self<T>(f)->SetActiveOleControl(CheckedCast<TWinControl>(v)); }, 0, {});
    a.DefineGetter(c, "DropTarget", [](Variant& v, Frame& f) { v = Self<T>(f)->DropTarget(); }, 0, {}, 0);
    a.DefineSetter(c, "DropTarget", [](const Variant& v, Frame& f) { Self<T>(f)->SetDropTarget(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "HelpFile", [](Variant& v, Frame& f) { v = Self<T>(f)->HelpFile(); }, 0, {}, 0);
    // HelpFile's setter converts any script value with VarToStr.
    a.DefineSetter(c, "HelpFile", [](const Variant& v, Frame& f) { Self<T>(f)->SetHelpFile(VarToStr(v)); }, 0, {});
    a.DefineGetter(c, "KeyPreview", [](Variant& v, Frame& f) { v = Self<T>(f)->KeyPreview(); }, 0, {}, 0);
    a.DefineSetter(c, "KeyPreview", [](const Variant& v, Frame& f) { Self<T>(f)->SetKeyPreview(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "Menu", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->Menu()); }, 0, {}, 0);
    a.DefineSetter(c, "Menu", [](const Variant& v, Frame& f) { Self<T>(f)->SetMenu(CheckedCast<TMainMenu>(v)); }, 0, {});
    a.DefineGetter(c, "ModalResult", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->ModalResult()); }, 0, {}, 0);
    a.DefineSetter(c, "ModalResult", [](const Variant& v, Frame& f) { Self<T>(f)->SetModalResult(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "WindowState", [](Variant& v, Frame& f) { v = Byte(Self<T>(f)->WindowState()); }, 0, {}, 0);
    // WindowState goes out as a Byte and comes in through an unchecked cast to TWindowState.
    a.DefineSetter(c, "WindowState", [](const Variant& v, Frame& f) { Self<T>(f)->SetWindowState(TWindowState(v.AsInteger())); }, 0, {});
}

void RegisterFormAndDataModule(TKpInterpreterAdapter& a) {
    // TForm and TDataModule each get both Create and CreateNew.
    a.DefineClass(unitName, TForm::StaticClass());
    DefineOwnedCreate<TForm>(a);
    DefineCreateNew<TForm>(a);
    // These TForm methods take no arguments and return nothing, so DefineProcedure covers them.
    DefineProcedure<TForm, &TForm::ArrangeIcons>(a, "ArrangeIcons");
    DefineProcedure<TForm, &TForm::Cascade>(a, "Cascade");
    DefineProcedure<TForm, &TForm::Next>(a, "Next");
    DefineProcedure<TForm, &TForm::Previous>(a, "Previous");
    DefineProcedure<TForm, &TForm::Tile>(a, "Tile");
    // TDataModule is defined as a class of this unit too, and shares the same Create helpers.
    a.DefineClass(unitName, TDataModule::StaticClass());
    DefineOwnedCreate<TDataModule>(a);
    DefineCreateNew<TDataModule>(a);
}

void RegisterScreen(TKpInterpreterAdapter& a) {
    using T = TScreen;
    const TClass c = T::StaticClass();
    a.DefineClass(unitName, c);
    // TScreen gets the same owner-taking Create as the forms.
    DefineOwnedCreate<T>(a);
    a.DefineGetter(c, "ActiveControl", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->ActiveControl()); }, 0, {}, 0);
    a.DefineGetter(c, "ActiveCustomForm", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->ActiveCustomForm()); }, 0, {}, 0);
    a.DefineGetter(c, "ActiveForm", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->ActiveForm()); }, 0, {}, 0);
    a.DefineGetter(c, "Fonts", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->Fonts()); }, 0, {}, 0);
    a.DefineGetter(c, "Imes", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->Imes()); }, 0, {}, 0);
    // The count getters store the native value as is; DefaultKbLayout, by contrast, is cast to
    // Integer.
    a.DefineGetter(c, "CustomFormCount", [](Variant& v, Frame& f) { v = Self<T>(f)->CustomFormCount(); }, 0, {}, 0);
    a.DefineGetter(c, "DataModuleCount", [](Variant& v, Frame& f) { v = Self<T>(f)->DataModuleCount(); }, 0, {}, 0);
    a.DefineGetter(c, "FormCount", [](Variant& v, Frame& f) { v = Self<T>(f)->FormCount(); }, 0, {}, 0);
    a.DefineGetter(c, "DefaultKbLayout", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->DefaultKbLayout()); }, 0, {}, 0);
    a.DefineGetter(c, "Height", [](Variant& v, Frame& f) { v = Self<T>(f)->Height(); }, 0, {}, 0);
    a.DefineGetter(c, "PixelsPerInch", [](Variant& v, Frame& f) { v = Self<T>(f)->PixelsPerInch(); }, 0, {}, 0);
    a.DefineGetter(c, "Width", [](Variant& v, Frame& f) { v = Self<T>(f)->Width(); }, 0, {}, 0);
    // DefaultIme is wrapped in AnsiString before going into the variant.
    a.DefineGetter(c, "DefaultIme", [](Variant& v, Frame& f) { v = AnsiString(Self<T>(f)->DefaultIme()); }, 0, {}, 0);
    // CustomForms, DataModules and Cursors are ordinary getters taking one integer index. Forms,
    // by contrast, is registered as an indexed property.
    a.DefineGetter(c, "CustomForms", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->CustomForms(IntArg(f, 0))); }, 1, {0}, 0);
    a.DefineGetter(c, "DataModules", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->DataModules(IntArg(f, 0))); }, 1, {0}, 0);
    a.DefineGetter(c, "Cursors", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->Cursors(IntArg(f, 0))); }, 1, {0}, 0);
    // The index comes from argument 0. The value is read as Int64 and cut to its low 32 bits, so
    // -1 arrives as 0xFFFFFFFF and 0x100000005 as 5.
    a.DefineSetter(c, "Cursors", [](const Variant& v, Frame& f) { Self<T>(f)->SetCursors(IntArg(f, 0), HCURSOR(Cardinal(v.AsInt64()))); }, 1, {1});
    a.DefineIndexedGetter(c, "Forms", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->Forms(IntArg(f, 0))); }, 1, {0}, 0);
    // Cursor is reported as a signed 16-bit value; its setter takes the script integer through
    // TCursor.
    a.DefineGetter(c, "Cursor", [](Variant& v, Frame& f) { v = std::int16_t(Self<T>(f)->Cursor()); }, 0, {}, 0);
    a.DefineSetter(c, "Cursor", [](const Variant& v, Frame& f) { Self<T>(f)->SetCursor(TCursor(v.AsInteger())); }, 0, {});
    a.DefineGetter(c, "IconFont", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->IconFont()); }, 0, {}, 0);
    // IconFont's setter takes a TFont through CheckedCast.
    a.DefineSetter(c, "IconFont", [](const Variant& v, Frame& f) { Self<T>(f)->SetIconFont(CheckedCast<TFont>(v)); }, 0, {});
}

void RegisterApplicationMethods(TKpInterpreterAdapter& a) {
    using T = TApplication;
    const TClass c = T::StaticClass();
    // RegisterApplicationMethods defines no class itself, so it relies on RegisterApplication
    // having called DefineClass for TApplication first.
    DefineProcedure<T, &T::BringToFront>(a, "BringToFront");
    DefineProcedure<T, &T::CancelHint>(a, "CancelHint");
    DefineProcedure<T, &T::HandleMessage>(a, "HandleMessage");
    DefineProcedure<T, &T::HideHint>(a, "HideHint");
    DefineProcedure<T, &T::Initialize>(a, "Initialize");
    DefineProcedure<T, &T::Minimize>(a, "Minimize");
    DefineProcedure<T, &T::NormalizeAllTopMosts>(a, "NormalizeAllTopMosts");
    a.DefineGetter(c, "NormalizeTopMosts", [](Variant&, Frame& f) { Self<T>(f)->NormalizeTopMosts(); }, 0, {}, 0);
    DefineProcedure<T, &T::ProcessMessages>(a, "ProcessMessages");
    DefineProcedure<T, &T::Restore>(a, "Restore");
    DefineProcedure<T, &T::RestoreTopMosts>(a, "RestoreTopMosts");
    DefineProcedure<T, &T::Run>(a, "Run");
    DefineProcedure<T, &T::Terminate>(a, "Terminate");
    a.DefineGetter(c, "ControlDestroyed", [](Variant&, Frame& f) { Self<T>(f)->ControlDestroyed(ObjArg<TControl>(f, 0)); }, 1, {0}, 0);
    // The argument is passed to HandleException as whatever object VariantToObject yields, with no
    // type check here.
    a.DefineGetter(c, "HandleException", [](Variant&, Frame& f) { Self<T>(f)->HandleException(VariantToObject(Arg(f, 0))); }, 1, {0}, 0);
    a.DefineGetter(c, "ShowException", [](Variant&, Frame& f) {
        // Only an argument that converts to a non-null Exception is shown; nil does nothing.
        if (const Exception* e = ObjArg<Exception>(f, 0)) Self<T>(f)->ShowException(*e);
    }, 1, {0}, 0);
    // The class as given, unchecked; the new instance goes into the variable.
    a.DefineGetter(c, "CreateForm", [](Variant&, Frame& f) {
        // instance starts null and is filled by CreateForm.
        TComponent* instance = nullptr;
        Self<T>(f)->CreateForm(static_cast<TComponentClass>(VariantToClass(Arg(f, 0))), instance);
        // Argument 1 carries varParamFlag, so SetArg writes the new object back into the script
        // variable the caller passed.
        SetArg(f, 1, ObjectToVariant(instance));
    }, 2, {0, varParamFlag}, 0);
    // The help calls return the host's result directly.
    a.DefineGetter(c, "HelpCommand", [](Variant& v, Frame& f) { v = Self<T>(f)->HelpCommand(IntArg(f, 0), IntArg(f, 1)); }, 2, {0, 0}, 0);
    a.DefineGetter(c, "HelpContext", [](Variant& v, Frame& f) { v = Self<T>(f)->HelpContext(IntArg(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "HelpJump", [](Variant& v, Frame& f) { v = Self<T>(f)->HelpJump(StrArg(f, 0)); }, 1, {0}, 0);
    // MessageBox's flags pass through as UINT.
    a.DefineGetter(c, "MessageBox", [](Variant& v, Frame& f) { v = Self<T>(f)->MessageBox(StrArg(f, 0), StrArg(f, 1), UINT(IntArg(f, 2))); }, 3, {0, 0, 0}, 0);
}

void RegisterApplicationProperties(TKpInterpreterAdapter& a) {
    using T = TApplication;
    const TClass c = T::StaticClass();
    // Read-only properties have only a getter; writable ones pair DefineGetter with DefineSetter
    // under the same name.
    a.DefineGetter(c, "Active", [](Variant& v, Frame& f) { v = Self<T>(f)->Active(); }, 0, {}, 0);
    a.DefineGetter(c, "CurrentHelpFile", [](Variant& v, Frame& f) { v = Self<T>(f)->CurrentHelpFile(); }, 0, {}, 0);
    a.DefineGetter(c, "ExeName", [](Variant& v, Frame& f) { v = Self<T>(f)->ExeName(); }, 0, {}, 0);
    a.DefineGetter(c, "MainForm", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->MainForm()); }, 0, {}, 0);
    a.DefineGetter(c, "Terminated", [](Variant& v, Frame& f) { v = Self<T>(f)->Terminated(); }, 0, {}, 0);
    // Window handles go out as Integer and come back through Int64 and Cardinal, keeping only the
    // low 32 bits.
    a.DefineGetter(c, "DialogHandle", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->DialogHandle()); }, 0, {}, 0);
    a.DefineSetter(c, "DialogHandle", [](const Variant& v, Frame& f) { Self<T>(f)->SetDialogHandle(HWND(Cardinal(v.AsInt64()))); }, 0, {});
    a.DefineGetter(c, "Handle", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->Handle()); }, 0, {}, 0);
    a.DefineSetter(c, "Handle", [](const Variant& v, Frame& f) { Self<T>(f)->SetHandle(HWND(Cardinal(v.AsInt64()))); }, 0, {});
    a.DefineGetter(c, "HelpFile", [](Variant& v, Frame& f) { v = Self<T>(f)->HelpFile(); }, 0, {}, 0);
    a.DefineSetter(c, "HelpFile", [](const Variant& v, Frame& f) { Self<T>(f)->SetHelpFile(VarToStr(v)); }, 0, {});
    a.DefineGetter(c, "Hint", [](Variant& v, Frame& f) { v = Self<T>(f)->Hint(); }, 0, {}, 0);
    a.DefineSetter(c, "Hint", [](const Variant& v, Frame& f) { Self<T>(f)->SetHint(VarToStr(v)); }, 0, {});
    // HintColor goes out as Integer and comes in through an unchecked TColor cast.
    a.DefineGetter(c, "HintColor", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->HintColor()); }, 0, {}, 0);
    a.DefineSetter(c, "HintColor", [](const Variant& v, Frame& f) { Self<T>(f)->SetHintColor(TColor(v.AsInteger())); }, 0, {});
    a.DefineGetter(c, "HintPause", [](Variant& v, Frame& f) { v = Self<T>(f)->HintPause(); }, 0, {}, 0);
    a.DefineSetter(c, "HintPause", [](const Variant& v, Frame& f) { Self<T>(f)->SetHintPause(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "HintShortPause", [](Variant& v, Frame& f) { v = Self<T>(f)->HintShortPause(); }, 0, {}, 0);
    a.DefineSetter(c, "HintShortPause", [](const Variant& v, Frame& f) { Self<T>(f)->SetHintShortPause(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "HintHidePause", [](Variant& v, Frame& f) { v = Self<T>(f)->HintHidePause(); }, 0, {}, 0);
    a.DefineSetter(c, "HintHidePause", [](const Variant& v, Frame& f) { Self<T>(f)->SetHintHidePause(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "Icon", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->Icon()); }, 0, {}, 0);
    a.DefineSetter(c, "Icon", [](const Variant& v, Frame& f) { Self<T>(f)->SetIcon(CheckedCast<TIcon>(v)); }, 0, {});
    a.DefineGetter(c, "ShowHint", [](Variant& v, Frame& f) { v = Self<T>(f)->ShowHint(); }, 0, {}, 0);
    a.DefineSetter(c, "ShowHint", [](const Variant& v, Frame& f) { Self<T>(f)->SetShowHint(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "ShowMainForm", [](Variant& v, Frame& f) { v = Self<T>(f)->ShowMainForm(); }, 0, {}, 0);
    a.DefineSetter(c, "ShowMainForm", [](const Variant& v, Frame& f) { Self<T>(f)->SetShowMainForm(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "Title", [](Variant& v, Frame& f) { v = Self<T>(f)->Title(); }, 0, {}, 0);
    a.DefineSetter(c, "Title", [](const Variant& v, Frame& f) { Self<T>(f)->SetTitle(VarToStr(v)); }, 0, {});
    // UpdateFormatSettings and UpdateMetricSettings read as booleans and are set through
    // AsBoolean.
    a.DefineGetter(c, "UpdateFormatSettings", [](Variant& v, Frame& f) { v = Self<T>(f)->UpdateFormatSettings(); }, 0, {}, 0);
    a.DefineSetter(c, "UpdateFormatSettings", [](const Variant& v, Frame& f) { Self<T>(f)->SetUpdateFormatSettings(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "UpdateMetricSettings", [](Variant& v, Frame& f) { v = Self<T>(f)->UpdateMetricSettings(); }, 0, {}, 0);
    a.DefineSetter(c, "UpdateMetricSettings", [](const Variant& v, Frame& f) { Self<T>(f)->SetUpdateMetricSettings(v.AsBoolean()); }, 0, {});
}

void RegisterApplication(TKpInterpreterAdapter& a) {
    a.DefineClass(unitName, TApplication::StaticClass());
    // The class is defined before its Create, methods and properties, an order the helpers called
    // next depend on.
    DefineOwnedCreate<TApplication>(a);
    RegisterApplicationMethods(a);
    RegisterApplicationProperties(a);
}

void RegisterFunctions(TKpInterpreterAdapter& a) {
    // Application and Screen are global objects, exposed as zero-argument functions that return
    // them.
    a.DefineFunction(unitName, "Application", [](Variant& v, Frame&) { v = ObjectToVariant(Application); }, 0, {}, 0);
    a.DefineFunction(unitName, "Screen", [](Variant& v, Frame&) { v = ObjectToVariant(Screen); }, 0, {}, 0);
    // GetParentForm and ValidParentForm each take one control and return the host's result as an
    // object.
    a.DefineFunction(unitName, "GetParentForm", [](Variant& v, Frame& f) { v = ObjectToVariant(GetParentForm(ObjArg<TControl>(f, 0))); }, 1, {0}, 0);
    a.DefineFunction(unitName, "ValidParentForm", [](Variant& v, Frame& f) { v = ObjectToVariant(ValidParentForm(ObjArg<TControl>(f, 0))); }, 1, {0}, 0);
    a.DefineFunction(unitName, "DisableTaskWindows", [](Variant& v, Frame& f) {
        // HandleArg reads the window handle. A null list is not recorded and reaches the script as
        // nil.
        TTaskWindowList* list = DisableTaskWindows(HandleArg(f, 0));
        if (list) TaskWindowListsHandedOut().insert(list);
        v = PointerToVariant(list);
    }, 1, {0}, 0);
    a.DefineFunction(unitName, "EnableTaskWindows", [](Variant&, Frame& f) {
        void* list = VariantToPointer(Arg(f, 0));
        // EnableTaskWindows frees the list: any other pointer, or a list
        // given back already, would be freed as one.
        if (list && TaskWindowListsHandedOut().erase(list) == 0)
            throw EInvalidOperation("EnableTaskWindows takes a list DisableTaskWindows gave, once");
        EnableTaskWindows(static_cast<TTaskWindowList*>(list));
    }, 1, {0}, 0);
    a.DefineFunction(unitName, "IsAccel", [](Variant& v, Frame& f) { v = IsAccel(Word(IntArg(f, 0)), StrArg(f, 1)); }, 2, {0, 0}, 0);
    // The integer is first cut to a Word, then widened to WPARAM. The bits of the resulting shift
    // state are narrowed to a Byte for the script set.
    a.DefineFunction(unitName, "KeysToShiftState", [](Variant& v, Frame& f) { v = SetToVariant(Byte(KeysToShiftState(WPARAM(Word(IntArg(f, 0)))).Bits())); }, 1, {0}, 0);
    // Here the integer goes to LPARAM without the Word narrowing.
    a.DefineFunction(unitName, "KeyDataToShiftState", [](Variant& v, Frame& f) { v = SetToVariant(Byte(KeyDataToShiftState(LPARAM(IntArg(f, 0))).Bits())); }, 1, {0}, 0);
    a.DefineFunction(unitName, "ForegroundTask", [](Variant& v, Frame&) { v = ForegroundTask(); }, 0, {}, 0);
}

}  // namespace

void TKpInterpreterFormsEvent::CloseEvent(TObject* Sender, TCloseAction& Action) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender), Variant(Byte(Action))}, result);
    // Action goes in as a Byte. Afterwards slot 1 is read back and masked with 0xFF, so 257 from
    // the script becomes 1 before the cast to TCloseAction.
    Action = TCloseAction(GetFrame().ArgValues[1].AsInteger() & 0xFF);
}

void TKpInterpreterFormsEvent::CloseQueryEvent(TObject* Sender, bool& CanClose) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender), Variant(CanClose)}, result);
    // CanClose, in slot 1, is read back after the handler, so the script's assignment decides the
    // caller's CanClose.
    CanClose = GetFrame().ArgValues[1].AsBoolean();
}

void TKpInterpreterFormsEvent::ExceptionEvent(TObject* Sender, const std::exception_ptr& E) {
    TObject* error = nullptr;
    try {
        // The exception is rethrown only to recover the object. A thrown TObject-derived value is
        // passed to the script; a null pointer or any other thrown type leaves error nil.
        if (E) std::rethrow_exception(E);
    } catch (TObject& object) {
        error = &object;
    } catch (...) {
    }
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender), ObjectToVariant(error)}, result);
}

void TKpInterpreterFormsEvent::IdleEvent(TObject* Sender, bool& Done) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender), Variant(Done)}, result);
    // Done, in slot 1, is read back after the handler.
    Done = GetFrame().ArgValues[1].AsBoolean();
}

// The signature exists so TShowHintEvent can be registered with the others, but firing it calls
// RaiseNotImplemented.
void TKpInterpreterFormsEvent::ShowHintEvent(AnsiString&, bool&, THintInfo&) { RaiseNotImplemented("TShowHintEvent"); }

void RegisterFormsBindings(TKpInterpreterAdapter& a) {
    // The unit is defined first. Ordinal groups are interleaved with the class registrations
    // rather than gathered in one place.
    a.DefineUnit(unitName);
    DefineOrdinals(a, unitName, {"sbHorizontal", "sbVertical"});
    RegisterScrollBars(a);
    RegisterScrollingControl(a);
    DefineOrdinals(a, unitName, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    RegisterScrollBox(a);
    DefineOrdinals(a, unitName, {"wsNormal", "wsMinimized", "wsMaximized"});
    DefineOrdinals(a, unitName, {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    DefineOrdinals(a, unitName, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    DefineOrdinals(a, unitName, {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"});
    DefineOrdinals(a, unitName, {"poNone", "poProportional", "poPrintToFit"});
    DefineOrdinals(a, unitName, {"saIgnore", "saRestore", "saMinimize", "saMaximize"});
    DefineOrdinals(a, unitName, {"tbHorizontal", "tbVertical"});
    DefineOrdinals(a, unitName, {"caNone", "caHide", "caFree", "caMinimize"});
    DefineOrdinals(a, unitName, {"fsCreating", "fsVisible", "fsShowing", "fsModal", "fsCreatedMDIChild", "fsActivated"});
    RegisterCustomForm(a);
    RegisterFormAndDataModule(a);
    RegisterScreen(a);
    DefineOrdinals(a, unitName, {"tmShow", "tmHide"});
    RegisterApplication(a);
    RegisterFunctions(a);
    using Event = TKpInterpreterFormsEvent;
    // Each event type maps to a TKpInterpreterFormsEvent member, and the script handler receives
    // that member's parameters in order.
    a.DefineEventType(unitName, "TCloseEvent", Event::StaticClass(), &Event::CloseEvent);
    a.DefineEventType(unitName, "TCloseQueryEvent", Event::StaticClass(), &Event::CloseQueryEvent);
    a.DefineEventType(unitName, "TExceptionEvent", Event::StaticClass(), &Event::ExceptionEvent);
    a.DefineEventType(unitName, "TIdleEvent", Event::StaticClass(), &Event::IdleEvent);
    a.DefineEventType(unitName, "TShowHintEvent", Event::StaticClass(), &Event::ShowHintEvent);
    // TScrollBox is the only class this unit passes to RegisterClass.
    RegisterClass(TScrollBox::StaticClass());
}
