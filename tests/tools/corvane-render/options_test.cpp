/*
 * Checks parseOptions on argument lists and defaultOutputPath on input names. Accepted lists are
 * checked field by field in the returned options. Rejected lists come from a table: each entry
 * names a fragment that the error text must contain. The error rules cover number syntax, ranges,
 * NAME=VALUE settings, the output extension, unknown or misused options, a second input, and a
 * rate given with an input.
 */
#include "tools/corvane-render/options.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using Args = std::vector<std::string>;

TEST(RenderOptions, NoArgumentsMeanTheDemoWithDefaults) {
    // With no input the demo is rendered; rate and program are unset optionals and stay unset
    // until given.
    const ParseResult r = parseOptions({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.input.empty());
    EXPECT_FALSE(r.options.sampleRate);
    EXPECT_FALSE(r.options.program);
    EXPECT_EQ(r.options.tempo, 120.0);
    EXPECT_EQ(r.options.blockSize, 512);
    EXPECT_EQ(r.options.tailSeconds, 2.0);
    EXPECT_FALSE(r.options.list || r.options.help);
}

TEST(RenderOptions, EveryOptionInBothSpellings) {
    const ParseResult r =
        parseOptions({"in.wav", "-o", "out.FLAC", "--program=wow tape", "-s", "Fbck=0.5", "--param=Dly<>Clk=1",
                      "--tempo=92.5", "-b", "64", "--tail", "0", "--plugin", "x.so", "--list"});
    ASSERT_TRUE(r.ok()) << r.error;
    const RenderOptions& o = r.options;
    EXPECT_EQ(o.input, "in.wav");
    EXPECT_EQ(o.output, "out.FLAC");
    EXPECT_EQ(o.program, "wow tape");
    ASSERT_EQ(o.parameters.size(), 2u);
    EXPECT_EQ(o.parameters[0].name, "Fbck");
    EXPECT_EQ(o.parameters[0].value, 0.5f);
    EXPECT_EQ(o.parameters[1].name, "Dly<>Clk");  // the value follows the last '='
    EXPECT_EQ(o.parameters[1].value, 1.0f);
    EXPECT_EQ(o.tempo, 92.5);
    EXPECT_EQ(o.blockSize, 64);
    EXPECT_EQ(o.tailSeconds, 0.0);
    EXPECT_EQ(o.pluginPath, "x.so");
    EXPECT_TRUE(o.list);
}

TEST(RenderOptions, DemoRateAndInputsAfterTheEndOfOptions) {
    // -r is allowed here because there is no input, so the render is the demo.
    ParseResult r = parseOptions({"-r", "96000", "-h"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.sampleRate, 96000);
    EXPECT_TRUE(r.options.help);

    // After "--" a name starting with '-' is taken as the input, not as an option.
    r = parseOptions({"--", "-dash.wav"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.input, "-dash.wav");
}

// message is only a fragment that the full error must contain.
struct BadArguments {
    Args args;
    const char* message;
};

// GoogleTest prints a failing parameter through this, so the failure shows the arguments.
void PrintTo(const BadArguments& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class RenderOptionsRejects : public testing::TestWithParam<BadArguments> {};

TEST_P(RenderOptionsRejects, WithAMessageNamingTheProblem) {
    const ParseResult r = parseOptions(GetParam().args);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderOptionsRejects,
    testing::Values(BadArguments{{"--tempo", "abc"}, "not a number"}, BadArguments{{"--tempo", "12x"}, "not a number"},
                    BadArguments{{"--tempo", "nan"}, "not a number"}, BadArguments{{"--tempo", "inf"}, "not a number"},
                    BadArguments{{"--tempo", "0"}, "above 0"}, BadArguments{{"--tempo", "1001"}, "at most 1000"},
                    BadArguments{{"--block", "0"}, "from 1 to 65536"}, BadArguments{{"-b", "1.5"}, "whole number"},
                    BadArguments{{"-b", "99999999999"}, "whole number"},
                    BadArguments{{"--rate", "4000"}, "from 5000 to 200000"},
                    BadArguments{{"--rate", "44100.5"}, "whole number"},
                    BadArguments{{"--tail", "-1"}, "from 0 to 3600"}, BadArguments{{"-s", "Fbck"}, "NAME=VALUE"},
                    BadArguments{{"-s", "=0.5"}, "NAME=VALUE"}, BadArguments{{"-s", "Fbck=1.5"}, "from 0 to 1"},
                    BadArguments{{"-s", "Fbck=-0.1"}, "from 0 to 1"}, BadArguments{{"-s", "Fbck="}, "not a number"},
                    BadArguments{{"-o", "out.mp3"}, ".wav or .flac"}, BadArguments{{"-o", "out"}, ".wav or .flac"},
                    BadArguments{{"--bogus"}, "unknown option --bogus"}, BadArguments{{"-x"}, "unknown option -x"},
                    BadArguments{{"--tempo"}, "needs a value"}, BadArguments{{"--list=1"}, "takes no value"},
                    BadArguments{{"a.wav", "b.wav"}, "only one input"},
                    BadArguments{{"in.wav", "--rate", "48000"}, "demo only"}));

// The extension of the last path part becomes "-corvane.wav": "dir/song.flac" gives
// "dir/song-corvane.wav", while the dot in "dir.v2" is a folder's and stays; a lone leading dot
// counts as part of the name.
TEST(RenderOptions, DefaultOutputSitsBesideTheInput) {
    EXPECT_EQ(defaultOutputPath(""), "corvane-demo.wav");
    EXPECT_EQ(defaultOutputPath("dir/song.flac"), "dir/song-corvane.wav");
    EXPECT_EQ(defaultOutputPath("dir.v2/take"), "dir.v2/take-corvane.wav");
    EXPECT_EQ(defaultOutputPath(".hidden"), ".hidden-corvane.wav");
}

}  // namespace
}  // namespace render
