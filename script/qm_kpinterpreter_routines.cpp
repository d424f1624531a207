// Routine frames and declarations: parameters, Result, var and const
// sections and type declarations.
#include <algorithm>

#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreter_values.h"

#include "platform/rtl/sysutils.h"

bool TKpInterpreterFunction::GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) {
    if (std::exchange(lookupMissed_, false)) return false;
    if (Frame* frame = CurFrame()) {
        try {
            if (nameSite_ && args.CallObjectType() == varEmpty) {
                if (const TKpInterpreterVar* var = nameSite_->Local.Resolve(frame->Vars)) {
                    CopyScriptVariant(value, var->Value);
                    return true;
                }
            } else if (frame->Vars.ReadVar(identifier, value, args)) {
                return true;
            }
        } catch (std::exception& e) {
            NoteError(e, AnsiString());
            throw;
        }
    }
    return TKpInterpreterExpression::GetValue(identifier, value, args);
}


bool TKpInterpreterFunction::SetValue(const AnsiString& identifier, const Variant& value, TKpInterpreterArgs& args) {
    if (Frame* frame = CurFrame()) {
        try {
            if (frame->Vars.WriteVar(identifier, value, args)) return true;
        } catch (std::exception& e) {
            NoteError(e, AnsiString());
            throw;
        }
    }
    return TKpInterpreterExpression::SetValue(identifier, value, args);
}

void TKpInterpreterFunction::EnterRoutine(const TKpInterpreterFunDesc* desc) {
    auto frame = std::make_unique<Frame>();
    frame->Desc = desc;
    LastValue = Null();
    if (desc) {
        TKpInterpreterArgs& args = CurrentArgs();
        args.HasVarArgs = false;
        args.ArgTypes = desc->Signature.DeclaredTypes;
        // Every var argument finds its place before a parameter takes a
        // value from one: a place given twice (`P(s, s)`) is found both
        // times, and its second argument, the same value, goes at once.
        std::array<VarBinding, MaxScriptArgs> bindings;
        std::array<Variant*, MaxScriptArgs> helds{};
        std::array<bool, MaxScriptArgs> again{};
        for (std::size_t i = 0; i < std::size_t(args.ArgCount); ++i) {
            if (!(args.ArgTypes[i] & varParamFlag)) continue;
            const TKpVarArgPlace& place = args.VarArgPlaces[i];
            const AnsiString& name = args.VarArgNames[i];
            VarBinding& binding = bindings[i];
            if (!place.Plain()) helds[i] = BoundPlace(args.ArgValues[i], name, place, binding);
            else if ((binding.Caller = BoundVariable(args.ArgValues[i], name))) helds[i] = &binding.Caller->Value;
            // Two variables named as one place (the var parameters of a
            // routine given one variable twice, passed on) are one place.
            const auto samePlace = [&](std::size_t j) {
                return helds[j] == helds[i] || (place.Plain() && args.VarArgPlaces[j].Plain() && bindings[j].Caller &&
                                                binding.Caller->NamesPlaceOf(*bindings[j].Caller));
            };
            again[i] = false;
            for (std::size_t j = 0; helds[i] && j < i && !again[i]; ++j) again[i] = helds[j] && samePlace(j);
            if (again[i]) VarClear(args.ArgValues[i]);
        }
        for (int i = 0; i < args.ArgCount; ++i) {
            const Word type = args.ArgTypes[std::size_t(i)];
            Variant& argument = args.ArgValues[std::size_t(i)];
            Variant value;
            VarBinding& binding = bindings[std::size_t(i)];
            Variant* held = helds[std::size_t(i)];
            if (type & varParamFlag) {
                if (again[std::size_t(i)]) CopyScriptVariant(value, *held);
                else if (held) value = BoundParameterValue(*held, argument);
                else CopyScriptVariant(value, argument);
                args.HasVarArgs = true;
            } else {
                // A value parameter gets a record or static array of its own.
                value = OwnCopyOfScriptValue(argument);
            }
            TKpInterpreterVar& param =
                frame->Vars.Declare(AnsiString(), desc->ParamNames[std::size_t(i)], AnsiString(), type, value);
            if (held) {
                // The parameter names the caller's variable's place while
                // the routine runs.
                if (binding.Plain()) param.NamePlaceOf(*binding.Caller);
                binding.Param = &param;
                // Only a place found anew after each statement (an element,
                // a field) keeps what it held: a copy kept of a variable's
                // array would share it, and SetLength through the parameter
                // would then copy the array every call.
                if (!binding.Plain()) binding.See(*held);
                frame->Bound.push_back(std::move(binding));
            }
        }
        frame->ParamNames = desc->ParamNames;
        if (desc->Signature.ResultType != 0 || desc->ResultDataType) {
            Variant result;
            if (desc->ResultDataType) desc->ResultDataType->NewValue(result);
            else result = ConvertToType(Variant(), desc->Signature.ResultType);
            frame->Vars.Declare(AnsiString(), "Result", AnsiString(), desc->Signature.ResultType, result);
        }
    } else {
        frame->Vars.Declare(AnsiString(), "Result", AnsiString(), varVariant, Null());
    }
    frame->CallerArgs = ReplaceCurrentArgs(&frame->BodyArgs);
    for (const VarBinding& binding : frame->Bound)
        if (!binding.Plain()) ++placeBindings_;
    frames_.push_back(std::move(frame));
}

