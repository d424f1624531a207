// Registration of the script unit "Db" in its fixed order: constants,
// datasets, data sources and links here, the field and definition classes
// from their own unit. Bookmarks handed to scripts as pointers are kept
// here until the script frees them, so no other pointer reaches a dataset.
#include "script/bindings/qm_kpinterpreter_db.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/list.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "script/bindings/qm_kpinterpreter_db_classes.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_bindargs.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

using namespace bindargs;
using dbbindings::unitName;

// The bookmarks scripts hold as pointers, by the address handed out.
std::map<const void*, std::unique_ptr<TBookmarkStr>>& Bookmarks() {
    // A function-local static, so the map is built on first use. It owns every bookmark handed
    // out. The key is the address of the heap copy, which does not move when the map rebalances,
    // so a script's pointer keeps naming the same entry until FreeBookmark erases it.
    static std::map<const void*, std::unique_ptr<TBookmarkStr>> bookmarks;
    return bookmarks;
}

// nil stands for no bookmark; a pointer not handed out is refused.
TBookmarkStr BookmarkArg(Frame& f, int index) {
    // The argument is read only as a pointer. nil yields a default-constructed TBookmarkStr, which
    // GotoBookmark, BookmarkValid and CompareBookmarks then receive like any other bookmark.
    const void* pointer = VariantToPointer(Arg(f, index));
    if (!pointer) return {};
    const auto found = Bookmarks().find(pointer);
    // Lookup is by address alone. A pointer is accepted only if GetBookmark produced it and
    // FreeBookmark has not yet erased it; anything else is reported through DatabaseError with
    // SInvalidBookmark.
    if (found == Bookmarks().end()) DatabaseError(SInvalidBookmark);
    // The caller gets a copy and the stored bookmark stays in the map, so the same pointer can be
    // passed again.
    return *found->second;
}

