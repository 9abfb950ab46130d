// The DirectShow declarations the filter layer uses: interfaces, result
// codes, event codes and the well-known identifiers.
#pragma once
#include <windows.h>

#include <evcode.h>
#include <strmif.h>
#include <uuids.h>
#include <vfwmsgs.h>
