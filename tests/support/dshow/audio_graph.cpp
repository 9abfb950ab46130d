/*
 * Builds a five-filter DirectShow chain around a filter under test and connects each filter's
 * output pin directly to the next one's input pin. A reference-counted Grabber receives each
 * sample on the streaming thread and appends its bytes and size under a mutex. TakeCaptured and
 * SampleSizes read that data from the test thread. Build has to come first; the run, pause, stop
 * and seek methods query graph_ for the interface they need on each call.
 */
#include "tests/support/dshow/audio_graph.h"

#include <atomic>
#include <cstring>
#include <qedit.h>

extern "C" const CLSID CLSID_SampleGrabber;
extern "C" const CLSID CLSID_NullRenderer;

namespace dshowtest {
namespace {

// {D51BD5A1-7548-11CF-A520-0080C77EF58A}
constexpr CLSID kWaveParser = {0xd51bd5a1, 0x7548, 0x11cf, {0xa5, 0x20, 0x00, 0x80, 0xc7, 0x7e, 0xf5, 0x8a}};

// Creates an in-process COM object and asks for its IBaseFilter interface.
HRESULT Create(const CLSID& classId, IBaseFilter** filter) {
    return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

}  // namespace

// Collects the bytes of each sample on the streaming thread.
class AudioGraph::Grabber final : public ISampleGrabberCB {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_ISampleGrabberCB) {
            *object = static_cast<ISampleGrabberCB*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // The count starts at 1, the reference AudioGraph holds and drops in its destructor; the
    // object deletes itself when the last reference goes.
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample* sample) override {
        BYTE* data = nullptr;
        // A sample without a buffer is skipped, and S_OK keeps the stream going.
        if (FAILED(sample->GetPointer(&data))) return S_OK;
        // The lock is needed because the test thread may call Take or Sizes while samples arrive.
        std::lock_guard<std::mutex> hold(lock_);
        captured_.insert(captured_.end(), data, data + sample->GetActualDataLength());
        sizes_.push_back(sample->GetActualDataLength());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, LONG) override { return S_OK; }

    // Sizes are cleared under the same lock as the bytes are taken, so the two stay in step.
    std::vector<BYTE> Take() {
        std::lock_guard<std::mutex> hold(lock_);
        sizes_.clear();
        return std::move(captured_);
    }
    std::vector<long> Sizes() {
        std::lock_guard<std::mutex> hold(lock_);
        return sizes_;
    }

private:
    std::atomic<ULONG> refs_{1};
    std::mutex lock_;
    std::vector<BYTE> captured_;
    std::vector<long> sizes_;
};

AudioGraph::AudioGraph() : grabber_(new Grabber) {}

// Stopping first ends streaming before the graph and filters are released; the grabber's own
// reference is dropped last.
AudioGraph::~AudioGraph() {
    if (graph_) {
        ComPtr<IMediaControl> control;
        if (SUCCEEDED(graph_.As(control))) control->Stop();
    }
    graph_.Reset();
    filterUnderTest_.Reset();
    grabber_->Release();
}

// Returns an empty pointer when enumeration fails or no pin has the requested direction.
ComPtr<IPin> FindPin(IBaseFilter* filter, PIN_DIRECTION direction) {
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.Put()))) return {};
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        ComPtr<IPin> held(pin);
        pin->Release();
        PIN_DIRECTION actual;
        if (SUCCEEDED(held->QueryDirection(&actual)) && actual == direction) return held;
    }
    return {};
}