// Properties and methods alike are registered through DefineGetter, whose callback fills the
// result variant. The two numbers that follow give the argument count and one flag per argument,
// and are zero and empty for most members here. Setters receive the assigned value as their first
// parameter.
void RegisterDataLink(TKpInterpreterAdapter& a) {
    using T = TDataLink;
    const TClass c = T::StaticClass();
    a.DefineClass(unitName, c);
    // Create takes no arguments here, unlike TDataSource's, which takes an owner component. The
    // new link is wrapped as a script object.
    a.DefineGetter(c, "Create", [](Variant& v, Frame&) { v = ObjectToVariant(new T()); }, 0, {}, 0);
    a.DefineGetter(c, "Edit", [](Variant& v, Frame& f) { v = Self<T>(f)->Edit(); }, 0, {}, 0);
    // UpdateRecord is a procedure, so the result variant is left untouched.
    a.DefineGetter(c, "UpdateRecord", [](Variant&, Frame& f) { Self<T>(f)->UpdateRecord(); }, 0, {}, 0);
    a.DefineGetter(c, "Active", [](Variant& v, Frame& f) { v = Self<T>(f)->Active(); }, 0, {}, 0);
    a.DefineGetter(c, "DataSet", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->DataSet()); }, 0, {}, 0);
    a.DefineGetter(c, "Editing", [](Variant& v, Frame& f) { v = Self<T>(f)->Editing(); }, 0, {}, 0);
    // Counts and indices are cast to Integer, so the variant carries the script's Integer type.
    a.DefineGetter(c, "RecordCount", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->RecordCount()); }, 0, {}, 0);
    a.DefineGetter(c, "ActiveRecord", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->ActiveRecord()); }, 0, {}, 0);
    // The script value goes through AsInteger before it reaches SetActiveRecord, and no range
    // check happens here.
    a.DefineSetter(c, "ActiveRecord", [](const Variant& v, Frame& f) { Self<T>(f)->SetActiveRecord(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "BufferCount", [](Variant& v, Frame& f) { v = Integer(Self<T>(f)->BufferCount()); }, 0, {}, 0);
    a.DefineSetter(c, "BufferCount", [](const Variant& v, Frame& f) { Self<T>(f)->SetBufferCount(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "DataSource", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->DataSource()); }, 0, {}, 0);
    // CheckedCast turns the script object into a TDataSource pointer before SetDataSource sees it.
    a.DefineSetter(c, "DataSource", [](const Variant& v, Frame& f) { Self<T>(f)->SetDataSource(CheckedCast<TDataSource>(v)); }, 0, {});
    a.DefineGetter(c, "DataSourceFixed", [](Variant& v, Frame& f) { v = Self<T>(f)->DataSourceFixed(); }, 0, {}, 0);
    a.DefineSetter(c, "DataSourceFixed", [](const Variant& v, Frame& f) { Self<T>(f)->SetDataSourceFixed(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "ReadOnly", [](Variant& v, Frame& f) { v = Self<T>(f)->ReadOnly(); }, 0, {}, 0);
    a.DefineSetter(c, "ReadOnly", [](const Variant& v, Frame& f) { Self<T>(f)->SetReadOnly(v.AsBoolean()); }, 0, {});
}

void RegisterDataSource(TKpInterpreterAdapter& a) {
    using T = TDataSource;
    const TClass c = T::StaticClass();
    a.DefineClass(unitName, c);
    // Create takes one argument, the owner, read from slot 0 as a TComponent.
    a.DefineGetter(c, "Create", [](Variant& v, Frame& f) { v = ObjectToVariant(new T(ObjArg<TComponent>(f, 0))); }, 1, {0}, 0);
    a.DefineGetter(c, "Edit", [](Variant&, Frame& f) { Self<T>(f)->Edit(); }, 0, {}, 0);
    a.DefineGetter(c, "IsLinkedTo", [](Variant& v, Frame& f) { v = Self<T>(f)->IsLinkedTo(ObjArg<TDataSet>(f, 0)); }, 1, {0}, 0);
    // State goes out as a Byte, the same form as the dsInactive to dsCurValue ordinals that
    // RegisterDbBindings defines with DefineByteOrdinals.
    a.DefineGetter(c, "State", [](Variant& v, Frame& f) { v = Byte(Self<T>(f)->State()); }, 0, {}, 0);
    a.DefineGetter(c, "AutoEdit", [](Variant& v, Frame& f) { v = Self<T>(f)->AutoEdit(); }, 0, {}, 0);
    a.DefineSetter(c, "AutoEdit", [](const Variant& v, Frame& f) { Self<T>(f)->SetAutoEdit(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "DataSet", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<T>(f)->DataSet()); }, 0, {}, 0);
    a.DefineSetter(c, "DataSet", [](const Variant& v, Frame& f) { Self<T>(f)->SetDataSet(CheckedCast<TDataSet>(v)); }, 0, {});
    a.DefineGetter(c, "Enabled", [](Variant& v, Frame& f) { v = Self<T>(f)->Enabled(); }, 0, {}, 0);
    a.DefineSetter(c, "Enabled", [](const Variant& v, Frame& f) { Self<T>(f)->SetEnabled(v.AsBoolean()); }, 0, {});
}

// The member function is a template argument, so each instantiation is an ordinary function with
// the callback's parameters. The table below then needs no lambda per action.
template <void (TDataSet::*Action)()>
void CallAction(Variant&, Frame& f) {
    (Self<TDataSet>(f)->*Action)();
}

// Same shape as CallAction, for the bool-returning Find methods. Their result is stored into the
// variant.
template <bool (TDataSet::*Query)()>
void CallQuery(Variant& v, Frame& f) {
    v = (Self<TDataSet>(f)->*Query)();
}

// Every callback casts the receiver with Self<TDataSet>, so c is the TDataSet class that
// RegisterDbBindings defines just before calling this.
void RegisterDataSetMethods(TKpInterpreterAdapter& a, TClass c) {
    a.DefineGetter(c, "Append", CallAction<&TDataSet::Append>, 0, {}, 0);
    a.DefineGetter(c, "Cancel", CallAction<&TDataSet::Cancel>, 0, {}, 0);
    a.DefineGetter(c, "CheckBrowseMode", CallAction<&TDataSet::CheckBrowseMode>, 0, {}, 0);
    a.DefineGetter(c, "ClearFields", CallAction<&TDataSet::ClearFields>, 0, {}, 0);
    a.DefineGetter(c, "Close", CallAction<&TDataSet::Close>, 0, {}, 0);
    a.DefineGetter(c, "Delete", CallAction<&TDataSet::Delete>, 0, {}, 0);
    a.DefineGetter(c, "DisableControls", CallAction<&TDataSet::DisableControls>, 0, {}, 0);
    a.DefineGetter(c, "Edit", CallAction<&TDataSet::Edit>, 0, {}, 0);
    a.DefineGetter(c, "EnableControls", CallAction<&TDataSet::EnableControls>, 0, {}, 0);
    a.DefineGetter(c, "First", CallAction<&TDataSet::First>, 0, {}, 0);
    a.DefineGetter(c, "Insert", CallAction<&TDataSet::Insert>, 0, {}, 0);
    a.DefineGetter(c, "Last", CallAction<&TDataSet::Last>, 0, {}, 0);
    a.DefineGetter(c, "Next", CallAction<&TDataSet::Next>, 0, {}, 0);
    a.DefineGetter(c, "Open", CallAction<&TDataSet::Open>, 0, {}, 0);
    a.DefineGetter(c, "Post", CallAction<&TDataSet::Post>, 0, {}, 0);
    a.DefineGetter(c, "Prior", CallAction<&TDataSet::Prior>, 0, {}, 0);
    a.DefineGetter(c, "Refresh", CallAction<&TDataSet::Refresh>, 0, {}, 0);
    a.DefineGetter(c, "CursorPosChanged", CallAction<&TDataSet::CursorPosChanged>, 0, {}, 0);
    a.DefineGetter(c, "UpdateCursorPos", CallAction<&TDataSet::UpdateCursorPos>, 0, {}, 0);
    a.DefineGetter(c, "UpdateRecord", CallAction<&TDataSet::UpdateRecord>, 0, {}, 0);
    a.DefineGetter(c, "FindFirst", CallQuery<&TDataSet::FindFirst>, 0, {}, 0);
    a.DefineGetter(c, "FindLast", CallQuery<&TDataSet::FindLast>, 0, {}, 0);
    a.DefineGetter(c, "FindNext", CallQuery<&TDataSet::FindNext>, 0, {}, 0);
    a.DefineGetter(c, "FindPrior", CallQuery<&TDataSet::FindPrior>, 0, {}, 0);
    a.DefineGetter(c, "ControlsDisabled", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->ControlsDisabled(); }, 0, {}, 0);
    a.DefineGetter(c, "IsEmpty", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->IsEmpty(); }, 0, {}, 0);
    a.DefineGetter(c, "IsSequenced", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->IsSequenced(); }, 0, {}, 0);
    // AppendRecord, InsertRecord and SetFields each take one script array, turned by
    // f.ToOpenArray(0) into the open array the dataset method takes.
    a.DefineGetter(c, "AppendRecord", [](Variant&, Frame& f) { Self<TDataSet>(f)->AppendRecord(f.ToOpenArray(0)); }, 1, {0}, 0);
    a.DefineGetter(c, "InsertRecord", [](Variant&, Frame& f) { Self<TDataSet>(f)->InsertRecord(f.ToOpenArray(0)); }, 1, {0}, 0);
    a.DefineGetter(c, "SetFields", [](Variant&, Frame& f) { Self<TDataSet>(f)->SetFields(f.ToOpenArray(0)); }, 1, {0}, 0);
    a.DefineGetter(c, "FieldByName", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<TDataSet>(f)->FieldByName(StrArg(f, 0))); }, 1, {0}, 0);
    a.DefineGetter(c, "FindField", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<TDataSet>(f)->FindField(StrArg(f, 0))); }, 1, {0}, 0);
    // Two arguments: a TList to receive the fields, and the field-name string.
    a.DefineGetter(c, "GetFieldList", [](Variant&, Frame& f) { Self<TDataSet>(f)->GetFieldList(ObjArg<TList>(f, 0), StrArg(f, 1)); }, 2, {0, 0}, 0);
    a.DefineGetter(c, "GetFieldNames", [](Variant&, Frame& f) { Self<TDataSet>(f)->GetFieldNames(ObjArg<TStrings>(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "Locate", [](Variant& v, Frame& f) {
        // The third argument is a script set. Its bits become TLocateOptions, matching the
        // loCaseInsensitive and loPartialKey ordinals that RegisterDbBindings defines.
        v = Self<TDataSet>(f)->Locate(StrArg(f, 0), Arg(f, 1), TLocateOptions::FromBits(VariantToSet(Arg(f, 2))));
    }, 3, {0, 0, 0}, 0);
    a.DefineGetter(c, "Lookup", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Lookup(StrArg(f, 0), Arg(f, 1), StrArg(f, 2)); }, 3, {0, 0, 0}, 0);
    a.DefineGetter(c, "MoveBy", [](Variant& v, Frame& f) { v = Integer(Self<TDataSet>(f)->MoveBy(IntArg(f, 0))); }, 1, {0}, 0);
    a.DefineGetter(c, "CreateBlobStream", [](Variant& v, Frame& f) {
        // A number that names no mode reads.
        const Integer mode = IntArg(f, 1);
        // Only bmWrite and bmReadWrite pass through as given. bmRead itself and any other number,
        // for example -1 or 9, take the bmRead branch, so TBlobStreamMode only ever receives one
        // of the three.
        const TBlobStreamMode blobMode = mode == bmWrite || mode == bmReadWrite ? TBlobStreamMode(mode) : bmRead;
        v = ObjectToVariant(Self<TDataSet>(f)->CreateBlobStream(ObjArg<TField>(f, 0), blobMode));
    }, 2, {0, 0}, 0);
    a.DefineGetter(c, "IsLinkedTo", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->IsLinkedTo(ObjArg<TDataSource>(f, 0)); }, 1, {0}, 0);
    // Resync's argument is a set of the rmExact and rmCenter constants, converted through its
    // bits.
    a.DefineGetter(c, "Resync", [](Variant&, Frame& f) { Self<TDataSet>(f)->Resync(TResyncModes::FromBits(VariantToSet(Arg(f, 0)))); }, 1, {0}, 0);
}

