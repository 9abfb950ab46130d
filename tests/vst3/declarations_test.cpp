// IDs in each platform's byte order, and queryInterface as the object rules
// have it (the layouts are static_asserts of the headers themselves).
#include <cstring>

#include <gtest/gtest.h>

#include "vst3/component.h"
#include "vst3/host_messages.h"
#include "vst3/object.h"

namespace vst3 {

namespace {

// Copies all 16 bytes, embedded zeros included, so ids compare as whole byte strings.
std::string bytesOf(const Tuid& id) { return std::string(id.bytes, 16); }

// The stored byte layout of an id depends on the platform, while its text form parses to that same
// layout on every platform, in upper or lower case.
TEST(Vst3Ids, ByteOrderIsThePlatformsAndTheTextIsTheSameEverywhere) {
#ifdef _WIN32
    const unsigned char component[16] = {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43,
                                         0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#else
    const unsigned char component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                         0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#endif
    EXPECT_EQ(std::memcmp(IComponent::kIid.bytes, component, 16), 0);
    EXPECT_EQ(bytesOf(Tuid::fromText("E831FF31F2D54301928EBBEE25697802")), bytesOf(IComponent::kIid));
    EXPECT_EQ(bytesOf(Tuid::fromText("e831ff31f2d54301928ebbee25697802")), bytesOf(IComponent::kIid));
    // There is a single table here, so FUnknown's bytes are expected to be the same on every
    // platform.
    const unsigned char unknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(std::memcmp(FUnknown::kIid.bytes, unknown, 16), 0);
    // Text one digit short, one digit long, with a non-hex letter, or empty each parses to a null
    // id.
    for (const char* bad : {"E831FF31F2D54301928EBBEE2569780", "E831FF31F2D54301928EBBEE256978021",
                            "G831FF31F2D54301928EBBEE25697802", ""})
        EXPECT_TRUE(Tuid::fromText(bad).isNull()) << bad;
    EXPECT_TRUE(IComponent::kIid.matches(reinterpret_cast<const char*>(component)));
    // A null pointer counts as a mismatch rather than being read.
    EXPECT_FALSE(IComponent::kIid.matches(nullptr));
}

// Inherits two interfaces, so each has its own subobject at a different address; the stream and
// connection methods are stubs.
class TwoInterfaces final : public IBStream, public IConnectionPoint {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override {
        return queryInterfaceOf<IBStream, IConnectionPoint>(this, iid, obj);
    }
    // The count comes from RefCount, which the test below expects to start at 1.
    uint32 VST3_CALL addRef() override { return refs.add(); }
    uint32 VST3_CALL release() override { return refs.drop(); }
    tresult VST3_CALL read(void*, int32, int32*) override { return kResultOk; }
    tresult VST3_CALL write(void*, int32, int32*) override { return kResultOk; }
    tresult VST3_CALL seek(int64, int32, int64*) override { return kResultOk; }
    tresult VST3_CALL tell(int64*) override { return kResultOk; }
    tresult VST3_CALL connect(IConnectionPoint*) override { return kResultOk; }
    tresult VST3_CALL disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult VST3_CALL notify(IMessage*) override { return kResultOk; }
    RefCount refs;
};

TEST(Vst3Objects, QueryInterfaceAnswersEachInterfacesOwnSubObjectWithAReference) {
    TwoInterfaces object;
    void* obj = nullptr;
    ASSERT_EQ(object.queryInterface(IConnectionPoint::kIid.bytes, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IConnectionPoint*>(&object));
    // Multiple inheritance gives the two bases distinct addresses, so an answer given through the
    // wrong base would fail here.
    EXPECT_NE(obj, static_cast<void*>(static_cast<IBStream*>(&object)));
    ASSERT_EQ(object.queryInterface(FUnknown::kIid.bytes, &obj), kResultOk);
    // FUnknown is answered through IBStream, the first interface listed to queryInterfaceOf.
    EXPECT_EQ(obj, static_cast<FUnknown*>(static_cast<IBStream*>(&object)));
    EXPECT_EQ(object.addRef(), 4u);  // 1 at birth, 2 answers, this one
    // A failed query clears obj and adds no reference.
    EXPECT_EQ(object.queryInterface(IComponent::kIid.bytes, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    // A null id gets no interface, but a null out pointer is an invalid argument.
    EXPECT_EQ(object.queryInterface(nullptr, &obj), kNoInterface);
    EXPECT_EQ(object.queryInterface(IBStream::kIid.bytes, nullptr), kInvalidArgument);
    // Dropping to 3 confirms that the failed queries above added no references.
    EXPECT_EQ(object.release(), 3u);
}

}  // namespace

}  // namespace vst3
