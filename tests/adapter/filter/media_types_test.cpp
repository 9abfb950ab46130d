// Which media types the adapter filter accepts, and what it keeps of the
// format it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "adapter_filter.h"
#include "com_ptr.h"
#include "plugin_entry.h"

namespace {

using dshowbase::ComPtr;

// A wave format block; extensible with the given sub-format tag when `subTag` is set.
std::vector<BYTE> WaveBlock(WORD tag, WORD channels, WORD bits, WORD subTag = 0) {
  WAVEFORMATEXTENSIBLE wave{};
  wave.Format.wFormatTag = subTag ? WAVE_FORMAT_EXTENSIBLE : tag;
  wave.Format.nChannels = channels;
  wave.Format.nSamplesPerSec = 44100;
  wave.Format.wBitsPerSample = bits;
  wave.Format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  wave.Format.nAvgBytesPerSec = 44100 * wave.Format.nBlockAlign;
  size_t size = sizeof(WAVEFORMATEX);
  if (subTag) {
    wave.Format.cbSize = 22;
    wave.Samples.wValidBitsPerSample = bits;
    wave.SubFormat = {subTag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    size = sizeof wave;
  }
  std::vector<BYTE> block(size);
  std::memcpy(block.data(), &wave, size);
  return block;
}

AM_MEDIA_TYPE TypeOf(std::vector<BYTE>& block, const GUID& major = MEDIATYPE_Audio) {
  AM_MEDIA_TYPE type{};
  type.majortype = major;
  type.subtype = MEDIASUBTYPE_PCM;
  type.formattype = FORMAT_WaveFormatEx;
  type.cbFormat = static_cast<ULONG>(block.size());
  type.pbFormat = block.data();
  return type;
}

class AdapterFilterTypes : public ::testing::Test {
 protected:
  ambrel::AdapterFilter* MakeFilter(int stereoOnly) {
    entry.stereoOnly = stereoOnly;
    HRESULT result = S_OK;
    auto* filter = new ambrel::AdapterFilter("Pellion Corvane", nullptr, &entry.filterClassId, &entry.pageClassId,
                                             &result, entry.pluginPath, &entry);
    filter->NonDelegatingQueryInterface(IID_IBaseFilter, held.PutVoid());
    return filter;
  }
  ambrel::PluginEntry entry = [] {
    ambrel::PluginEntry e{};
    e.filterClassId = ambrel::kBuiltInFilterClassId;
    e.pageClassId = ambrel::kBuiltInPageClassId;
    return e;
  }();
  ComPtr<IBaseFilter> held;
};

TEST_F(AdapterFilterTypes, AcceptsSixteenBitPcmAndFloatWithOneOrTwoChannelsOnly) {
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
      {"float of 64 bits", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 1, 64), MEDIATYPE_Audio, 0, S_OK},
      {"extensible float", WaveBlock(0, 2, 32, WAVE_FORMAT_IEEE_FLOAT), MEDIATYPE_Audio, 0, S_OK},
      {"extensible pcm16", WaveBlock(0, 1, 16, WAVE_FORMAT_PCM), MEDIATYPE_Audio, 0, S_OK},
      {"pcm8", WaveBlock(WAVE_FORMAT_PCM, 2, 8), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"pcm24", WaveBlock(WAVE_FORMAT_PCM, 2, 24), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"extensible pcm24", WaveBlock(0, 2, 24, WAVE_FORMAT_PCM), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"adpcm", WaveBlock(2, 2, 4), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"three channels", WaveBlock(WAVE_FORMAT_PCM, 3, 16), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"video", WaveBlock(WAVE_FORMAT_PCM, 2, 16), MEDIATYPE_Video, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"no format block", {}, MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"block too short", std::vector<BYTE>(12), MEDIATYPE_Audio, 0, VFW_E_TYPE_NOT_ACCEPTED},
      {"stereo only, mono", WaveBlock(WAVE_FORMAT_PCM, 1, 16), MEDIATYPE_Audio, 1, VFW_E_TYPE_NOT_ACCEPTED},
      {"stereo only, stereo", WaveBlock(WAVE_FORMAT_IEEE_FLOAT, 2, 32), MEDIATYPE_Audio, 1, S_OK},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ambrel::AdapterFilter* filter = MakeFilter(c.stereoOnly);
    AM_MEDIA_TYPE type = TypeOf(c.block, c.major);
    if (c.block.empty()) type.pbFormat = nullptr;
    EXPECT_EQ(c.result, filter->CheckInputType(&type));
  }
}

TEST_F(AdapterFilterTypes, KeepsTheFormatWithTheTagAnExtensibleFormatStandsFor) {
  ambrel::AdapterFilter* filter = MakeFilter(0);
  std::vector<BYTE> block = WaveBlock(0, 2, 32, WAVE_FORMAT_IEEE_FLOAT);
  AM_MEDIA_TYPE type = TypeOf(block);
  EXPECT_EQ(S_OK, filter->SetMediaType(PINDIR_INPUT, &type));
  EXPECT_EQ(WAVE_FORMAT_IEEE_FLOAT, filter->Format().wFormatTag);
  EXPECT_EQ(2, filter->Format().nChannels);
  EXPECT_EQ(44100u, filter->Format().nSamplesPerSec);
}

TEST_F(AdapterFilterTypes, NamesItsClassAndItsPropertyPage) {
  MakeFilter(0);
  CLSID id{};
  EXPECT_EQ(S_OK, held->GetClassID(&id));
  EXPECT_EQ(ambrel::kBuiltInFilterClassId, id);
  ComPtr<ISpecifyPropertyPages> pages;
  ASSERT_EQ(S_OK, held->QueryInterface(IID_ISpecifyPropertyPages, pages.PutVoid()));
  CAUUID list{};
  ASSERT_EQ(S_OK, pages->GetPages(&list));
  ASSERT_EQ(1u, list.cElems);
  EXPECT_EQ(ambrel::kBuiltInPageClassId, list.pElems[0]);
  CoTaskMemFree(list.pElems);

  struct {
    const wchar_t* id;
    const wchar_t* name;
    PIN_DIRECTION direction;
  } const pins[] = {{L"In", L"Input", PINDIR_INPUT}, {L"Out", L"Output", PINDIR_OUTPUT}};
  for (const auto& expected : pins) {
    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, held->FindPin(expected.id, pin.Put()));
    PIN_INFO info{};
    ASSERT_EQ(S_OK, pin->QueryPinInfo(&info));
    EXPECT_STREQ(expected.name, info.achName);
    EXPECT_EQ(expected.direction, info.dir);
    info.pFilter->Release();
  }
}

}  // namespace
