// Library calls through function types of up to 33 integer-sized slots.
#include "script/qm_kpinterpreter_library.h"

#include <cstdint>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/foreign_call.h"
#include "platform/rtl/kernel.h"
#include "platform/win/screens.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

using Slot = std::intptr_t;
using Caller = Slot (*)(FARPROC entry, const Slot* args);

// Each index in `I` expands to one Slot parameter through the comma in `decltype(I, Slot{})`, so
// the function type takes exactly as many slots as the sequence has indexes, and the entry is
// called with args[0] onwards.
template <std::size_t... I>
Slot CallWithSlots(FARPROC entry, const Slot* args, std::index_sequence<I...>) {
    using Function = Slot (*)(decltype(I, Slot{})...);
    return reinterpret_cast<Function>(entry)(args[I]...);
}

// Fixes the slot count at compile time while keeping the common Caller signature, so callers of
// every count fit one array.
template <std::size_t N>
Slot CallN(FARPROC entry, const Slot* args) {
    return CallWithSlots(entry, args, std::make_index_sequence<N>());
}

// Element N of the array is CallN<N>. For example, callers[2] calls entry(args[0], args[1]), so
// indexing by the argument count picks the matching call.
template <std::size_t... N>
constexpr std::array<Caller, sizeof...(N)> MakeCallers(std::index_sequence<N...>) {
    return {&CallN<N>...};
}

// One caller per argument count, 0..33.
constexpr auto callers = MakeCallers(std::make_index_sequence<MaxScriptArgs + 1>());

bool IsSlotType(Word type) { return type == varSmallint || type == varInteger || type == varBoolean; }

// A Smallint keeps only the low 16 bits: 0x1FFFF becomes short 0xFFFF, that is -1. A Boolean tests
// only the low byte, so 0x100 reads false and 0xFF reads true.
Variant SlotValue(Word type, Slot value) {
    switch (type) {
        case varSmallint: return Variant(static_cast<short>(value & 0xFFFF));
        case varInteger: return Variant(static_cast<Integer>(value));
        default: return Variant((value & 0xFF) != 0);
    }
}

// The entry and its argument slots, for the call under the fault guard.
struct SlotCall {
    Caller caller;
    FARPROC entry;
    const Slot* args;
};

// The context-pointer form that CallForeignCode runs under its guard; it unpacks the SlotCall
// built just before the call.
Slot CallSlots(void* context) {
    const auto* call = static_cast<const SlotCall*>(context);
    return call->caller(call->entry, call->args);
}

// Frees a library loaded for one call on every path, keeping the last
// error the call left.
class LibraryScope {
public:
    explicit LibraryScope(HMODULE module) : module_(module) {}
    ~LibraryScope() {
        if (!module_) return;
        // FreeLibrary may set the last error itself, so the call's value is saved and restored
        // around it.
        const Cardinal lastError = GetLastError();
        FreeLibrary(module_);
        SetLastError(lastError);
    }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;

private:
    HMODULE module_;
};

}  // namespace

void CallLibraryFunction(const TKpInterpreterExtFun& function, TKpInterpreterArgs& frame, Variant& result) {
    // The name shown in errors falls back to the declared name when no entry point is given.
    const AnsiString entryName = function.EntryPoint.empty() ? function.Desc.DescName : function.EntryPoint;
    HMODULE module = function.Module;
    // This stays 0 when the function already names a module, so the scope frees only a library
    // this call loaded.
    HMODULE loaded = 0;
    if (!module) {
        loaded = module = LoadLibrary(function.LibraryName.c_str());
        if (!module) RaiseScriptError1(184, -1, function.LibraryName);
    }
    LibraryScope scope(loaded);
    // The platform looks functions up by name only.
    FARPROC entry = function.EntryPoint.empty() ? nullptr : GetProcAddress(module, function.EntryPoint.c_str());
    if (!entry) RaiseScriptError1(187, -1, entryName);

    const int count = frame.ArgCount;
    // This check runs before any index of the MaxScriptArgs-sized arrays, so a count above the
    // limit never writes past them.
    if (count > MaxScriptArgs) RaiseScriptError(181, -1);
    std::array<Slot, MaxScriptArgs> slots{};
    // The copies stay in this array until the function returns, so the c_str pointers in `slots`
    // stay valid during the call.
    std::array<AnsiString, MaxScriptArgs> strings;
    // Var arguments live in 32-bit cells that the callee writes through a pointer; they are read
    // back after the call.
    std::array<std::int32_t, MaxScriptArgs> varSlots{};
    for (int i = 0; i < count; ++i) {
        const Word declared = function.Desc.Signature.DeclaredTypes[std::size_t(i)];
        const Variant& value = frame.ArgValues[std::size_t(i)];
        if (IsSlotType(declared)) {
            slots[std::size_t(i)] = value.AsInteger();
        } else if (declared == varString) {
            strings[std::size_t(i)] = VarToStr(value);
            slots[std::size_t(i)] = reinterpret_cast<Slot>(strings[std::size_t(i)].c_str());
        } else if ((declared & varParamFlag) && IsSlotType(Word(declared & ~varParamFlag))) {
            varSlots[std::size_t(i)] = value.AsInteger();
            slots[std::size_t(i)] = reinterpret_cast<Slot>(&varSlots[std::size_t(i)]);
        } else {
            RaiseScriptError1(185, -1, entryName);
        }
    }

    // Set before the call, so a failing call leaves the result Null.
    result = Null();
    Slot returned = 0;
    try {
        SlotCall call{callers[std::size_t(count)], entry, slots.data()};
        returned = CallForeignCode(CallSlots, &call);
    } catch (const EKpInterpreterError&) {
        throw;
    } catch (const EExternal&) {
        // A fault in the library: the script sees the platform's class.
        throw;
    } catch (const Exception& e) {
        throw Exception(e.Message());
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
    // This runs only after a call that returned normally.
    for (int i = 0; i < count; ++i) {
        const Word declared = function.Desc.Signature.DeclaredTypes[std::size_t(i)];
        if (declared & varParamFlag)
            frame.ArgValues[std::size_t(i)] = SlotValue(Word(declared & ~varParamFlag), varSlots[std::size_t(i)]);
    }
    const Word resultType = function.Desc.Signature.ResultType;
    // A result type of 0 declares a procedure, and the result stays Null.
    if (resultType == 0) return;
    // By this point the var arguments have already been written back into the frame.
    if (!IsSlotType(resultType)) RaiseScriptError1(186, -1, entryName);
    result = SlotValue(resultType, returned);
}