HRESULT AudioGraph::Build(IBaseFilter* filter, const std::wstring& wavPath, Pace pace) {
    // The filter is kept so that FilterOutputType can find its output pin later.
    filterUnderTest_ = filter;
    HRESULT hr =
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph_.PutVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IBaseFilter> source, parser, sampleGrabber, renderer;
    if (FAILED(hr = Create(CLSID_AsyncReader, source.Put()))) return hr;
    if (FAILED(hr = Create(kWaveParser, parser.Put()))) return hr;
    if (FAILED(hr = Create(CLSID_SampleGrabber, sampleGrabber.Put()))) return hr;
    if (FAILED(hr = Create(CLSID_NullRenderer, renderer.Put()))) return hr;
    ComPtr<IFileSourceFilter> file;
    if (FAILED(hr = source.As(file)) || FAILED(hr = file->Load(wavPath.c_str(), nullptr))) return hr;
    ComPtr<ISampleGrabber> grabberControl;
    if (FAILED(hr = sampleGrabber.As(grabberControl))) return hr;
    // Mode 0 makes the grabber call SampleCB with each media sample.
    grabberControl->SetCallback(grabber_, 0);

    // The array order is the chain: each filter's output pin connects to the input pin of the one
    // after it.
    IBaseFilter* chain[] = {source.Get(), parser.Get(), filter, sampleGrabber.Get(), renderer.Get()};
    const wchar_t* names[] = {L"Source", L"Parser", L"Filter under test", L"Grabber", L"Renderer"};
    for (int i = 0; i < 5; ++i) {
        if (FAILED(hr = graph_->AddFilter(chain[i], names[i]))) return hr;
    }
    for (int i = 0; i + 1 < 5; ++i) {
        ComPtr<IPin> out = FindPin(chain[i], PINDIR_OUTPUT);
        ComPtr<IPin> in = FindPin(chain[i + 1], PINDIR_INPUT);
        if (!out || !in) return VFW_E_NOT_FOUND;
        // ConnectDirect with no media type lets the two pins negotiate and inserts no intermediate
        // filters.
        if (FAILED(hr = graph_->ConnectDirect(out.Get(), in.Get(), nullptr))) return hr;
    }
    if (pace == Pace::RealTime) return S_OK;
    ComPtr<IMediaFilter> timing;
    if (FAILED(hr = graph_.As(timing))) return hr;
    // Without a reference clock, samples are delivered as fast as the filters produce them.
    return timing->SetSyncSource(nullptr);
}

HRESULT AudioGraph::RunToCompletion(DWORD timeoutMs) {
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    HRESULT hr;
    if (FAILED(hr = graph_.As(control))) return hr;
    if (FAILED(hr = graph_->QueryInterface(IID_IMediaEvent, events.PutVoid()))) return hr;
    if (FAILED(hr = control->Run())) return hr;
    DWORD start = GetTickCount();
    // Unsigned subtraction still measures elapsed time correctly when GetTickCount wraps around.
    while (GetTickCount() - start < timeoutMs) {
        long code = 0;
        LONG_PTR param1 = 0, param2 = 0;
        // Each wait lasts at most 100 ms, so the timeout is checked about that often; a wait that
        // finds no event just loops.
        if (events->GetEvent(&code, &param1, &param2, 100) != S_OK) continue;
        events->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) return S_OK;
        // For these abort codes, param1 carries the error HRESULT that is returned.
        if (code == EC_ERRORABORT || code == EC_USERABORT) return static_cast<HRESULT>(param1);
    }
    return E_ABORT;
}

HRESULT AudioGraph::Run() {
    ComPtr<IMediaControl> control;
    HRESULT hr = graph_.As(control);
    return FAILED(hr) ? hr : control->Run();
}

HRESULT AudioGraph::Pause() {
    ComPtr<IMediaControl> control;
    HRESULT hr = graph_.As(control);
    if (FAILED(hr)) return hr;
    hr = control->Pause();
    OAFilterState state;
    // Pause can return S_FALSE while the transition is still under way; GetState then waits up to
    // 5000 ms, and its result is returned.
    return hr == S_FALSE ? control->GetState(5000, &state) : hr;
}

HRESULT AudioGraph::Stop() {
    ComPtr<IMediaControl> control;
    HRESULT hr = graph_.As(control);
    return FAILED(hr) ? hr : control->Stop();
}

HRESULT AudioGraph::SeekTo(REFERENCE_TIME position) {
    ComPtr<IMediaSeeking> seeking;
    HRESULT hr = graph_.As(seeking);
    if (FAILED(hr)) return hr;
    // Only the start position moves, and the stop position is left alone; REFERENCE_TIME is in 100
    // ns units, so one second is 10,000,000.
    return seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

HRESULT AudioGraph::Duration(REFERENCE_TIME& duration) {
    ComPtr<IMediaSeeking> seeking;
    HRESULT hr = graph_.As(seeking);
    return FAILED(hr) ? hr : seeking->GetDuration(&duration);
}

std::vector<BYTE> AudioGraph::TakeCaptured() { return grabber_->Take(); }

std::vector<long> AudioGraph::SampleSizes() { return grabber_->Sizes(); }

HRESULT AudioGraph::FilterOutputType(AM_MEDIA_TYPE& type) {
    ComPtr<IPin> out = FindPin(filterUnderTest_.Get(), PINDIR_OUTPUT);
    // ConnectionMediaType fills `type`, format block included, which the caller then owns.
    return out ? out->ConnectionMediaType(&type) : VFW_E_NOT_FOUND;
}

}  // namespace dshowtest
