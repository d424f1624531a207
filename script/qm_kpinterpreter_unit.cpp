// Script units: reading declarations, uses clauses and routine headers,
// running main, and calling script routines by name.
#include "script/qm_kpinterpreter_unit.h"

#include <algorithm>

#include "platform/rtl/identifier.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "script/qm_kpinterpreter_inuse.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// Notes a failure with the unit being read and passes it on.
template <class Action>
void NotingErrors(TKpInterpreterUnit& unit, Action action) {
    // Whatever the action throws is caught whole, and what is rethrown is the exception that
    // NoteCurrentError returns once it has noted the failure against the unit name current at that
    // moment.
    try {
        action();
    } catch (...) {
        std::rethrow_exception(unit.NoteCurrentError(unit.CurrentUnitName));
    }
}

}  // namespace

// The base reset runs first, then every script definition held by the adapter is cleared and the
// section state returns to 0, so the next reading starts outside any interface or implementation
// section.
void TKpInterpreterUnit::Reset() {
    TKpInterpreterFunction::Reset();
    OwnAdapter().ClearScript();
    SectionState = 0;
}

// Reset drops every routine, variable and unit from an earlier compile. Compiled is set only when
// reading succeeds, because an exception leaves through NotingErrors before the last line.
void TKpInterpreterUnit::Compile() {
    Reset();
    NotingErrors(*this, [this] {
        NextToken();
        if (TokenKind != ttUnit) RaiseExpected("'unit'");
        ReadUnit();
    });
    Compiled = true;
}

void TKpInterpreterUnit::Run() {
    // The host stays marked in use until Run returns or throws.
    const TKpObjectsInUse running(ObjectToVariant(Host));
    Reset();
    NextToken();
    // The first token decides what kind of source this is.
    switch (TokenKind) {
        case ttBegin:
        case ttVar: RunRoutine(nullptr); break;
        case ttProcedure:
        // A lone routine declaration is only registered here, not run.
        case ttFunction: ReadRoutineDeclaration(); break;
        case ttUnit: {
            NotingErrors(*this, [this] { ReadUnit(); });
            Compiled = true;
            // ReadUnit has just set CurrentUnitName to the name in the unit header, so main is
            // looked up in that unit.
            const TKpInterpreterFunDesc* main = OwnAdapter().FindScriptFunction(CurrentUnitName, "main");
            if (!main) RaiseScriptError(55, -1);
            // BodyStart is the position just after the header's ';', so the next token is the
            // first one of main's local sections or its begin.
            SetPosition(main->BodyStart);
            NextToken();
            // main runs with an empty argument frame.
            CurrentArgs().Reset();
            RunRoutine(main);
            break;
        }
        // Any other first token is read as an expression, and its value is left in LastValue.
        default: EvaluateExpression(LastValue); break;
    }
    Compiled = true;
}

// Expects "unit Name;", then declarations up to the final end, then '.'. The unit's text is
// registered under its name only after all of its declarations have been read.
void TKpInterpreterUnit::ReadUnit() {
    NextToken();
    if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
    CurrentUnitName = TokenText;
    NextToken();
    if (TokenKind != ttSemicolon) RaiseExpected("';'");
    ReadDeclarations(false);
    NextToken();
    if (TokenKind != ttDot) RaiseExpected("'.'");
    OwnAdapter().DefineScriptUnit(CurrentUnitName, Source(), AnsiString());
}

// The lambda passes each declared name to DeclareScriptVariable, which ignores the data type.
bool TKpInterpreterUnit::ReadDeclarations(bool program) {
    auto declare = [this](const AnsiString& unit, const AnsiString& name, const TKpDataTypePtr& dataType,
                          const Variant& value, TVarType typeCode, const AnsiString& typeName) {
        DeclareScriptVariable(unit, name, dataType, value, typeCode, typeName);
    };
    for (;;) {
        NextToken();
        switch (TokenKind) {
            case ttEnd: RaiseExpected("'end'");
            // The closing end of the unit or program finishes the declarations.
            case ttEndKeyword: return true;
            case ttProcedure:
            case ttFunction:
                // On each of its three paths ReadRoutineDeclaration leaves the header's closing
                // ';' as the current token: after the body, after an external clause, or as set by
                // hand for an interface header.
                ReadRoutineDeclaration();
                if (TokenKind != ttSemicolon) RaiseExpected("';'");
                break;
            case ttVar: ReadVarSection(declare); break;
            case ttConst: ReadConstSection(declare); break;
            case ttUses: ReadUses(); break;
            case ttType: ReadTypeDeclaration(); break;
            // In an interface section, later routine headers are recorded as headers only (see
            // ReadRoutineDeclaration).
            case ttInterface: SectionState = 1; break;
            case ttImplementation: SectionState = 2; break;
            case ttBegin:
                // In a program, begin starts the main block; false tells the caller to go on and
                // run it.
                if (program) return false;
                RaiseExpected(ErrorText(303));
            case ttProgram:
                // The program header is only accepted when reading a program, and it sets the unit
                // name the way "unit" does.
                if (!program) RaiseExpected(ErrorText(303));
                NextToken();
                if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
                CurrentUnitName = TokenText;
                NextToken();
                if (TokenKind != ttSemicolon) RaiseExpected("';'");
                break;
            default: RaiseExpected(program ? AnsiString("'end'") : ErrorText(303));
        }
    }
}