// The record-buffer members work on private copies sized for the dataset,
// so no script text is written past its end and no record bytes go back.
void RegisterRecordBuffers(TKpInterpreterAdapter& a, TClass c) {
    // RecordSize also fixes the buffer length that GetCurrentRecord uses.
    a.DefineGetter(c, "RecordSize", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->RecordSize(); }, 0, {}, 0);
    a.DefineGetter(c, "ActiveBuffer", [](Variant& v, Frame& f) {
        const std::string buffer = Self<TDataSet>(f)->ActiveBuffer();
        // The buffer becomes an AnsiString through c_str, so the text ends at the first zero byte:
        // a record starting with 'A', 'B', 0 reads as "AB".
        v = AnsiString(buffer.c_str());
    }, 0, {}, 0);
    a.DefineGetter(c, "GetCurrentRecord", [](Variant& v, Frame& f) {
        TDataSet* dataSet = Self<TDataSet>(f);
        // The working buffer is exactly RecordSize bytes, all zero to start.
        std::string buffer(dataSet->RecordSize(), '\0');
        const AnsiString text = StrArg(f, 0);
        // copy writes at most buffer.size() characters. With a RecordSize of 8, "abc" fills three
        // bytes and leaves five zeros, while a 12-character string is cut to its first 8.
        text.copy(buffer.data(), buffer.size());
        // Only the boolean from GetCurrentRecord reaches the script; the buffer is destroyed when
        // the lambda returns.
        v = dataSet->GetCurrentRecord(buffer.data());
    }, 1, {0}, 0);
    a.DefineGetter(c, "Translate", [](Variant&, Frame& f) {
        const AnsiString source = StrArg(f, 0);
        const AnsiString dest = StrArg(f, 1);
        // The buffer is one byte longer than the longer of the two strings, so the copied dest
        // always ends in a zero and the buffer can hold text as long as source. For a 5-character
        // source and a 3-character dest it is 6 bytes, the last 3 zero.
        std::string buffer(std::max(source.size(), dest.size()) + 1, '\0');
        dest.copy(buffer.data(), dest.size());
        // source is passed as its own C string, and the third argument is read as a boolean.
        Self<TDataSet>(f)->Translate(source.c_str(), buffer.data(), BoolArg(f, 2));
    }, 3, {0, 0, 0}, 0);
}

