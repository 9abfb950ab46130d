// Which media types the adapter filter accepts, what it keeps of the format
// it is given, and the identifiers and interfaces it answers with.
#include <vector>

#include <gtest/gtest.h>

#include "tests/adapter/filter/filter_test_support.h"
#include "tests/support/dshow/test_process.h"

namespace {

using dshowbase::ComPtr;
using filtertest::FilterUnderTest;
using filtertest::TypeOf;
using filtertest::WaveBlock;

// Each case builds its own filter because the stereo-only option is fixed at construction. The
// table shows which inputs are accepted: 16-bit PCM and 32-bit float, plain or extensible, with
// one or two channels, at any rate including 7. An extensible block is judged by its sub-format
// tag and bit depth, so 64-bit float and 24-bit PCM are refused in either form.
TEST(AdapterFilterTypes, AcceptsSixteenBitPcmAndThirtyTwoBitFloatWithOneOrTwoChannelsOnly) {
    // The case owns its block because the media type from TypeOf points into it and must not
    // outlive it.
    struct Case {
        const char* name;
        std::vector<BYTE> block;
        GUID major;
        int stereoOnly;
        HRESULT result;
    };
    std::vector<Case> cases = {
        {"pcm16 mono", WaveBlock(WAVE_FORMAT_PCM, 1, 16), MEDIATYPE_Audio, 0, S_OK},
        {"pcm16 stereo", WaveBlock(WAVE_FORMAT_PCM, 2, 16), MEDIATYPE_Audio, 0, S_OK},
        {"float stereo", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 2, 32), MEDIATYPE_Audio, 0, S_OK},
        {"odd rate", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 1, 32, 7), MEDIATYPE_Audio, 0, S_OK},
        {"extensible float", WaveBlock(0, 2, 32, 44100, WAVE_FORMAT_IEEE_FLOAT), MEDIATYPE_Audio, 0, S_OK},
        {"extensible pcm16", WaveBlock(0, 1, 16, 44100, WAVE_FORMAT_PCM), MEDIATYPE_Audio, 0, S_OK},
        {"float of 64 bits", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 1, 64), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"float of 16 bits", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 2, 16), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"extensible float64", WaveBlock(0, 2, 64, 44100, WAVE_FORMAT_IEEE_FLOAT), MEDIATYPE_Audio, 0,
         VFW_E_TYPE_NOT_ACCEPTED},
        {"pcm8", WaveBlock(WAVE_FORMAT_PCM, 2, 8), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"pcm24", WaveBlock(WAVE_FORMAT_PCM, 2, 24), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"extensible pcm24", WaveBlock(0, 2, 24, 44100, WAVE_FORMAT_PCM), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"adpcm", WaveBlock(2, 2, 4), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"three channels", WaveBlock(WAVE_FORMAT_PCM, 3, 16), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"no channels", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 0, 32), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"video", WaveBlock(WAVE_FORMAT_PCM, 2, 16), MEDIATYPE_Video, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"no format block", {}, MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"block too short", std::vector<BYTE>(12), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
        {"stereo only, mono", WaveBlock(WAVE_FORMAT_PCM, 1, 16), MEDIATYPE_Audio, 1, VFW_E_TYPE_NOT_ACCEPTED},
        {"stereo only, stereo", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 2, 32), MEDIATYPE_Audio, 1, S_OK},
    };
    // The case is taken by non-const reference because TypeOf needs a mutable block.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path means no plug-in is loaded, so acceptance depends only on the media type
        // and the stereo-only option.
        FilterUnderTest filter("", c.stereoOnly);
        AM_MEDIA_TYPE type = TypeOf(c.block, c.major);
        // For the empty block, pbFormat is forced to null so the case is a type with no format
        // block at all.
        if (c.block.empty()) type.pbFormat = nullptr;
        // CheckInputType is called on the AdapterFilter directly, not through a pin connection.
        EXPECT_EQ(c.result, filter->CheckInputType(&type));
    }
}

// The block is built with IEEE float as its sub-format tag. After SetMediaType, Format() reports
// WAVE_FORMAT_IEEE_FLOAT itself, so code reading the kept format sees the tag the extensible block
// stands for.
TEST(AdapterFilterTypes, KeepsTheFormatWithTheTagAnExtensibleFormatStandsFor) {
    FilterUnderTest filter("");
    std::vector<BYTE> block = WaveBlock(0, 2, 32, 48000, WAVE_FORMAT_IEEE_FLOAT);
    AM_MEDIA_TYPE type = TypeOf(block);
    // SetMediaType on the input direction is what fixes the stream format, as a connection would.
    EXPECT_EQ(S_OK, filter->SetMediaType(PINDIR_INPUT, &type));
    EXPECT_EQ(WAVE_FORMAT_IEEE_FLOAT, filter->Format().wFormatTag);
    // Channel count and rate are carried over unchanged from the extensible block: 2 channels at
    // 48000.
    EXPECT_EQ(2, filter->Format().nChannels);
    EXPECT_EQ(48000u, filter->Format().nSamplesPerSec);
}