void TKpInterpreterUnit::DeclareScriptVariable(const AnsiString& unit, const AnsiString& name, const TKpDataTypePtr&,
                                               const Variant& value, TVarType typeCode, const AnsiString& typeName) {
    // The data type is not passed on; the adapter keeps the type name and type code.
    OwnAdapter().DefineScriptVariable(unit, name, typeName, typeCode, value);
}

void TKpInterpreterUnit::ReadRoutineDeclaration() {
    // This is taken before NextToken overwrites TokenKind.
    const bool isFunction = TokenKind == ttFunction;
    TKpInterpreterFunDesc desc;
    desc.DescUnit = CurrentUnitName;
    NextToken();
    if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
    desc.DescName = TokenText;
    NextToken();
    if (TokenKind == ttDot) {
        // Class.Name: the routine registers as Name.
        NextToken();
        if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
        desc.DescName = TokenText;
        NextToken();
    }
    // A routine with no parameter list is left with zero declared parameters.
    desc.Signature.DeclaredCount = 0;
    if (TokenKind == ttOpenParen) {
        ReadParameters(desc);
        NextToken();
    }
    if (isFunction) {
        if (TokenKind != ttColon) RaiseExpected("':'");
        NextToken();
        if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
        ReadTypeSpec(desc.ResultDataType);
        // A result type with no value type (0) is registered as varVariant.
        desc.Signature.ResultType = desc.ResultDataType->ValueType() ? desc.ResultDataType->ValueType() : varVariant;
        NextToken();
    }
    if (TokenKind != ttSemicolon) RaiseExpected("';'");
    // This position does two jobs: CallByDescriptor starts the body from it, and an interface
    // header rewinds to it.
    desc.BodyStart = Position();
    NextToken();
    if (TokenKind == ttExternal) {
        ReadExternal(desc);
        return;
    }
    // An interface header defines nothing. The reader rewinds to just after its ';' and sets that
    // ';' by hand as the current token, so the caller's check passes. The routine is defined when
    // its implementation header is read.
    if (SectionState == 1) {
        SetPosition(desc.BodyStart);
        TokenKind = ttSemicolon;
        TokenText = AnsiString(1, ';');
        return;
    }
    // The local sections are skipped up to begin, then the block is skipped through its matching
    // end, and BodyEnd is the position after it.
    SkipUntilToken(ttBegin);
    SkipBlock();
    desc.BodyEnd = Position();
    // The descriptor's arrays have a fixed size; only the first DeclaredCount entries are passed
    // to the adapter.
    TKpTypeList types(desc.Signature.DeclaredTypes.begin(),
                      desc.Signature.DeclaredTypes.begin() + desc.Signature.DeclaredCount);
    TKpNameList names(desc.ParamNames.begin(), desc.ParamNames.begin() + desc.Signature.DeclaredCount);
    OwnAdapter().DefineScriptFunction(desc.DescUnit, desc.DescName, desc.BodyStart, desc.BodyEnd,
                                      desc.Signature.DeclaredCount, types, names, desc.Signature.ResultType,
                                      desc.ResultDataType);
}

