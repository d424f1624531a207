// Running another program from a test and reading what it prints.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// What a command writes to its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[512];
        while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
        pclose(pipe);
    }
    return output;
}

// What a program of the system's Python (the one Debian's python3-xlrd
// serves) prints, its error output included: the source is written to
// `file`, and `arguments` follow it on the command line, quoted by the
// caller.
inline std::string PythonOutput(const std::string& file, const std::string& source, const std::string& arguments) {
    std::ofstream(file) << source;
    return CommandOutput("/usr/bin/python3 '" + file + "' " + arguments + " 2>&1");
}