void RegisterBookmarks(TKpInterpreterAdapter& a, TClass c) {
    a.DefineGetter(c, "GetBookmark", [](Variant& v, Frame& f) {
        // Each call stores a new heap copy, even for a record already bookmarked, so two calls
        // yield two pointers and two entries.
        auto bookmark = std::make_unique<TBookmarkStr>(Self<TDataSet>(f)->GetBookmark());
        void* pointer = bookmark.get();
        Bookmarks().emplace(pointer, std::move(bookmark));
        // Scripts see only the address. BookmarkArg maps it back, and the entry lives until
        // FreeBookmark.
        v = PointerToVariant(pointer);
    }, 0, {}, 0);
    a.DefineGetter(c, "GotoBookmark", [](Variant&, Frame& f) { Self<TDataSet>(f)->GotoBookmark(BookmarkArg(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "FreeBookmark", [](Variant&, Frame& f) {
        // Called first only to check the pointer, so an unknown one is reported before anything is
        // erased. nil passes the check, and erasing the null key removes nothing because no stored
        // address is null.
        BookmarkArg(f, 0);
        Bookmarks().erase(VariantToPointer(Arg(f, 0)));
    }, 1, {0}, 0);
    a.DefineGetter(c, "BookmarkValid", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->BookmarkValid(BookmarkArg(f, 0)); }, 1, {0}, 0);
    a.DefineGetter(c, "CompareBookmarks", [](Variant& v, Frame& f) {
        // Both pointers are checked by BookmarkArg, first then second, and either may be nil.
        v = Integer(Self<TDataSet>(f)->CompareBookmarks(BookmarkArg(f, 0), BookmarkArg(f, 1)));
    }, 2, {0, 0}, 0);
    // The Bookmark property works on the string form and does not touch the pointer map.
    a.DefineGetter(c, "Bookmark", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Bookmark(); }, 0, {}, 0);
    a.DefineSetter(c, "Bookmark", [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetBookmark(VarToStr(v)); }, 0, {});
}

void RegisterDataSetProperties(TKpInterpreterAdapter& a, TClass c) {
    // The script names BOF and EOF map onto the dataset's Bof and Eof.
    a.DefineGetter(c, "BOF", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Bof(); }, 0, {}, 0);
    a.DefineGetter(c, "CanModify", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->CanModify(); }, 0, {}, 0);
    a.DefineGetter(c, "DefaultFields", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->DefaultFields(); }, 0, {}, 0);
    a.DefineGetter(c, "EOF", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Eof(); }, 0, {}, 0);
    a.DefineGetter(c, "Found", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Found(); }, 0, {}, 0);
    a.DefineGetter(c, "Modified", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Modified(); }, 0, {}, 0);
    // Designer always reads as nil.
    a.DefineGetter(c, "Designer", [](Variant& v, Frame&) { v = ObjectToVariant(nullptr); }, 0, {}, 0);
    // Datasets here have no master source.
    a.DefineGetter(c, "DataSource", [](Variant& v, Frame&) { v = ObjectToVariant(nullptr); }, 0, {}, 0);
    a.DefineGetter(c, "AutoCalcFields", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->AutoCalcFields(); }, 0, {}, 0);
    a.DefineSetter(c, "AutoCalcFields", [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetAutoCalcFields(v.AsBoolean()); }, 0, {});
    // The option set crosses over as raw bits both ways: Bits() going out, FromBits coming in.
    a.DefineGetter(c, "FilterOptions", [](Variant& v, Frame& f) { v = SetToVariant(Self<TDataSet>(f)->FilterOptions().Bits()); }, 0, {}, 0);
    a.DefineSetter(c, "FilterOptions", [](const Variant& v, Frame& f) {
        Self<TDataSet>(f)->SetFilterOptions(TFilterOptions::FromBits(VariantToSet(v)));
    }, 0, {});
    a.DefineGetter(c, "FieldCount", [](Variant& v, Frame& f) { v = Integer(Self<TDataSet>(f)->FieldCount()); }, 0, {}, 0);
    a.DefineGetter(c, "RecordCount", [](Variant& v, Frame& f) { v = Integer(Self<TDataSet>(f)->RecordCount()); }, 0, {}, 0);
    a.DefineGetter(c, "State", [](Variant& v, Frame& f) { v = Byte(Self<TDataSet>(f)->State()); }, 0, {}, 0);
    a.DefineGetter(c, "Active", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Active(); }, 0, {}, 0);
    a.DefineSetter(c, "Active", [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetActive(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "FieldDefs", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<TDataSet>(f)->FieldDefs()); }, 0, {}, 0);
    a.DefineSetter(c, "FieldDefs", [](const Variant& v, Frame& f) {
        // The assigned definitions are copied into the dataset's own FieldDefs with Assign, so
        // that object is not replaced. A value that CheckedCast turns into null changes nothing.
        if (TFieldDefs* source = CheckedCast<TFieldDefs>(v)) Self<TDataSet>(f)->FieldDefs()->Assign(source);
    }, 0, {});
    a.DefineGetter(c, "Filter", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Filter(); }, 0, {}, 0);
    a.DefineSetter(c, "Filter", [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetFilter(VarToStr(v)); }, 0, {});
    a.DefineGetter(c, "Filtered", [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->Filtered(); }, 0, {}, 0);
    a.DefineSetter(c, "Filtered", [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetFiltered(v.AsBoolean()); }, 0, {});
    a.DefineGetter(c, "RecNo", [](Variant& v, Frame& f) { v = Integer(Self<TDataSet>(f)->RecNo()); }, 0, {}, 0);
    a.DefineSetter(c, "RecNo", [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetRecNo(v.AsInteger()); }, 0, {});
    // Fields is indexed by position through the dataset's Fields collection.
    a.DefineIndexedGetter(c, "Fields", [](Variant& v, Frame& f) { v = ObjectToVariant(Self<TDataSet>(f)->Fields()->Fields(IntArg(f, 0))); }, 1, {0}, 0);
    // One getter and one setter, keyed by field name, serve both FieldValues and the default
    // indexed property, so indexing the dataset directly and indexing FieldValues reach the same
    // FieldValues and SetFieldValues calls.
    const THostGetCallback value = [](Variant& v, Frame& f) { v = Self<TDataSet>(f)->FieldValues(StrArg(f, 0)); };
    const THostSetCallback setValue = [](const Variant& v, Frame& f) { Self<TDataSet>(f)->SetFieldValues(StrArg(f, 0), v); };
    a.DefineIndexedGetter(c, "FieldValues", value, 1, {0}, 0);
    a.DefineIndexedSetter(c, "FieldValues", setValue, 1, {1});
    a.DefineDefaultGetter(c, value, 1, {0}, 0);
    a.DefineDefaultSetter(c, setValue, 1, {1});
}

}  // namespace