// Groups of names with a type, "var" marking var parameters; a default
// value is passed over, and a last group without a type does not count.
void TKpInterpreterUnit::ReadParameters(TKpInterpreterFunDesc& desc) {
    // Because count refers to the descriptor's own field, each parameter stored raises
    // DeclaredCount directly.
    int& count = desc.Signature.DeclaredCount;
    for (;;) {
        NextToken();
        // "var" applies to every name in the group.
        const bool isVar = TokenKind == ttVar;
        if (isVar) NextToken();
        // A ')' right after '(' or after a ';' ends the list, so "()" gives zero parameters.
        if (TokenKind == ttCloseParen) return;
        std::vector<AnsiString> names;
        // "a, b: Integer" collects a and b here before their type is read.
        for (;;) {
            if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
            names.push_back(TokenText);
            NextToken();
            if (TokenKind != ttComma) break;
            NextToken();
        }
        if (TokenKind == ttColon) {
            NextToken();
            if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
            // A var group's type code carries varParamFlag, so the signature marks those
            // parameters as passed by reference.
            const Word type = Word(TypeCodeOfName(TokenText) | (isVar ? varParamFlag : 0));
            for (const AnsiString& name : names) {
                // The check runs before each store, so the parameter arrays are never written past
                // MaxScriptArgs entries.
                if (count == MaxScriptArgs)
                    RaiseScriptError1(2, -1, "routine '" + desc.DescName + "' has more than 33 parameters");
                desc.ParamNames[std::size_t(count)] = name;
                desc.Signature.DeclaredTypes[std::size_t(count)] = type;
                ++count;
            }
            // Anything after the type, such as a default "= 0", is skipped up to ')' or ';'.
            // Reaching the end of the source instead raises an error.
            NextToken();
            while (TokenKind != ttCloseParen && TokenKind != ttSemicolon) {
                if (TokenKind == ttEnd) RaiseExpected("')'");
                NextToken();
            }
        }
        // A group with no ':' reaches this line without its names being stored; in "(a)", a is
        // read but DeclaredCount stays 0.
        if (TokenKind == ttCloseParen) return;
        if (TokenKind != ttSemicolon) RaiseExpected("')'");
    }
}

void TKpInterpreterUnit::ReadExternal(const TKpInterpreterFunDesc& desc) {
    NextToken();
    AnsiString library;
    // The library can be a string literal, or an identifier whose value is looked up through
    // GetValue with an empty frame.
    if (TokenKind == ttString) {
        library = VarToStr(TokenValue);
    } else if (TokenKind == ttIdentifier) {
        const AnsiString name = TokenText;
        Variant value;
        CurrentArgs().Reset();
        if (!GetValue(name, value, CurrentArgs())) RaiseScriptError1(104, TokenStart(), name);
        library = VarToStr(value);
    } else {
        RaiseExpected("'string constant'");
    }
    NextToken();
    // The entry is chosen by "name 'Entry'" or by "index N". entry stays empty when an index is
    // used, and index stays -1 when a name is used.
    if (TokenKind != ttIdentifier) RaiseExpected("'name' or 'index'");
    AnsiString entry;
    int index = -1;
    if (SameIdentifier(TokenText.Get(), "name")) {
        NextToken();
        if (TokenKind != ttString) RaiseExpected("'string constant'");
        entry = VarToStr(TokenValue);
    } else if (SameIdentifier(TokenText.Get(), "index")) {
        NextToken();
        if (TokenKind != ttInteger) RaiseExpected("'integer constant'");
        index = TokenValue.Get().AsInteger();
    } else {
        RaiseExpected("'name' or 'index'");
    }
    const TKpTypeList types(desc.Signature.DeclaredTypes.begin(),
                            desc.Signature.DeclaredTypes.begin() + desc.Signature.DeclaredCount);
    OwnAdapter().DefineLibraryFunction(CurrentUnitName, desc.DescName, 0, library, entry, index,
                                       desc.Signature.DeclaredCount, types, desc.Signature.ResultType);
    // This moves past the name or index so that the current token is the one expected to be ';'.
    NextToken();
}

void TKpInterpreterUnit::ReadUses() {
    NextToken();
    // A unit name can be written as an identifier or as a string.
    if (TokenKind != ttIdentifier && TokenKind != ttString) RaiseExpected("Identifier");
    ReadUsedUnit(VarToStr(TokenValue));
    for (;;) {
        NextToken();
        // An "in" clause is passed over: its value token is read and not used.
        if (TokenKind == ttIn) {
            NextToken();
            NextToken();
        }
        if (TokenKind == ttSemicolon) return;
        if (TokenKind != ttComma) RaiseExpected("','");
        NextToken();
        if (TokenKind != ttIdentifier && TokenKind != ttString) RaiseExpected("Identifier");
        ReadUsedUnit(VarToStr(TokenValue));
    }
}

