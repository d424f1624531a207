// A shared object that the script tests call through external declarations.
extern "C" {

int ScriptExtScale(int value, int factor) { return value * factor; }

void ScriptExtBump(int* counter) { *counter += 1; }

}
