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

// These four counts fix the extents of HashTable in the order rate, program, scene, input, so a
// lookup reads kHashes[rate][program][scene][input]. For example, kHashes[1][3][2][0] is the 96000
// Hz block, program 3, the third scene row and the first input. Changing a count changes the type,
// and the initializer below must then change with it, since it holds 2 × 16 × 3 × 3 = 288 hashes.
constexpr int kRates = 2, kPrograms = 16, kScenes = 3, kInputs = 3;
using HashTable = std::uint64_t[kRates][kPrograms][kScenes][kInputs];

// Names, as text, the platforms the table below was recorded for. With the single shared table it
// reads as every platform.
constexpr const char* kPlatformFamily = "every platform";
// The braces nest like the type. The two outer blocks are the rates. Each holds sixteen program
// blocks in order, each program holds three scene rows, and each row holds three hashes, one per
// input. The initializer must stay complete: aggregate initialization fills any element left out
// with zero, so a missing row would compile into zero hashes rather than fail, while too many
// elements do not compile. Being constexpr, the table is fixed at compile time, so recording new
// hashes means editing these literals.
constexpr HashTable kHashes = {
    {
        // 44100 Hz
        {{0x3158c440c8252a8c, 0x7434ccd31985f2bf, 0x336fc3588d7e561f},
         {0xcf39591ed606b4bd, 0x2eaedbf456493124, 0xe1dc33f48488bc09},
         {0x88e0513f70022a5c, 0xf3db90e40f34841b, 0xf7226e94a051eba4}},  // program 0
        {{0xd823ed1c274a1836, 0x9b87eb1414745bb2, 0xc278dd95d9e89fdc},
         {0x0735b082859d904c, 0x4e088013176bcda9, 0x3f7fb4c094dacab9},
         {0x5aa80be303d04610, 0x9a503e385762e409, 0xb8c9ccf0d6ef7b07}},  // program 1
        {{0x2a278dd4315b3d1f, 0xa80456d5ef3e9dd5, 0x5eb52f81a093de2c},
         {0x8aec7cbc55c60ae3, 0x677026c64a10ed92, 0x8796af1da5626a72},
         {0xf1fd281084b02a9d, 0xb64cd8681bb713d3, 0x22f713835ea9e90b}},  // program 2
        {{0x566cb3a0905e5416, 0xc021f2692ce68e2d, 0x8746e338dd4e256a},
         {0xfb491b4e4d77971d, 0x8a3681efbf876dc1, 0xd4d75846f4af06ab},
         {0x44f47321f40bff2f, 0x1f4cffbb093dce11, 0x456823e808009449}},  // program 3
        {{0xd68eeacda01f50f5, 0x7289aa04ba8647c3, 0x92a63e6d734c5024},
         {0xd2800e170f5691de, 0xb84fa7fd64e32f1b, 0x03293aa83ea4b0ec},
         {0x0c59d251d72d2ec9, 0xb1cf8b680a59aeb6, 0x6be7672f468f5de8}},  // program 4
        {{0x986a539ce024c3bf, 0xcfcb65832b688eb7, 0x8434e2d2b57de4bc},
         {0x6fc4304b31a83e5b, 0x70c227b15b414132, 0x98422b8c7379d2d7},
         {0x41a1aee95ea5dc2c, 0xb001a8ebe71fdaf3, 0x02ddd43cf604b5e4}},  // program 5
        {{0xe172eea298bdafbe, 0xcf805e4f39672667, 0x6cb11a2d93ad6b8c},
         {0x6e84529a374462ce, 0x734b98d118481c5e, 0xdd8ebd5b9d274b30},
         {0x5994b9f745bf002a, 0xddc76c672244d7f6, 0x6dc808b5bbfc62af}},  // program 6
        {{0xe9b94b7d06cfbb03, 0xf4061978c507b802, 0xe99163f1370b04b8},
         {0xf891dd00ef77fec6, 0x98305da2f572388d, 0x7175368fae536c8b},
         {0xe425185298343a11, 0x803b767530a59166, 0x74b327e253d8d234}},  // program 7
        {{0x56046c1c2622e91b, 0xa09402d466f41813, 0x20e3df5d0b047480},
         {0xff97f080acecb413, 0x231f669a652a04a4, 0xcfc637bdf762569d},
         {0xb270d388b3296d23, 0x50259011dcade897, 0xaf7c7d9d3d319453}},  // program 8
        {{0xa30923d66bda6ee2, 0x9e6beced7b832248, 0xe0bcc24c305d4350},
         {0x11820017a44d1a23, 0x7f27e5f2aef5fe56, 0x98c900cfed61b494},
         {0x0fbf3455db261d68, 0x73ad9fd4fa172849, 0xdce490785d4c2470}},  // program 9
        {{0x2e77595b227f09a1, 0xb9c97fa6a006be18, 0x1c67b14813e456a7},
         {0xdca4fd01fd50a228, 0xc997005cdaf34ebf, 0xf7b2283054adea99},
         {0x6de99a2d4a971746, 0x91beb667571d6fa3, 0x4e9eebf529b282c1}},  // program 10
        {{0xbeabba7712debc69, 0xd57bd4f003b063e4, 0x814729b9aeb2cd2d},
         {0x256f3f6dcd091572, 0x36da8d63f779c25e, 0x3b2d70fa5dda06ca},
         {0x8c7eef2e8fe40ea4, 0x3289f733cdbf0aa9, 0x479e6269de4de7b2}},  // program 11
        {{0x4c676257ca57af5b, 0x584998c8397947c0, 0xa7e31a6b6b5cceff},
         {0x8dc26dc31d01a4a1, 0x708a02805c295c9b, 0x26d4b532f733a5cc},
         {0xf5be51b81d0d53ff, 0xdcf2e0dca26c8d75, 0x5b3c73476146bbc7}},  // program 12
        {{0x7ba4edae79ec9c6f, 0x18670aa9c5c01411, 0x5e25388841a7786f},
         {0xb2965711e35647b6, 0x30efe969f2c4a73f, 0x72f1cf8a9715c1d6},
         {0x5099f0b232456136, 0x7faa6c21dba530a2, 0x846796d991215b9c}},  // program 13
        {{0x9128d81f996c7541, 0x3573b5ab45930d6d, 0xe274e635f8dba524},
         {0xe5e9db26869bacd7, 0x670b2e92d016d8c9, 0x857c2016527fef6e},
         {0x4b9edc2a8dc4c996, 0x50eae2ad1c37d0e3, 0x55d20b44901c56d7}},  // program 14
        {{0x7c680de89381c256, 0x95cacef8abb8c102, 0x22c5caaa0fb89ee1},
         {0x99954a6650669f63, 0xa61b6701b7a4c149, 0x90ca9c07f29ceac9},
         {0xff999a91b9a6f21b, 0xeb0a928a30f6d6e0, 0x99939861c56c2fcc}},  // program 15
    },
    {
        // 96000 Hz
        {{0x47fa143ff4f490c7, 0xb89776e2f4a99e7c, 0x2378f60bba47fa36},
         {0x45c27afab4e7ac02, 0xdfd2cf4ab14a837e, 0x72f8bf253efcd338},
         {0x8171d9dbc5531844, 0xd57e48c143581029, 0x4edda036a736f4c1}},  // program 0
        {{0xd0380867142351f9, 0x03dda4406e9f75a1, 0x67d7474936e3d393},
         {0x7af5095d1ab569e9, 0x45ca295fcd164d2c, 0x456f20d6b2136527},
         {0x49261cce9c4623a8, 0x9d38652247a05695, 0x9e8d5b7bc5c13c53}},  // program 1
        {{0x623e9c69b9603ef8, 0xbefac1fc98f5f692, 0x70c6ddd4ff56a05b},
         {0xd53f7fef069a29fa, 0x6c738641da191611, 0xd61bcd1f0f3123bb},
         {0x2e150b35150b0dc1, 0x5d762dab11770766, 0xa924795ee9523322}},  // program 2
        {{0x8e8cb611c5b77eac, 0x727812d621169f02, 0x2c4620b8b80d7bc0},
         {0x8b9d9c1bd61bceb3, 0x667f6932f141f893, 0xae48ad374ff4c776},
         {0xbbefefabe9329c15, 0x5d4c50f04b8f7ca8, 0x5e9e12f32447cd63}},  // program 3
        {{0xffd1158a0686894e, 0x73c4d07542001a39, 0x793f137adda32262},
         {0x5be1ed70fd246444, 0xfeb4f207a9fcf3d6, 0x1a607d35c6816894},
         {0xfa9f7248c1684764, 0xf0a814ada39c99b3, 0x8f8b5f5d54f354a6}},  // program 4
        {{0x5a0298d78ae9c2de, 0x7e44f91519b6394e, 0x60ab70195f775ea3},
         {0x985d54bd50e28498, 0xac97274bd6d81111, 0x5041a5c9a5ec7241},
         {0x1cf8e5519c4e1a8e, 0x71e2360f77c1a0bc, 0x9c9b37e61b91a31e}},  // program 5
        {{0xbdb6dc856661c1a5, 0x3f2917f2a3ecec41, 0xc1c2bbb6b6fd95e2},
         {0xf42f633604b554f0, 0x96bbaa3ef833c561, 0x7fc13b6e2665dc5c},
         {0x585ee9f5ce459a78, 0xce17b0b651ea43b1, 0x4f09f4eee769de6e}},  // program 6
        {{0xa2f92b7c02b624f0, 0x3a73cb0a4b632e0f, 0xc6aed2c29e68b2fb},
         {0xd4a7d873b801e8e4, 0x846eb6fbfe12628c, 0x9f66d280f7bbe39c},
         {0x293d8e7671c3cbaa, 0x18ab3b5466215b8e, 0xe437d73222f797f2}},  // program 7
        {{0x1c3cdbad411aa34a, 0x3c399fa7447956e2, 0x063d3f0aeca853f1},
         {0x22a83e0b56ffb17d, 0x8028e45495de4163, 0x06112923ebf3957d},
         {0x73551563338fbaf9, 0x133624f0352e407e, 0x920c5c949c5674a3}},  // program 8
        {{0x852755f3c3e27f64, 0xe7128c93144c3f2a, 0x216613328b88ba78},
         {0x43d3faca29fc850f, 0x80ed919268d2711b, 0x726bfdcc76c83795},
         {0xafa1afd9c1f7f1e9, 0x92e97233430dd1a9, 0x7a3230c96bff6ec7}},  // program 9
        {{0x8cc9782ec1b54c7e, 0xfb039f236527e81f, 0x90903461a08855c8},
         {0xae48997349a85087, 0x279fa95c11a4f9e8, 0xb9fd6f0d8b9dd76f},
         {0x885f0c22e6b7b622, 0x49133508e5928997, 0xb3607d5ef3f35655}},  // program 10
        {{0x0aa40caa6c647351, 0x9e6a84e10d59f80c, 0x98e67d2e66f205c5},
         {0x59df35bf27ac6d1e, 0x1e044b495cfcb871, 0xa4a557a32120c4fe},
         {0x88ff91477dffd478, 0xf93a78f4d12ba1dd, 0x3715ad6d74738f81}},  // program 11
        {{0x08bff6b227ebcd68, 0x92da80f6fc29bb7c, 0xcb1b1be20c5ca57e},
         {0x484c45c71613162f, 0xb685c6901efa0f4a, 0xcfed13ac642cfc43},
         {0x0740faf6115ae1fa, 0x392eb93520c98ba1, 0xe252eb46e82a8396}},  // program 12
        {{0xe152f9342f92b58b, 0xa904e365134b0b59, 0x50fca9e8d74543cd},
         {0xfa234c8e9a4485ec, 0x56b353008e5e4c24, 0x7907c6493cb7c4ec},
         {0xd04c22d3458b7fe3, 0xd87a534b52dbabe6, 0xee3f154db1466100}},  // program 13
        {{0x6ee1d4b19d8602b1, 0x941b375ed2ef6014, 0xfacb6b0fc3730238},
         {0x9728e571f1198f88, 0x809e641f261af47d, 0xf524afff1c3dd35b},
         {0x926dda42db7fb12b, 0x6faf1e8acdc048ec, 0x8a6a76cf010a1dff}},  // program 14
        {{0xf7e202aae739aa2d, 0xef192bef2dbd29e5, 0x9e6a162cf93266f0},
         {0x75db4e19fe5e0db9, 0x3526fd6d62df0d88, 0xb3451aa46b961b6b},
         {0x996bf3ef9e887c0e, 0x00111590357249da, 0x39790d92e0ec1a4c}},  // program 15
    },
};

}  // namespace golden