void TKpInterpreterUnit::ReadUsedUnit(const AnsiString& name) {
    // A unit that is already known is not read a second time.
    if (OwnAdapter().UnitKnown(name)) return;
    // The unit being read is registered, still without text, before the reader switches away. A
    // used unit that names it back then finds it known at the check above and returns there.
    OwnAdapter().DefineScriptUnit(CurrentUnitName, AnsiString(), AnsiString());
    const AnsiString unit = CurrentUnitName;
    const AnsiString source = Source();
    // The lambda restores the caller's unit name, text and reader state on every exit path. The
    // std::exception path first notes the error against the used unit's name, while
    // CurrentUnitName still holds it.
    SaveState();
    auto restore = [&] {
        CurrentUnitName = unit;
        SetSource(source);
        RestoreState();
    };
    try {
        AnsiString text;
        if (!GetUnitSource(name, text)) RaiseScriptError1(56, TokenStart(), name);
        CurrentUnitName = name;
        SetSource(text);
        NextToken();
        if (TokenKind != ttUnit) RaiseExpected("'unit'");
        // ReadUnit registers the used unit's text under its own name when it finishes.
        ReadUnit();
    } catch (std::exception& e) {
        NoteError(e, CurrentUnitName);
        restore();
        throw;
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TKpInterpreterUnit::ReadTypeDeclaration() {
    NextToken();
    if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
    const AnsiString typeName = TokenText;
    const int namedAt = TokenStart();
    NextToken();
    if (TokenKind != ttEqual) RaiseExpected("'='");
    NextToken();
    // The form is "class(Parent) ... end;". The parent name token is stepped over without being
    // read, the class body is skipped, and only the name is registered.
    if (TokenKind == ttClass) {
        NextToken();
        if (TokenKind != ttOpenParen) RaiseExpected("'('");
        NextToken();
        NextToken();
        if (TokenKind != ttCloseParen) RaiseExpected("')'");
        SkipUntilToken(ttEndKeyword);
        NextToken();
        if (TokenKind != ttSemicolon) RaiseExpected("';'");
        OwnAdapter().AddScriptClass(std::make_unique<TKpInterpreterIdentifier>(CurrentUnitName, typeName));
        return;
    }
    // Anything other than class must be record, or error 305 is raised.
    if (TokenKind != ttRecord) RaiseExpected(ErrorText(305));
    // Every use finds the first declaration of a name: a second one in the
    // unit would be passed over without a word.
    const TKpInterpreterRecord* declared = OwnAdapter().FindRecord(typeName);
    // A duplicate is only an error within the same unit, and the error points at the name's
    // position. A record of that name in another unit does not stop this one.
    if (declared && SameIdentifier(declared->EntryUnit, CurrentUnitName)) RaiseScriptError1(111, namedAt, typeName);
    // Each field is a Variant of its own slot in the record's memory.
    std::vector<TKpInterpreterRecField> fields;
    ReadDeclaredNames([&](const AnsiString& name, const TKpDataTypePtr& dataType, const AnsiString&) {
        if (fields.size() == std::size_t(MaxScriptArgs))
            RaiseScriptError1(2, -1, "record '" + typeName + "' has more than 33 fields");
        // Offsets follow field order: the third field starts at 2*sizeof(Variant), and the
        // record's size is the field count times sizeof(Variant).
        TKpInterpreterRecField field = MakeRecField(name, int(fields.size() * sizeof(Variant)), 0);
        field.FieldDataType = dataType;
        fields.push_back(field);
    });
    NextToken();
    if (TokenKind != ttEndKeyword) RaiseExpected("'end'");
    NextToken();
    if (TokenKind != ttSemicolon) RaiseExpected("';'");
    // The nesting depth is checked before the record is defined, so a record that is too deep is
    // never registered.
    RequireTypeNestingWithinLimit(RecordNestingDepth(fields));
    OwnAdapter().DefineRecord(CurrentUnitName, typeName, int(fields.size() * sizeof(Variant)), fields);
}

bool TKpInterpreterUnit::GetUnitSource(const AnsiString& unitName, AnsiString& source) {
    bool done = false;
    // With no handler, done stays false and the unit counts as not found; source only means
    // something when done is true.
    if (OnGetUnitSource) OnGetUnitSource(unitName, source, done);
    return done;
}

bool TKpInterpreterUnit::FunctionExists(const AnsiString& unitName, const AnsiString& functionName) {
    return OwnAdapter().FindScriptFunction(unitName, functionName) != nullptr;
}

bool TKpInterpreterUnit::GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) {
    // Variables and built-ins found by the base class take priority over script routines of the
    // same name.
    if (TKpInterpreterFunction::GetValue(identifier, value, args)) return true;
    const TKpInterpreterFunDesc* desc = nullptr;
    // For Unit.Name, the call object must be a script unit, and the routine found must be declared
    // in that very unit.
    if (args.CallObjectType() == ObjectVarType()) {
        const auto* unit = dynamic_cast<const TKpInterpreterSrcUnit*>(VariantToObject(args.CallObject()));
        if (!unit) return false;
        desc = OwnAdapter().FindScriptFunction(unit->EntryName, identifier);
        if (desc && !SameIdentifier(desc->DescUnit, unit->EntryName)) return false;
    } else if (args.CallObjectType() == varEmpty) {
        desc = OwnAdapter().FindScriptFunction(CurrentUnitName, identifier);
    }
    if (!desc) return false;
    // Arguments are checked against the signature before ArgsScope makes them the current frame
    // for the call.
    TKpInterpreterAdapter::CheckArguments(args, desc->Signature);
    ArgsScope scope(*this, args);
    CallByDescriptor(*desc);
    value = LastValue;
    return true;
}

void TKpInterpreterUnit::CallByDescriptor(const TKpInterpreterFunDesc& desc) {
    // The caller's reading position is saved here and restored after the call.
    SaveState();
    AssignTargetAllowed = true;
    const AnsiString unit = CurrentUnitName;
    const bool switched = !SameIdentifier(desc.DescUnit, unit);
    // The caller's unit is read in again before RestoreState, so the restored position applies to
    // the caller's own text.
    auto restore = [&] {
        if (switched) ReadInUnit(unit);
        RestoreState();
    };
    try {
        if (switched) ReadInUnit(desc.DescUnit);
        SetPosition(desc.BodyStart);
        NextToken();
        // Errors are noted against the callee's unit, which is current while its body runs.
        NotingErrors(*this, [&] { RunRoutine(&desc); });
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// A call into another unit costs what its body costs: the unit's reading
// (its text, tokens and compiled statements) is taken up where it was set
// aside, and the one of the unit left is set aside in its place.
void TKpInterpreterUnit::ReadInUnit(const AnsiString& unit) {
    // The unit's earlier reading is reused if it was set aside. Otherwise a fresh reading is built
    // from the adapter's copy of the text, with one all-false flag per position plus one.
    SourceReading reading;
    const auto aside = std::find_if(setAside_.begin(), setAside_.end(),
                                    [&](const auto& entry) { return SameIdentifier(entry.first, unit); });
    if (aside != setAside_.end()) {
        reading = std::move(aside->second);
        setAside_.erase(aside);
    } else {
        reading.Source = OwnAdapter().UnitSource(unit);
        reading.AppendsNever.assign(reading.Source.size() + 1, false);
    }
    // After the swap, `reading` holds the reading being left, and it is stored under the old
    // CurrentUnitName, which is why the name is changed last. For example, a call from A into B
    // sets A's reading aside under "A", and the return swaps it back.
    SwapSourceReading(reading);
    setAside_.emplace_back(CurrentUnitName, std::move(reading));
    CurrentUnitName = unit;
}

Variant TKpInterpreterUnit::CallFunction(const AnsiString& functionName, TKpInterpreterArgs* args,
                                        const std::vector<Variant>& params) {
    Variant result;
    // Calls with no instance and no unit name.
    CallFunctionIn(nullptr, AnsiString(), functionName, args, params, result);
    return result;
}

void TKpInterpreterUnit::CallFunctionIn(TObject* instance, const AnsiString& unitName,
                                        const AnsiString& functionName, TKpInterpreterArgs* args,
                                        const std::vector<Variant>& params, Variant& result) {
    const TKpObjectsInUse running(ObjectToVariant(Host));
    // The unit is compiled on the first call if it has not been compiled yet.
    if (!Compiled) Compile();
    // CurrentInstance is set to the instance for the call and restored when this method exits,
    // even by an exception.
    ValueRestorer<TObject*> instanceScope(CurrentInstance, instance);
    const TKpInterpreterFunDesc* desc = OwnAdapter().FindScriptFunction(unitName, functionName);
    if (!desc) RaiseScriptError1(104, -1, functionName);
    TKpInterpreterArgs* frame = args;
    // With no frame given, params are copied into the current frame in order; more than
    // MaxScriptArgs of them raises error 181.
    if (!frame) {
        frame = &CurrentArgs();
        frame->Reset();
        for (const Variant& param : params) {
            if (frame->ArgCount == MaxScriptArgs) RaiseScriptError(181, -1);
            frame->ArgValues[std::size_t(frame->ArgCount++)] = param;
        }
    }
    ArgsScope scope(*this, *frame);
    // Flags and the error state left by an earlier run are cleared so that they cannot affect this
    // call.
    BreakFlag = ContinueFlag = false;
    LastError().Reset();
    CallByDescriptor(*desc);
    result = LastValue;
}