// Each handler hands its parameters to the script as arguments in declaration order. The value
// left in result is not used.
void TKpInterpreterDbEvent::FieldNotifyEvent(TField* Sender) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender)}, result);
}

void TKpInterpreterDbEvent::FieldGetTextEvent(TField* Sender, AnsiString& Text, bool DisplayText) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender), Variant(Text), Variant(DisplayText)}, result);
    // Text is passed by reference. After the handler runs, frame slot 1 (Sender is 0, Text 1,
    // DisplayText 2) is read back, so a script that assigns Text changes the caller's Text.
    Text = VarToStr(GetFrame().ArgValues[1]);
}

void TKpInterpreterDbEvent::FieldSetTextEvent(TField* Sender, const AnsiString& Text) {
    Variant result;
    // Text is const here, so nothing is read back.
    InvokeHandler(nullptr, {ObjectToVariant(Sender), Variant(Text)}, result);
}

void TKpInterpreterDbEvent::DataChangeEvent(TObject* Sender, TField* Field) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(Sender), ObjectToVariant(Field)}, result);
}

void TKpInterpreterDbEvent::DataSetNotifyEvent(TDataSet* DataSet) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(DataSet)}, result);
}

void TKpInterpreterDbEvent::DataSetErrorEvent(TDataSet* DataSet, EDatabaseError* E, TDataAction& Action) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(DataSet), ObjectToVariant(E), Variant(Byte(Action))}, result);
    // Slot 2 holds Action. Whatever the script left there is narrowed through Byte before becoming
    // a TDataAction, so 258 gives 2.
    Action = TDataAction(Byte(GetFrame().ArgValues[2].AsInteger()));
}

