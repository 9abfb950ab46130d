// The extra C interface of the project's test plug-ins: tests configure the
// next instance, read the log of every call the plug-in received and make the
// plug-in call its host.
#pragma once

#include "vst2/vst2.h"

namespace test_plugins {

struct Config {
    vst2::Int32 numPrograms = 4;
    vst2::Int32 numParams = 3;
    vst2::Int32 numInputs = 2;
    vst2::Int32 numOutputs = 2;
    vst2::Int32 uniqueId = vst2::fourCharCode("TsPl");
    bool answerIdentify = false;  // effIdentify answers "NvEf"
    bool automateOnSet = false;   // setParameter reports the change through audioMasterAutomate
    float gain = 1.0f;            // output = input * gain
    vst2::Int32 faultOpcode = -1; // the dispatcher faults (writes to an unmapped address) on this opcode
};

enum class CallKind : vst2::Int32 { dispatch, processReplacing, process, setParameter };

struct Call {
    CallKind kind;
    vst2::Int32 opcode;  // dispatch: the opcode; setParameter: the index
    vst2::Int32 index;
    vst2::IntPtr value;  // process calls: the frame count
    float opt;           // setParameter: the value
};

using ConfigureProc = void (*)(const Config* config);
using CallCountProc = vst2::Int32 (*)();
using CallsProc = const Call* (*)();
using ClearCallsProc = void (*)();
using HoldProcessingProc = void (*)(bool hold);
using ProcessingProc = bool (*)();
using CallHostProc = vst2::IntPtr (*)(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

}  // namespace test_plugins
