/*
 * Defines the mapper record: an input pin and an output pin for audio of any subtype, and a merit
 * that keeps the filter out of automatic graph building.
 */
#include "adapter/filter/filter_setup.h"

namespace ambrel {
namespace {

const REGPINTYPES kAudioType = {&MEDIATYPE_Audio, &GUID_NULL};

const REGFILTERPINS kPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"Output", 1, &kAudioType},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, L"Input", 1, &kAudioType},
};

}  // namespace

dshowbase::FilterSetup adapterFilterSetup = {nullptr, nullptr, MERIT_DO_NOT_USE, 2, kPins};

}  // namespace ambrel
