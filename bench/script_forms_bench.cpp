// A counter's week of script forms: 10,000 forms made by a script, shown
// and released to the message loop (and as many freed by Free), each a
// window with a field and a button, which show the same texts (what the
// drawing caches keep of texts is bounded). The message loop runs after
// each, as it does at the counter between one form and the next: the window
// system's own notes of a window shown are handed over there. Nothing of a
// form that went may stay behind: the peak resident memory after 10,000
// forms is at most a small constant above its peak after 1,000, and the
// bookkeeping kept for objects and windows (the window system's look-up of
// windows by handle, the script's notes of the objects it referred to) holds
// no more entries after 10,000 forms than after 1,000: a few bytes an
// object kept past its end are too few for the peak to show over a day, but
// not over a week at the counter.
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "doubling.h"
#include "goals.h"
#include "gui_bench_main.h"
#include "platform/win/testseams.h"
#include "script/bindings/qm_kpinterpreter_classes.h"
#include "script/bindings/qm_kpinterpreter_controls.h"
#include "script/bindings/qm_kpinterpreter_forms.h"
#include "script/bindings/qm_kpinterpreter_graphics.h"
#include "script/bindings/qm_kpinterpreter_stdctrls.h"
#include "script/bindings/qm_kpinterpreter_types.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_system.h"
#include "script/qm_kpinterpreter_sysutils.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// At the 1,000th and the last form: the peak resident bytes, and the
// entries of the look-up of windows and of the script's notes of objects.
double peaks[2];
std::size_t windowEntries[2], objectEntries[2];

void NotePeak(Variant&, TKpInterpreterArgs& frame) {
    const int at = frame.ArgValues[0].AsInteger();
    peaks[at] = PeakResidentBytes();
    windowEntries[at] = WindowLookupEntries();
    objectEntries[at] = ObjectBookkeepingEntries();
}

struct Road {
    const char* what;
    const char* goes;  // the statement the form goes by
};

const Road roads[] = {
    {"script forms made, shown and released", "f.Release; Application.ProcessMessages;"},
    {"script forms made, shown and freed with Free", "f.Free; Application.ProcessMessages;"},
};

std::string ScriptOf(const Road& road, int first, int last) {
    return "program Counter;\r\nvar f: TForm; e: TEdit; b: TButton; i: Integer;\r\n"
           "procedure Clicked(Sender: TObject); begin end;\r\n"
           "begin for i := 1 to " +
           std::to_string(last) +
           " do begin\r\n"
           "f := TForm.CreateNew(nil); f.Caption := '售后接待';\r\n"
           "e := TEdit.Create(f); e.Parent := f; e.Text := '屏幕更换';\r\n"
           "b := TButton.Create(f); b.Parent := f; b.OnClick := Clicked;\r\n"
           "f.Show; " +
           road.goes + "\r\nif i = " + std::to_string(first) + " then NotePeak(0);\r\nend;\r\nNotePeak(1);\r\nend.";
}

// One road in a process of its own, so that the peaks are its own: the
// window system and the interpreter are started in it.
void RunRoad(int argc, char** argv, const Road& road) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartGuiPlatform(argc, argv);
    const ProgramEnd end;
    InitializeInterpreter();
    TKpInterpreterAdapter& global = *GlobalInterpreterAdapter();
    RegisterSystemBindings(global);
    RegisterSysUtilsBindings(global);
    RegisterClassesBindings(global);
    RegisterTypesBindings(global);
    RegisterGraphicsBindings(global);
    RegisterControlsBindings(global);
    RegisterStdCtrlsBindings(global);
    RegisterFormsBindings(global);
    global.DefineFunction("Bench", "NotePeak", NotePeak, 1, {varInteger}, 0);
    // A short run (the check that the benchmark ends cleanly) goes through
    // a few forms only.
    const int first = ShortBenchmarkRun() ? 10 : 1000, last = ShortBenchmarkRun() ? 100 : 10000;
    {
        TKpInterpreterProgram program(nullptr);
        program.SetSource(ScriptOf(road, first, last));
        program.Run();
    }
    const double growth = (peaks[1] - peaks[0]) / 1e6;
    std::printf("%s: peak resident %.1f MB after %d, %.1f MB after %d\n", road.what, peaks[0] / 1e6, first,
                peaks[1] / 1e6, last);
    std::printf("%s: %zu and %zu window look-up entries, %zu and %zu object notes\n", road.what, windowEntries[0],
                windowEntries[1], objectEntries[0], objectEntries[1]);
    if (!ShortBenchmarkRun()) {
        ReportGoal(std::string(road.what) + ": peak resident growth from 1,000 to 10,000 forms, MB", growth,
                   Bound::AtMost, 3.0);
        const auto entriesGrowth = [](const std::size_t (&entries)[2]) {
            return double(entries[1]) - double(entries[0]);
        };
        ReportGoal(std::string(road.what) + ": window look-up entries added from 1,000 to 10,000 forms",
                   entriesGrowth(windowEntries), Bound::AtMost, 0);
        // The addresses where an object ended and none was made since
        // depend on what memory the allocator hands out again, a few either
        // way; notes that grew with the forms would add thousands.
        ReportGoal(std::string(road.what) + ": script object notes added from 1,000 to 10,000 forms",
                   entriesGrowth(objectEntries), Bound::AtMost, 16);
    }
    FinalizeInterpreter();
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateFolders folders;
    int failed = 0;
    for (const Road& road : roads) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            RunRoad(argc, argv, road);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
