// One print run's jobs printed to one file make one document there.
#pragma once

// While a run is open, a print job that goes to a file (its output file,
// or the one the PDF printer's user chose) is held open when it ends, and
// a later job of the run to the same file goes on in that document after
// its pages: a run split into jobs for a real printer (another paper, a
// page that asks for its own job) loses no page in a file, and the PDF
// printer asks for its file once. Runs may nest; the outermost one writes.
class PrintToFileRun {
public:
    PrintToFileRun();
    // A run not finished (an error, a stop) drops the documents it held:
    // no file of part of the pages, and the files they were to replace as
    // they were.
    ~PrintToFileRun();
    PrintToFileRun(const PrintToFileRun&) = delete;
    PrintToFileRun& operator=(const PrintToFileRun&) = delete;

    // Writes the documents the run held. False, the last error set as
    // EndDoc sets it, when one of them could not be written.
    bool Finish();

private:
    bool open_ = true;
};
