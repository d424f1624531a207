// A shared object that the script tests call through external declarations.
extern "C" {

int ScriptExtScale(int value, int factor) { return value * factor; }

void ScriptExtBump(int* counter) { *counter += 1; }

// Reads through the pointer it is given, as a library given a bad one does.
int ScriptExtRead(int address) {
    volatile int* volatile pointer = reinterpret_cast<int*>(static_cast<long>(address));
    return *pointer;
}

}