void TKpInterpreterFunction::LeaveRoutine(bool normal) {
    JoinBoundPlaces();
    SettleLastValue();
    Frame& frame = *frames_.back();
    ReplaceCurrentArgs(frame.CallerArgs);
    TKpInterpreterArgs& args = CurrentArgs();
    const int count = args.ArgCount;
    if (args.HasVarArgs) {
        args.ClearCallObject();
        args.DispatchTarget = Variant();
        for (int i = 0; i < count; ++i) {
            const AnsiString& name = frame.ParamNames[std::size_t(i)];
            if (name.empty() || !(args.ArgTypes[std::size_t(i)] & varParamFlag)) continue;
            if (const TKpInterpreterVar* var = frame.Vars.Lookup(AnsiString(), name))
                args.ArgValues[std::size_t(i)] = var->Value;
        }
    }
    if (normal) {
        if (!frame.Desc || frame.Desc->Signature.ResultType != 0 || frame.Desc->ResultDataType) {
            if (TKpInterpreterVar* result = frame.Vars.Lookup(AnsiString(), "Result")) {
                LastValue = result->Value;
                FreeScriptValue(result->Value);
            }
        }
        PopFrame();
        return;
    }
    WriteBackOnRaise(frame);
    PopFrame();
    // The caller, left by the error, does not write its var arguments back:
    // an element or a field given gets what its parameter held here.
    if (!args.HasVarArgs) return;
    try {
        WriteBackVarArgs(args);
    } catch (const std::exception&) {
        // A place that cannot take the value keeps what it held; the
        // routine's own error goes on.
    }
}

void TKpInterpreterFunction::RunRoutine(const TKpInterpreterFunDesc* desc) {
    NestingScope nesting(*this);
    EnterRoutine(desc);
    ExitFlag = false;
    try {
        auto addLocal = [this](const AnsiString& unit, const AnsiString& name, const TKpDataTypePtr&,
                               const Variant& value, TVarType typeCode, const AnsiString& typeName) {
            CurFrame()->Vars.Declare(unit, name, typeName, typeCode, value);
        };
        while (TokenKind != ttBegin) {
            if (TokenKind == ttVar) ReadVarSection(addLocal);
            else if (TokenKind == ttConst) ReadConstSection(addLocal);
            else RaiseExpected("'begin'");
            NextToken();
        }
        RunBlock();
        if (!ExitFlag && TokenKind != ttSemicolon) RaiseExpected("';'");
    } catch (...) {
        const std::exception_ptr error = NoteCurrentError(desc ? desc->DescUnit : AnsiString());
        LeaveRoutine(false);
        ExitFlag = false;
        std::rethrow_exception(error);
    }
    LeaveRoutine(true);
    ExitFlag = false;
}

