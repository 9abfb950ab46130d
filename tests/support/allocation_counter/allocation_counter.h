// A counting operator new for the program that links this library: tests of
// the audio path read the count around the calls that must not allocate.
// Linking it replaces operator new and delete for the whole program (and
// for the plug-in modules it loads, which resolve them to the program's).
#pragma once

// Allocations through operator new since the program started.
long allocationCount();
