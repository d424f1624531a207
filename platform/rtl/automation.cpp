// The factory and running-object tables of late-bound automation.
#include "platform/rtl/automation.h"

#include <map>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/workbookserver.h"

namespace {

// Keys are upper-cased so identifiers match without regard to case. The
// platform's own servers are there from the start.
std::map<AnsiString, TAutomationFactory>& Factories() {
    // Built on first call, as a function-local static, so registrations made from other static
    // initializers still find the table.
    static std::map<AnsiString, TAutomationFactory> factories = {{"EXCEL.APPLICATION", CreateWorkbookApplication}};
    return factories;
}

// The table holds shared ownership, so a registered object stays alive until it is revoked or
// replaced.
std::map<AnsiString, IAutomationObjectPtr>& RunningObjects() {
    static std::map<AnsiString, IAutomationObjectPtr> objects;
    return objects;
}

}  // namespace

// A success code returns at once. Otherwise a known code raises its fixed message, and any other
// code raises its hex form; for example 0x80004005 gives "OLE error 80004005". The cast to
// Cardinal keeps negative codes printing as unsigned.
void OleCheck(HRESULT result) {
    if (SUCCEEDED(result)) return;
    static const std::map<HRESULT, const char*> messages = {
        {E_INVALIDARG, "The parameter is incorrect."},
        {STG_E_PATHNOTFOUND, "The path could not be found."},
        {STG_E_ACCESSDENIED, "Access Denied."},
        {STG_E_WRITEFAULT, "A disk error occurred during a write operation."},
        {STG_E_FILEALREADYEXISTS, "The file already exists."},
        {STG_E_MEDIUMFULL, "There is insufficient disk space to complete operation."},
        {STG_E_INVALIDNAME, "The name is not valid."},
        {STG_E_INVALIDFLAG, "Invalid flag error."},
    };
    const auto known = messages.find(result);
    throw EOleSysError(known != messages.end() ? AnsiString(known->second)
                                               : Format("OLE error %.8X", {static_cast<Cardinal>(result)}),
                       result);
}

// Registering an identifier that is already present replaces its factory, including the built-in
// one.
void RegisterOleClass(const AnsiString& progId, TAutomationFactory factory) {
    Factories()[UpperCase(progId)] = std::move(factory);
}

void UnregisterOleClass(const AnsiString& progId) { Factories().erase(UpperCase(progId)); }

// A second registration under the same identifier replaces the first object and drops the table's
// reference to it.
void RegisterActiveObject(const AnsiString& progId, IAutomationObjectPtr object) {
    RunningObjects()[UpperCase(progId)] = std::move(object);
}

void RevokeActiveObject(const AnsiString& progId) { RunningObjects().erase(UpperCase(progId)); }

IAutomationObjectPtr CreateOleObject(const AnsiString& progId) {
    const auto it = Factories().find(UpperCase(progId));
    // Raised without a result code, so ErrorCode() answers 0.
    if (it == Factories().end()) throw EOleSysError("Invalid class string");
    return it->second();
}

IAutomationObjectPtr GetActiveOleObject(const AnsiString& progId) {
    const auto it = RunningObjects().find(UpperCase(progId));
    if (it == RunningObjects().end()) throw EOleSysError("Operation unavailable");
    return it->second;
}

IAutomationObjectPtr GetOleObject(const AnsiString& progId) {
    // The catch below takes the EOleSysError that GetActiveOleObject raises. Errors thrown by the
    // factory itself still reach the caller.
    try {
        return GetActiveOleObject(progId);
    } catch (const EOleError&) {
        return CreateOleObject(progId);
    }
}

Variant DispatchToVariant(IAutomationObjectPtr object) { return Variant(std::move(object), varDispatch); }

IAutomationObjectPtr VarToDispatch(const Variant& value) {
    if (value.VarType() != varDispatch) return nullptr;
    // A varDispatch value whose interface is not an IAutomationObject also yields nullptr, through
    // the failed cast.
    return std::dynamic_pointer_cast<IAutomationObject>(value.AsInterface());
}


Variant OleInvoke(const Variant& object, const AnsiString& member, Word flags, const std::vector<Variant>& args,
                  const std::vector<std::pair<AnsiString, Variant>>& namedArgs) {
    const IAutomationObjectPtr target = VarToDispatch(object);
    if (!target) throw EOleError("Variant does not reference an automation object");
    // Filled in by GetIDsOfNames; its starting value is never passed to Invoke.
    TDispID id = 0;
    if (!target->GetIDsOfNames(member, id)) throw EOleError("Method '" + member + "' not supported by OLE object");
    TDispParams params;
    params.Args = args;
    // Named values go after the positional ones in the given order. ArgNames then lines up with
    // the trailing entries of Args.
    for (const auto& [name, value] : namedArgs) {
        params.Args.push_back(value);
        params.ArgNames.push_back(name);
    }
    // Filled only after the named values are appended, so every argument gets its type code.
    for (const Variant& arg : params.Args) params.ArgTypes.push_back(arg.VarType());
    // Returned Empty if Invoke writes no result.
    Variant result;
    target->Invoke(id, flags, params, &result);
    return result;
}
