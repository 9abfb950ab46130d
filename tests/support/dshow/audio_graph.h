// A real filter graph around a filter under test, built with the system's
// graph manager: File Source -> WAVE Parser -> filter -> Sample Grabber ->
// Null Renderer. It runs without a clock (as fast as it can) unless asked to
// keep the graph's clock, captures every sample the grabber sees, and can
// seek, stop and run again.
#pragma once
#include <windows.h>

#include <dshow.h>
#include <mutex>
#include <string>
#include <vector>

#include "dshowbase/com_ptr.h"

namespace dshowtest {

using dshowbase::ComPtr;

class AudioGraph {
public:
    AudioGraph();
    ~AudioGraph();
    AudioGraph(const AudioGraph&) = delete;
    AudioGraph& operator=(const AudioGraph&) = delete;

    // Builds the chain around `filter` and connects it.
    enum class Pace { AsFastAsPossible, RealTime };
    HRESULT Build(IBaseFilter* filter, const std::wstring& wavPath, Pace pace = Pace::AsFastAsPossible);
    // Starts running without waiting for the end.
    HRESULT Run();
    // Runs and waits (at most `timeoutMs`) for the end of the stream; the
    // result is the completion event's status, or E_ABORT on timeout.
    HRESULT RunToCompletion(DWORD timeoutMs = 20000);
    HRESULT Pause();
    HRESULT Stop();
    HRESULT SeekTo(REFERENCE_TIME position);
    HRESULT Duration(REFERENCE_TIME& duration);

    // Bytes of every sample that reached the grabber since the last call.
    std::vector<BYTE> TakeCaptured();
    // The byte count of each of those samples, in order (taken by TakeCaptured too).
    std::vector<long> SampleSizes();
    // The type the filter's output pin connected with.
    HRESULT FilterOutputType(AM_MEDIA_TYPE& type);

    IGraphBuilder* Graph() const { return graph_.Get(); }

private:
    class Grabber;

    ComPtr<IGraphBuilder> graph_;
    ComPtr<IBaseFilter> filterUnderTest_;
    Grabber* grabber_;
};

// The first pin of `filter` with `direction`.
ComPtr<IPin> FindPin(IBaseFilter* filter, PIN_DIRECTION direction);

}  // namespace dshowtest