void TKpInterpreterDbEvent::FilterRecordEvent(TDataSet* DataSet, bool& Accept) {
    Variant result;
    InvokeHandler(nullptr, {ObjectToVariant(DataSet), Variant(Accept)}, result);
    // Accept is read back from slot 1 after the handler, so the script's assignment decides
    // whether the record is accepted.
    Accept = GetFrame().ArgValues[1].AsBoolean();
}

void RegisterDbBindings(TKpInterpreterAdapter& a) {
    using namespace dbbindings;
    // The unit must exist before any constant, class or event type is added to it.
    a.DefineUnit(unitName);
    DefineByteOrdinals(a, unitName, {"dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields", "dsFilter",
                           "dsNewValue", "dsOldValue", "dsCurValue"});
    DefineByteOrdinals(a, unitName, {"deFieldChange", "deRecordChange", "deDataSetChange", "deDataSetScroll", "deLayoutChange",
                           "deUpdateRecord", "deUpdateState", "deCheckBrowseMode", "dePropertyChange",
                           "deFieldListChange", "deFocusControl"});
    DefineByteOrdinals(a, unitName, {"usUnmodified", "usModified", "usInserted", "usDeleted"});
    // EDatabaseError is registered under an explicit script name.
    a.DefineClass(unitName, EDatabaseError::StaticClass(), "EDatabaseError");
    DefineByteOrdinals(a, unitName, {"ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
                           "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes",
                           "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle",
                           "ftTypedBinary", "ftCursor"});
    RegisterFieldDefClasses(a);
    DefineByteOrdinals(a, unitName, {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc"});
    // streamed collects the classes that must also reach RegisterClass. RegisterFieldClasses and
    // RegisterCheckConstraintClasses append to it, and TDataSource is added by hand.
    ClassList streamed;
    RegisterFieldClasses(a, streamed);
    DefineByteOrdinals(a, unitName, {"ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive", "ixExpression"});
    RegisterIndexDefClasses(a);
    RegisterDataLink(a);
    RegisterDataSource(a);
    streamed.push_back(TDataSource::StaticClass());
    RegisterCheckConstraintClasses(a, streamed);
    DefineByteOrdinals(a, unitName, {"bfCurrent", "bfBOF", "bfEOF", "bfInserted"});
    DefineByteOrdinals(a, unitName, {"gmCurrent", "gmNext", "gmPrior"});
    DefineByteOrdinals(a, unitName, {"grOK", "grBOF", "grEOF", "grError"});
    DefineByteOrdinals(a, unitName, {"rmExact", "rmCenter"});
    DefineByteOrdinals(a, unitName, {"daFail", "daAbort", "daRetry"});
    DefineByteOrdinals(a, unitName, {"ukModify", "ukInsert", "ukDelete"});
    DefineByteOrdinals(a, unitName, {"bmRead", "bmWrite", "bmReadWrite"});
    DefineByteOrdinals(a, unitName, {"loCaseInsensitive", "loPartialKey"});
    DefineByteOrdinals(a, unitName, {"foCaseInsensitive", "foNoPartialCompare"});
    const TClass dataSet = TDataSet::StaticClass();
    // TDataSet's class is defined once, then its members are added in four groups on that same
    // class.
    a.DefineClass(unitName, dataSet);
    RegisterDataSetMethods(a, dataSet);
    RegisterBookmarks(a, dataSet);
    RegisterRecordBuffers(a, dataSet);
    RegisterDataSetProperties(a, dataSet);
    using Event = TKpInterpreterDbEvent;
    // Each event type binds a script name to a TKpInterpreterDbEvent member. That member's
    // parameter list decides what the script handler receives.
    a.DefineEventType(unitName, "TFieldNotifyEvent", Event::StaticClass(), &Event::FieldNotifyEvent);
    a.DefineEventType(unitName, "TFieldGetTextEvent", Event::StaticClass(), &Event::FieldGetTextEvent);
    a.DefineEventType(unitName, "TFieldSetTextEvent", Event::StaticClass(), &Event::FieldSetTextEvent);
    a.DefineEventType(unitName, "TDataChangeEvent", Event::StaticClass(), &Event::DataChangeEvent);
    a.DefineEventType(unitName, "TDataSetNotifyEvent", Event::StaticClass(), &Event::DataSetNotifyEvent);
    a.DefineEventType(unitName, "TDataSetErrorEvent", Event::StaticClass(), &Event::DataSetErrorEvent);
    a.DefineEventType(unitName, "TFilterRecordEvent", Event::StaticClass(), &Event::FilterRecordEvent);
    // Classes go to RegisterClass only after the whole unit is defined.
    for (TClass c : streamed) RegisterClass(c);
}
