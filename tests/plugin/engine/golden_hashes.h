// Recorded hashes of the golden runs (golden_output_test.cpp), indexed by
// sample rate (44.1, 96 kHz), program, scene (automation, clock tempo, loop
// freeze) and input (noise, tone, silence).
//
// One table serves every platform: the engine's double-precision library
// calls (pow, sin, tan, exp) may round differently in glibc and in the
// Windows runtime, but every result is rounded to float at once, and the
// Linux build and the 64- and 32-bit Windows builds under wine give the same
// hashes.
// Should a platform ever differ, it gets a table of its own here, chosen by
// platform family (32- and 64-bit Windows share theirs).
#pragma once

#include <cstdint>

namespace golden {

constexpr int kRates = 2, kPrograms = 16, kScenes = 3, kInputs = 3;
using HashTable = std::uint64_t[kRates][kPrograms][kScenes][kInputs];

constexpr const char* kPlatformFamily = "every platform";
constexpr HashTable kHashes = {
    {  // 44100 Hz
        {{0x3158c440c8252a8c, 0x7434ccd31985f2bf, 0x336fc3588d7e561f}, {0x6d29bea1d1dee816, 0x2febac419c2805e5, 0x811124c1c481188c}, {0x88e0513f70022a5c, 0xf3db90e40f34841b, 0xf7226e94a051eba4}},  // program 0
        {{0xd823ed1c274a1836, 0x9b87eb1414745bb2, 0xc278dd95d9e89fdc}, {0x79cad329edc8d290, 0x9481939bc2700372, 0xf65f5cb513a809a5}, {0x5aa80be303d04610, 0x9a503e385762e409, 0xb8c9ccf0d6ef7b07}},  // program 1
        {{0x2a278dd4315b3d1f, 0xa80456d5ef3e9dd5, 0x5eb52f81a093de2c}, {0x5c557d297e951262, 0x0e43d6acf93005ab, 0x6c21e38c25cec86e}, {0xf1fd281084b02a9d, 0xb64cd8681bb713d3, 0x22f713835ea9e90b}},  // program 2
        {{0x566cb3a0905e5416, 0xc021f2692ce68e2d, 0x8746e338dd4e256a}, {0x6ec131cbaec16e85, 0xa9534c8fb82bdcfe, 0x688b93cc01f47b75}, {0x44f47321f40bff2f, 0x1f4cffbb093dce11, 0x456823e808009449}},  // program 3
        {{0xd68eeacda01f50f5, 0x7289aa04ba8647c3, 0x92a63e6d734c5024}, {0x7bea3db00e5485b9, 0xed71c87b94fbd3ed, 0x3b469a377b15dd4c}, {0x0c59d251d72d2ec9, 0xb1cf8b680a59aeb6, 0x6be7672f468f5de8}},  // program 4
        {{0x986a539ce024c3bf, 0xcfcb65832b688eb7, 0x8434e2d2b57de4bc}, {0x41bf803ffe7fbb4c, 0xd4faf81b12b51629, 0xf22aa81abd198a7b}, {0x41a1aee95ea5dc2c, 0xb001a8ebe71fdaf3, 0x02ddd43cf604b5e4}},  // program 5
        {{0xe172eea298bdafbe, 0xcf805e4f39672667, 0x6cb11a2d93ad6b8c}, {0x536f52f065fce9cc, 0x3aa9b11349ba804a, 0x1f90946d9172ca87}, {0x5994b9f745bf002a, 0xddc76c672244d7f6, 0x6dc808b5bbfc62af}},  // program 6
        {{0xe9b94b7d06cfbb03, 0xf4061978c507b802, 0xe99163f1370b04b8}, {0x53121d7c80e744a6, 0x4128e6867a8f4926, 0x1854f28839da8657}, {0xe425185298343a11, 0x803b767530a59166, 0x74b327e253d8d234}},  // program 7
        {{0x56046c1c2622e91b, 0xa09402d466f41813, 0x20e3df5d0b047480}, {0x843e8a869698084c, 0x5f7e9784be9809f5, 0x721b7888495057e2}, {0xb270d388b3296d23, 0x50259011dcade897, 0xaf7c7d9d3d319453}},  // program 8
        {{0xa30923d66bda6ee2, 0x9e6beced7b832248, 0xe0bcc24c305d4350}, {0x92ec6c6550644724, 0x59003e9dbde21e5e, 0xfff39c46c35e5c47}, {0x0fbf3455db261d68, 0x73ad9fd4fa172849, 0xdce490785d4c2470}},  // program 9
        {{0x2e77595b227f09a1, 0xb9c97fa6a006be18, 0x1c67b14813e456a7}, {0xa3bb333de56751a7, 0xbcc14cce33a9f06d, 0x899d1b2f713b3bf7}, {0x6de99a2d4a971746, 0x91beb667571d6fa3, 0x4e9eebf529b282c1}},  // program 10
        {{0xbeabba7712debc69, 0xd57bd4f003b063e4, 0x814729b9aeb2cd2d}, {0xfd8f40c4f747d1d6, 0x75cb545449112ef3, 0xcaf145a812e0bf86}, {0x8c7eef2e8fe40ea4, 0x3289f733cdbf0aa9, 0x479e6269de4de7b2}},  // program 11
        {{0x4c676257ca57af5b, 0x584998c8397947c0, 0xa7e31a6b6b5cceff}, {0xeed8197fee5a4aca, 0xbacc6efe9011b3e6, 0x8010abcdba1784f3}, {0xf5be51b81d0d53ff, 0xdcf2e0dca26c8d75, 0x5b3c73476146bbc7}},  // program 12
        {{0x7ba4edae79ec9c6f, 0x18670aa9c5c01411, 0x5e25388841a7786f}, {0xdb7ed08b611a63f0, 0x15ac7f0f600320de, 0xa7a614ed77f69314}, {0x5099f0b232456136, 0x7faa6c21dba530a2, 0x846796d991215b9c}},  // program 13
        {{0x9128d81f996c7541, 0x3573b5ab45930d6d, 0xe274e635f8dba524}, {0x9c85f667df0befea, 0x105e3857ec8e7edb, 0xd9c4cc9001e9e34a}, {0x4b9edc2a8dc4c996, 0x50eae2ad1c37d0e3, 0x55d20b44901c56d7}},  // program 14
        {{0x7c680de89381c256, 0x95cacef8abb8c102, 0x22c5caaa0fb89ee1}, {0xe920bb80305c8ad8, 0xb60dd232f1eccd43, 0xee82b6be598558c8}, {0xff999a91b9a6f21b, 0xeb0a928a30f6d6e0, 0x99939861c56c2fcc}},  // program 15
    },
    {  // 96000 Hz
        {{0x47fa143ff4f490c7, 0xb89776e2f4a99e7c, 0x2378f60bba47fa36}, {0x2607a6b2c4977960, 0x52a4c08a2a03e264, 0xe8dd8cc08287bd6c}, {0x8171d9dbc5531844, 0xd57e48c143581029, 0x4edda036a736f4c1}},  // program 0
        {{0xd0380867142351f9, 0x03dda4406e9f75a1, 0x67d7474936e3d393}, {0x75fa23af4ec55fcd, 0x74475f2476bdb659, 0x71d1a397947aae21}, {0x49261cce9c4623a8, 0x9d38652247a05695, 0x9e8d5b7bc5c13c53}},  // program 1
        {{0x623e9c69b9603ef8, 0xbefac1fc98f5f692, 0x70c6ddd4ff56a05b}, {0xb96ee38caab1bf7b, 0xd5902f88e5df94c9, 0xdc4131b0441bcdc8}, {0x2e150b35150b0dc1, 0x5d762dab11770766, 0xa924795ee9523322}},  // program 2
        {{0x8e8cb611c5b77eac, 0x727812d621169f02, 0x2c4620b8b80d7bc0}, {0xe9f4e87192947688, 0xc2416802046df5ab, 0xc4011ddf9c1b97ae}, {0xbbefefabe9329c15, 0x5d4c50f04b8f7ca8, 0x5e9e12f32447cd63}},  // program 3
        {{0xffd1158a0686894e, 0x73c4d07542001a39, 0x793f137adda32262}, {0x5f3e4b51d3bb7ae4, 0xdad277581c655cdf, 0x828e8e70420d1eb5}, {0xfa9f7248c1684764, 0xf0a814ada39c99b3, 0x8f8b5f5d54f354a6}},  // program 4
        {{0x5a0298d78ae9c2de, 0x7e44f91519b6394e, 0x60ab70195f775ea3}, {0x9a5da8448d5def94, 0x5535b565cd90eb1f, 0x7ae7a03b82b60795}, {0x1cf8e5519c4e1a8e, 0x71e2360f77c1a0bc, 0x9c9b37e61b91a31e}},  // program 5
        {{0xbdb6dc856661c1a5, 0x3f2917f2a3ecec41, 0xc1c2bbb6b6fd95e2}, {0xc8ead3d8f038bf4a, 0xc1ac1a2cdbea2299, 0xffbc52ba171bbe3a}, {0x585ee9f5ce459a78, 0xce17b0b651ea43b1, 0x4f09f4eee769de6e}},  // program 6
        {{0xa2f92b7c02b624f0, 0x3a73cb0a4b632e0f, 0xc6aed2c29e68b2fb}, {0x8291603cac4416e5, 0x52a3e9dce56f6e61, 0x0d570e9cbad66a90}, {0x293d8e7671c3cbaa, 0x18ab3b5466215b8e, 0xe437d73222f797f2}},  // program 7
        {{0x1c3cdbad411aa34a, 0x3c399fa7447956e2, 0x063d3f0aeca853f1}, {0x525d93505ee7179c, 0x7ce2c568532ab615, 0xd7a81bde138f49b2}, {0x73551563338fbaf9, 0x133624f0352e407e, 0x920c5c949c5674a3}},  // program 8
        {{0x852755f3c3e27f64, 0xe7128c93144c3f2a, 0x216613328b88ba78}, {0x911e6ae579e4a751, 0xf4516e94459cf6e7, 0x9756ed8203d49ac7}, {0xafa1afd9c1f7f1e9, 0x92e97233430dd1a9, 0x7a3230c96bff6ec7}},  // program 9
        {{0x8cc9782ec1b54c7e, 0xfb039f236527e81f, 0x90903461a08855c8}, {0x59af5dc2c49c88e8, 0xeed5aac6353acc45, 0xd4d938d2360c1c62}, {0x885f0c22e6b7b622, 0x49133508e5928997, 0xb3607d5ef3f35655}},  // program 10
        {{0x0aa40caa6c647351, 0x9e6a84e10d59f80c, 0x98e67d2e66f205c5}, {0xf2fd587228e2ad29, 0x56e7b0f738cd12de, 0x0fd16a9f47f9c205}, {0x88ff91477dffd478, 0xf93a78f4d12ba1dd, 0x3715ad6d74738f81}},  // program 11
        {{0x08bff6b227ebcd68, 0x92da80f6fc29bb7c, 0xcb1b1be20c5ca57e}, {0x49f1d3d5e1c32204, 0x5cf833ddebe59381, 0x4715880533868834}, {0x0740faf6115ae1fa, 0x392eb93520c98ba1, 0xe252eb46e82a8396}},  // program 12
        {{0xe152f9342f92b58b, 0xa904e365134b0b59, 0x50fca9e8d74543cd}, {0xea8bc1aa5e379a10, 0xef2eea87d0cba1a4, 0xe1a3ad6be6046c33}, {0xd04c22d3458b7fe3, 0xd87a534b52dbabe6, 0xee3f154db1466100}},  // program 13
        {{0x6ee1d4b19d8602b1, 0x941b375ed2ef6014, 0xfacb6b0fc3730238}, {0x34eee9fbb8d71c3e, 0x908eebc64cae042b, 0xfb58b615328d29a0}, {0x926dda42db7fb12b, 0x6faf1e8acdc048ec, 0x8a6a76cf010a1dff}},  // program 14
        {{0xf7e202aae739aa2d, 0xef192bef2dbd29e5, 0x9e6a162cf93266f0}, {0x42866d42490e910c, 0xa622a9a766f5c8f9, 0x6b0d691bc6b643c7}, {0x996bf3ef9e887c0e, 0x00111590357249da, 0x39790d92e0ec1a4c}},  // program 15
    },
};

}  // namespace golden