void TKpInterpreterFunction::ReadVarSection(const TKpDeclare& add) {
    ReadDeclaredNames([&](const AnsiString& name, const TKpDataTypePtr& dataType, const AnsiString& typeName) {
        Variant value;
        dataType->NewValue(value);
        add(CurrentUnitName, name, dataType, value, dataType->ValueType(), typeName);
    });
}

void TKpInterpreterFunction::ReadDeclaredNames(const TKpDeclareName& each) {
    std::vector<AnsiString> names;
    for (;;) {
        names.clear();
        for (;;) {
            NextToken();
            if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
            names.push_back(TokenText);
            NextToken();
            if (TokenKind != ttComma) break;
        }
        if (TokenKind != ttColon) RaiseExpected("':'");
        NextToken();
        const AnsiString typeName = VarToStr(TokenValue);
        TKpDataTypePtr dataType;
        ReadTypeSpec(dataType);
        for (const AnsiString& name : names) each(name, dataType, typeName);
        NextToken();
        if (TokenKind != ttSemicolon) RaiseExpected("';'");
        NextToken();
        PushBackToken();
        if (TokenKind != ttIdentifier) return;
    }
}

void TKpInterpreterFunction::ReadConstSection(const TKpDeclare& add) {
    for (;;) {
        NextToken();
        if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
        const AnsiString name = TokenText;
        NextToken();
        if (TokenKind != ttEqual) RaiseExpected("=");
        NextToken();
        Variant value;
        EvaluateExpression(value);
        add(CurrentUnitName, name, SimpleDataType(value.VarType()), value, 0, AnsiString());
        if (TokenKind != ttSemicolon) RaiseExpected("';'");
        NextToken();
        PushBackToken();
        if (TokenKind != ttIdentifier) return;
    }
}

void TKpInterpreterFunction::ReadTypeSpec(TKpDataTypePtr& dataType) {
    NestingScope nesting(*this);
    if (TokenKind == ttIdentifier) {
        const TKpInterpreterRecord* record = OwnAdapter().FindRecord(TokenText);
        if (!record && GlobalAdapter()) record = GlobalAdapter()->FindRecord(TokenText);
        if (record) dataType = std::make_shared<TKpInterpreterRecordDataType>(*record);
        else dataType = SimpleDataType(TypeCodeOfName(TokenText));
        return;
    }
    if (TokenKind != ttArray) RaiseExpected("Identifier");
    NextToken();
    std::array<int, MaxArrayDims> low{}, high{};
    int dimensions = 0;
    if (TokenKind == ttOpenBracket) {
        auto readBound = [this] {
            NextToken();
            bool negative = false;
            if (TokenKind == ttMinus) {
                negative = true;
                NextToken();
            }
            const int bound = StrToInt(TokenText);
            return negative ? -bound : bound;
        };
        for (;;) {
            const int from = readBound();
            NextToken();
            if (TokenKind != ttRange) RaiseExpected("'..'");
            const int to = readBound();
            if (to < from) RaiseScriptError(175, Position());
            if (dimensions == MaxArrayDims) RaiseScriptError(174, Position());
            low[std::size_t(dimensions)] = from;
            high[std::size_t(dimensions)] = to;
            ++dimensions;
            NextToken();
            if (TokenKind != ttComma) break;
        }
        if (TokenKind != ttCloseBracket) RaiseExpected("']'");
        NextToken();
        if (TokenKind != ttOf) RaiseExpected("'of'");
    } else if (TokenKind == ttOf) {
        dimensions = 1;
        high[0] = -1;
    } else {
        RaiseExpected("'[' or 'Of'");
    }
    NextToken();
    const TVarType elemType = TypeCodeOfName(TokenText);
    TKpDataTypePtr elemDataType;
    ReadTypeSpec(elemDataType);
    dataType = std::make_shared<TKpInterpreterArrayDataType>(dimensions, low, high, elemType, elemDataType);
    RequireTypeNestingWithinLimit(dataType->NestingDepth());
}

void TKpInterpreterFunction::RequireTypeNestingWithinLimit(int depth) {
    if (depth > MaxNesting) RaiseScriptError(52, Position());
}