// Both routes to GetClassID, through IBaseFilter and through IPersistStream, must report the same
// built-in class ID.
TEST(AdapterFilterTypes, NamesItsClassAndItsPropertyPage) {
    FilterUnderTest filter("");
    CLSID id{};
    EXPECT_EQ(S_OK, filter.Base()->GetClassID(&id));
    EXPECT_EQ(ambrel::kBuiltInFilterClassId, id);
    id = {};
    EXPECT_EQ(S_OK, filter.Query<IPersistStream>(IID_IPersistStream)->GetClassID(&id));
    EXPECT_EQ(ambrel::kBuiltInFilterClassId, id);
    ComPtr<ISpecifyPropertyPages> pages = filter.Query<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages);
    ASSERT_TRUE(pages);
    CAUUID list{};
    ASSERT_EQ(S_OK, pages->GetPages(&list));
    ASSERT_EQ(1u, list.cElems);
    EXPECT_EQ(ambrel::kBuiltInPageClassId, list.pElems[0]);
    // The caller owns the CAUUID array returned by GetPages and must free it with CoTaskMemFree.
    CoTaskMemFree(list.pElems);

    // The identifiers that FindPin takes ("In", "Out") differ from the names that QueryPinInfo
    // reports ("Input", "Output").
    struct {
        const wchar_t* id;
        const wchar_t* name;
        PIN_DIRECTION direction;
    } const pins[] = {{L"In", L"Input", PINDIR_INPUT}, {L"Out", L"Output", PINDIR_OUTPUT}};
    for (const auto& expected : pins) {
        ComPtr<IPin> pin;
        ASSERT_EQ(S_OK, filter.Base()->FindPin(expected.id, pin.Put()));
        PIN_INFO info{};
        ASSERT_EQ(S_OK, pin->QueryPinInfo(&info));
        EXPECT_STREQ(expected.name, info.achName);
        EXPECT_EQ(expected.direction, info.dir);
        // QueryPinInfo hands back a counted reference to the owning filter, which the caller must
        // release.
        info.pFilter->Release();
    }
}

// Every listed interface, queried back for IUnknown, must give the same pointer as the filter's
// own IUnknown. This is COM's identity rule, so every interface resolves to one object.
TEST(AdapterFilterTypes, AnswersEveryInterfaceOfTheFilterOnOneIdentity) {
    FilterUnderTest filter("");
    const IID* interfaces[] = {&ambrel::IID_IFilterPageLink,
                               &IID_ISpecifyPropertyPages,
                               &IID_IPersistStream,
                               &IID_IMediaParams,
                               &IID_IMediaParamInfo,
                               &ambrel::IID_IMediaParamsSetUICallback,
                               &ambrel::IID_IMediaParamsCapture,
                               &IID_IBaseFilter,
                               &IID_IMediaFilter,
                               &IID_IPersist,
                               &IID_IAMovieSetup};
    ComPtr<IUnknown> identity = filter.Query<IUnknown>(IID_IUnknown);
    for (const IID* iid : interfaces) {
        ComPtr<IUnknown> itf = filter.Query<IUnknown>(*iid);
        // Data1 is printed so a failure shows which interface was missing.
        ASSERT_TRUE(itf) << iid->Data1;
        ComPtr<IUnknown> back;
        ASSERT_EQ(S_OK, itf->QueryInterface(IID_IUnknown, back.PutVoid()));
        EXPECT_EQ(identity.Get(), back.Get());
    }
    // A null out pointer gets E_POINTER rather than a write through null.
    EXPECT_EQ(E_POINTER, filter->NonDelegatingQueryInterface(IID_IMediaParams, nullptr));
    // The filter names a page class but does not answer IPropertyPage itself.
    ComPtr<IUnknown> none = filter.Query<IUnknown>(IID_IPropertyPage);
    EXPECT_FALSE(none);

    // The capture interface accepts arbitrary arguments, including -1 and out-of-range indices,
    // and reports S_OK.
    auto capture = filter.Query<ambrel::IMediaParamsCapture>(ambrel::IID_IMediaParamsCapture);
    EXPECT_EQ(S_OK, capture->ParamCapture(3, 123, 0));
    EXPECT_EQ(S_OK, capture->ParamRelease(99, -1, 7));
}

TEST(AdapterFilterTypes, ThePageLinkRecordsThePageAndHandsBackTheFilter) {
    // A minimal page with no window, enough for the link to record.
    struct Page final : ambrel::FilterPage {
        HWND window = nullptr;
        HWND PageWindow() const override { return window; }
    } page;
    FilterUnderTest filter("");
    auto link = filter.Query<ambrel::IFilterPageLink>(ambrel::IID_IFilterPageLink);
    ambrel::AdapterFilter* handedBack = nullptr;
    // AttachPage records the page and returns the filter's own AdapterFilter pointer through the
    // out parameter.
    EXPECT_EQ(S_OK, link->AttachPage(&page, &handedBack));
    EXPECT_EQ(&*filter, handedBack);
    // Detaching with a null page and a null out pointer still succeeds.
    EXPECT_EQ(S_OK, link->AttachPage(nullptr, nullptr));
}

}  // namespace
